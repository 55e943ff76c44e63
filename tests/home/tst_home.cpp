#include "../stores/stores_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_provider.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "routes/routes.h"
#include "screens/home/banner_carousel.h"
#include "screens/home/home.h"
#include "screens/home/match_card.h"
#include "utils/widgets/pull_to_refresh.h"
#include "screens/home/scaled_tile.h"
#include "screens/live_tv/player_selection.h"
#include "utils/theme.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/shimmer.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Rows of `count` titles each, ids row*100 + item; odd items are series ("tv-show").
QByteArray homeBody(const QStringList &types, int count)
{
    QJsonArray data;
    for (int r = 0; r < types.size(); ++r) {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{"id", r * 100 + i}, {"title", QString("Title %1").arg(r * 100 + i)},
                                     {"year", "2021"}, {"rating", "7.5"}, {"resolution", "HD"},
                                     {"is_adult", i == 1 ? 1 : 0}, {"type", i % 2 ? "tv-show" : "movie"}});
        data.append(QJsonObject{{"title", QString("Row %1").arg(r)}, {"type", types.at(r)},
                                {"keyword", QString("tag%1").arg(r)}, {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QJsonObject channel(int id)
{
    return QJsonObject{{"id", id}, {"title", QString("Channel %1").arg(id)}, {"type", "news"},
                       {"logo", "https://img.invalid/c.png"}, {"banner_text", id == 1 ? "NEW" : ""}};
}

QJsonObject match(int id)
{
    return QJsonObject{{"id", id},
                       {"title", QString("Harbor City FC vs Northgate United %1").arg(id)},
                       {"type", "sport"},
                       {"league_title", "Premier Cup"},
                       {"home_title", "Harbor City FC"},
                       {"away_title", "Northgate United"},
                       {"home_logo", "https://img.invalid/home.png"},
                       {"away_logo", "https://img.invalid/away.png"},
                       {"match_date", "2026-05-03 19:30:00"},
                       {"banner_text", "LIVE"}};
}

// "c" a channel, "s" a match, "-" the newer page's See More marker; ids count from 1.
QByteArray liveBody(const QString &kinds)
{
    QJsonArray data;
    int id = 1;
    for (const QChar k : kinds) {
        if (k == 'c')
            data.append(channel(id++));
        else if (k == 's')
            data.append(match(id++));
        else
            data.append(QJsonObject{});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray profileBody(const QByteArray &premiumLife)
{
    return "{\"data\":{\"id\":1000,\"name\":\"Ann\",\"premium_life\":" + premiumLife + ",\"devicesList\":[]}}";
}

QList<BannerPict> threeBanners()
{
    return {{QString("https://img.invalid/b0.png"), QString("https://example.com/zero")},
            {QString("https://img.invalid/b1.png"), QString("javascript:alert(1)")},
            {QString("https://img.invalid/b2.png"), QString("https://example.com/two")}};
}

RemoteFocusContainer *boxOf(QWidget *tile)
{
    return tile ? qobject_cast<RemoteFocusContainer *>(tile->parentWidget()) : nullptr;
}

// Left to right on screen.
template <typename T>
QList<T *> inOrder(QList<T *> widgets)
{
    std::sort(widgets.begin(), widgets.end(), [](const QWidget *a, const QWidget *b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    return widgets;
}

} // namespace

class TestHome : public QObject
{
    Q_OBJECT

    storetest::Fixture m_fx;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    QPointer<Home> m_home;
    QStringList m_opened;

    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }
    LiveTvProvider &live() { return m_fx.stores().get<LiveTvProvider>(); }
    MovieProvider &movies() { return m_fx.stores().get<MovieProvider>(); }

    // The page through its route, in a 900 by 600 window, with the answers of the three loads.
    void open(const QString &liveKinds = "cscc", const QStringList &rowTypes = {"movie-tag", "serie", "movie"},
              int perRow = 6, bool answer = true)
    {
        m_fx.reset();
        const QJsonObject banner{{"banner", "https://img.invalid/a.png"}, {"url", "https://example.com/a"}};
        m_fx.server().on("GET", "/api/banner-2",
                         ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", QJsonArray{banner}}})
                                                  .toJson(QJsonDocument::Compact)));
        ScriptedAnswer rows = ScriptedAnswer::json(homeBody(rowTypes, perRow));
        ScriptedAnswer liveList = ScriptedAnswer::json(liveBody(liveKinds));
        rows.withhold = liveList.withhold = !answer;
        m_fx.server().on("GET", "/api/home-3", rows);
        m_fx.server().on("GET", "/api/live/group/list-two", liveList);
        m_window = std::make_unique<QWidget>();
        m_window->setPalette(Themes::current().palette);
        m_window->setFont(Themes::current().defaultFont());
        m_window->resize(900, 600);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new Navigator(m_fx.stores(), m_window.get());
        m_navigator->setRoutes(appRoutes());
        layout->addWidget(m_navigator);
        Navigator::setInstance(m_navigator);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The pointer rests on the premium label, away from anything it could select.
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() - 20, 12));
        QWidget *page = m_navigator->buildRoute("/home");
        m_home = qobject_cast<Home *>(page);
        QVERIFY(m_home);
        m_navigator->push(page);
        if (answer) {
            QTRY_VERIFY_WITH_TIMEOUT(!movies().homeRows().isEmpty(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!live().homeLiveList().isEmpty() || liveKinds.isEmpty(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(app().banners().size() == 1, 15000);
            QTRY_VERIFY(shown());
        }
    }

    // Every tile built so far is on screen and laid out (new children show after the event that
    // built them).
    bool shown() const
    {
        for (ScaledTile *t : m_home->findChildren<ScaledTile *>()) {
            if (!qobject_cast<BannerTile *>(t) && (!t->isVisible() || t->size().isEmpty()))
                return false;
        }
        return true;
    }

    // A key as the remote sends it: the press, then the release to whatever holds the focus then.
    static void press(int key)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
    }

    // Focus on the element, as the arrows would have left it, then Select.
    static void select(QWidget *tile)
    {
        boxOf(tile)->setFocus(Qt::OtherFocusReason);
        QVERIFY(boxOf(tile)->hasFocus());
        press(Qt::Key_Select);
    }

    QList<ScaledTile *> liveTiles() const
    {
        return inOrder(m_home->findChild<QScrollArea *>("liveStrip")->findChildren<ScaledTile *>());
    }

    QList<QWidget *> rowsOf() const
    {
        QList<QWidget *> rows = m_home->findChildren<QWidget *>("homeRow");
        std::sort(rows.begin(), rows.end(),
                  [](QWidget *a, QWidget *b) { return a->property("rowIndex").toInt() < b->property("rowIndex").toInt(); });
        return rows;
    }

    QList<ScaledTile *> rowTiles(int row) const { return inOrder(rowsOf().at(row)->findChildren<ScaledTile *>()); }

    // Scrolls the page and the strip until the element is in view, as a person would.
    static void reveal(QWidget *element)
    {
        for (QWidget *w = element->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w))
                area->ensureWidgetVisible(element, 0, 0);
        }
    }

    QString topName() const { return m_navigator->topPage()->objectName(); }

    void back()
    {
        QVERIFY(m_navigator->maybePop());
        QTRY_VERIFY(m_navigator->topPage() == m_home);
    }

private Q_SLOTS:
    void init()
    {
        Browser::setOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
        m_opened.clear();
    }

    void cleanup()
    {
        m_window.reset();
        Navigator::setInstance(nullptr);
        Browser::setOpener({});
    }

    // The start: the three loads in their order, nothing selected, placeholders until answers.
    void loadsAndPlaceholders()
    {
        open("cscc", {"movie"}, 6, false);
        // Sent one after the other without waiting; they arrive over parallel connections.
        QTRY_COMPARE(m_fx.apiRequests().size(), 3);
        QStringList paths;
        for (const RecordedRequest &r : m_fx.apiRequests())
            paths << r.path;
        paths.sort();
        QCOMPARE(paths, (QStringList{"/api/banner-2", "/api/home-3", "/api/live/group/list-two"}));
        QCOMPARE(m_home->selectedKey(), QStringLiteral("header"));
        QVERIFY(m_home->findChild<QWidget *>("livePlaceholders")->isVisible());
        QVERIFY(m_home->findChild<QWidget *>("rowPlaceholders")->isVisible());
        QCOMPARE(m_home->findChild<QWidget *>("livePlaceholders")->findChildren<ShimmerBox *>().size(), 5);
        QCOMPARE(m_home->findChild<QWidget *>("rowPlaceholders")->findChildren<ShimmerBox *>("placeholderTile").size(), 24);
        QVERIFY(!m_home->findChild<QScrollArea *>("liveStrip")->isVisible());
        QVERIFY(m_home->findChildren<QWidget *>("liveSeeMore").isEmpty());
        Screenshot::save(m_window.get(), "old_home_loading_900x600");
    }

    void premiumLabel_data()
    {
        QTest::addColumn<QByteArray>("premiumLife"); // empty: no profile
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("no profile") << QByteArray() << "Premium - 0 Day" << "#f44336";
        QTest::newRow("one day") << QByteArray("1") << "Premium - 1 Days" << "#4caf50";
        QTest::newRow("part of a day") << QByteArray("12.5") << "Premium - 12.5 Days" << "#4caf50";
        QTest::newRow("none left") << QByteArray("0") << "Premium - 0 Day" << "#f44336";
    }

    // The label follows the profile; a pull at the top loads the profile (with the rows and the
    // live list of the dashboard) and leaves the focused card where it was when nothing changed.
    void premiumLabel()
    {
        QFETCH(QByteArray, premiumLife);
        QFETCH(QString, text);
        QFETCH(QString, color);
        open();
        auto *label = m_home->findChild<QLabel *>("premiumLabel");
        QCOMPARE(label->text(), QStringLiteral("Premium - 0 Day"));
        if (!premiumLife.isEmpty()) {
            QWidget *card = rowTiles(0).at(0);
            boxOf(card)->setFocus();
            m_fx.server().on("GET", "/api/profile", ScriptedAnswer::json(profileBody(premiumLife)));
            m_fx.server().on("GET", "/api/live/dashboard", ScriptedAnswer::json(liveBody("cscc")));
            m_fx.server().clearLog();
            QWidget *viewport = m_home->findChild<QScrollArea *>("homePage")->viewport();
            // Scrolled to the top already, the wheel turned upwards pulls: two notches show the
            // pull, the third runs the refresh.
            for (int i = 0; i < 3; ++i) {
                const QPoint at(450, 300);
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
                QCOMPARE(m_home->pullToRefresh()->indicatorVisible(), i < 2);
            }
            QTRY_VERIFY_WITH_TIMEOUT(app().profileData().has_value(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
            QStringList paths;
            for (const RecordedRequest &r : m_fx.apiRequests())
                paths << r.path;
            QVERIFY(paths.contains("/api/home-3"));
            QVERIFY(paths.contains("/api/profile"));
            QVERIFY(paths.contains("/api/live/dashboard"));
            QVERIFY(!paths.contains("/api/banner-2"));
            // Same rows again: the card and its focus stay.
            QVERIFY(rowTiles(0).at(0) == card);
            QVERIFY(boxOf(card)->hasFocus());
        }
        QCOMPARE(label->text(), text);
        QVERIFY(label->styleSheet().contains(color, Qt::CaseInsensitive));
    }

    // MovieProvider's banners are filled by nothing: the carousel has no page. AppProvider's
    // banners (loaded at start) are not this page's.
    void emptyCarousel()
    {
        open();
        QCOMPARE(app().banners().size(), 1);
        BannerCarousel *carousel = m_home->carousel();
        QCOMPARE(carousel->pageCount(), 0);
        QVERIFY(carousel->pageViews().isEmpty());
        QVERIFY(m_home->findChildren<BannerTile *>().isEmpty());
        QVERIFY(!carousel->isAutoPlayRunning());
        QCOMPARE(carousel->height(), qRound(900 / 3.6 * 0.47));
        QCOMPARE(m_home->bannerIndex(), 0);
    }

    // Banners handed to the store: an endless carousel of 16:9 pages a third of the width wide
    // that plays by itself, keeps bannerIndex, and holds still while a banner has the focus.
    void carousel()
    {
        open();
        BannerCarousel *carousel = m_home->carousel();
        QTRY_VERIFY(!carousel->graphicsEffect()); // the entrance is over
        // Quicker than the real 10 s, still longer than a slide.
        carousel->setAutoPlayInterval(1000);
        movies().setBanners(threeBanners());
        QCOMPARE(carousel->pageCount(), 3);
        QCOMPARE(m_home->bannerIndex(), 0);
        const QSize page = carousel->pageSize();
        QVERIFY(page.width() <= qRound(carousel->width() * BannerCarousel::kViewportFraction));
        QVERIFY(qAbs(page.width() * 9.0 / 16.0 - page.height()) <= 1.0);
        // Endless: the page before the first is the last one.
        QWidget *middle = nullptr;
        QWidget *left = nullptr;
        for (QWidget *view : carousel->pageViews()) {
            if (!view->isVisible())
                continue;
            const int centre = view->geometry().center().x();
            if (qAbs(centre - carousel->width() / 2) <= 2)
                middle = view;
            else if (centre < carousel->width() / 2 && (!left || centre > left->geometry().center().x()))
                left = view;
        }
        QVERIFY(middle && left);
        QCOMPARE(carousel->pageOf(middle), 0);
        QCOMPARE(carousel->pageOf(left), 2);

        // It plays: 0, 1, 2, then 0 again, one slide of 800 ms each.
        QSignalSpy changes(carousel, &BannerCarousel::pageChanged);
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 3, 20000);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(1).at(0).toInt(), 2);
        QCOMPARE(changes.at(2).at(0).toInt(), 0);

        // The focus on a banner: it comes to the middle, is selected, and the carousel holds.
        carousel->setAutoPlayInterval(600000);
        carousel->animateToPage(0);
        QTRY_VERIFY(!carousel->isSliding());
        QCOMPARE(m_home->bannerIndex(), 0);
        int target = -1;
        for (QWidget *view : carousel->pageViews()) {
            if (view->isVisible() && carousel->pageOf(view) == 2 && view->geometry().center().x() < carousel->width() / 2)
                target = carousel->pageViews().indexOf(view);
        }
        QWidget *view = carousel->pageViews().value(target);
        QVERIFY(view);
        view->setFocus();
        QVERIFY(!carousel->isAutoPlayRunning());
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Left); // the release after a move
        QCOMPARE(m_home->selectedKey(), QStringLiteral("banners"));
        QTRY_COMPARE(m_home->bannerIndex(), 2);
        QTRY_VERIFY(!carousel->isSliding());
        QVERIFY(qAbs(view->geometry().center().x() - carousel->width() / 2) <= 2);
        QList<BannerTile *> selected;
        for (BannerTile *tile : m_home->findChildren<BannerTile *>()) {
            if (tile->isSelected())
                selected << tile;
        }
        QVERIFY(!selected.isEmpty());
        for (BannerTile *tile : selected)
            QCOMPARE(tile->property("bannerIndex").toInt(), 2);
        QTest::qWait(400);
        QCOMPARE(m_home->bannerIndex(), 2);

        // Select opens the link, but only a web address; the focus leaving lets it play again.
        press(Qt::Key_Select);
        QCOMPARE(m_opened, QStringList{"https://example.com/two"});
        carousel->animateToPage(1);
        QTRY_COMPARE(m_home->bannerIndex(), 1);
        QTRY_VERIFY(!carousel->isSliding());
        carousel->setAutoPlayInterval(1000);
        QWidget *one = nullptr;
        for (QWidget *v : carousel->pageViews()) {
            if (carousel->pageOf(v) == 1 && qAbs(v->geometry().center().x() - carousel->width() / 2) <= 2)
                one = v;
        }
        QVERIFY(one);
        one->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{"https://example.com/two"});
        boxOf(liveTiles().at(0))->setFocus();
        QVERIFY(carousel->isAutoPlayRunning());
        Screenshot::save(m_window.get(), "old_home_carousel_900x600");
    }

    void liveStrip_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("tiles"); // what the strip shows, left to right
        QTest::newRow("empty") << "" << "";
        QTest::newRow("three channels") << "ccc" << "channelTile channelTile channelTile liveSeeMore";
        QTest::newRow("matches draw match cards") << "scs" << "matchCard channelTile matchCard liveSeeMore";
        QTest::newRow("the newer page's marker is not a tile") << "cc-" << "channelTile channelTile liveSeeMore";
    }

    void liveStrip()
    {
        QFETCH(QString, kinds);
        QFETCH(QString, tiles);
        open(kinds);
        if (kinds.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
            QVERIFY(m_home->findChild<QWidget *>("livePlaceholders")->isVisible());
            QCOMPARE(m_home->findChild<QWidget *>("livePlaceholders")->findChildren<ShimmerBox *>().size(), 5);
        } else {
            QVERIFY(!m_home->findChild<QWidget *>("livePlaceholders")->isVisible());
        }
        QStringList shown;
        for (ScaledTile *t : liveTiles())
            shown << t->objectName();
        QCOMPARE(shown.join(' '), tiles);
        const qreal w = 900;
        QCOMPARE(m_home->tileWidth(), w / 5.7);
        for (ScaledTile *t : liveTiles()) {
            QCOMPARE(t->width(), qRound(w / 5.7));
            const qreal cardH = t->objectName() == "liveSeeMore" ? w / 8 * 0.8 * 0.7 : w / 8 * 0.8;
            QCOMPARE(t->cardRect().height(), qreal(qRound(cardH)));
            QVERIFY(boxOf(t));
        }
    }

    // A match card shows the match's fields; a channel tile its title and badge; their keys.
    void matchCard()
    {
        open("cs");
        auto *card = qobject_cast<MatchCard *>(liveTiles().at(1));
        QVERIFY(card);
        QCOMPARE(card->key(), QStringLiteral("liveTv2"));
        QCOMPARE(card->leagueTitle(), QStringLiteral("Premier Cup"));
        QCOMPARE(card->homeTitle(), QStringLiteral("Harbor City FC"));
        QCOMPARE(card->awayTitle(), QStringLiteral("Northgate United"));
        QCOMPARE(card->homeLogo(), QStringLiteral("https://img.invalid/home.png"));
        QCOMPARE(card->awayLogo(), QStringLiteral("https://img.invalid/away.png"));
        QCOMPARE(card->matchDate(), QStringLiteral("2026-05-03 19:30:00"));
        QCOMPARE(card->title(), QStringLiteral("Harbor City FC vs Northgate United 2"));
        QCOMPARE(liveTiles().at(0)->key(), QStringLiteral("liveTv1"));
        QCOMPARE(liveTiles().at(2)->key(), QStringLiteral("liveTv_seemore"));

        // Selected it is drawn larger: 1 x 0.98 instead of 0.88 x 0.9.
        QCOMPARE(card->scale(), QSizeF(0.88, 0.9));
        QTest::mouseMove(card, card->rect().center());
        QTRY_VERIFY(card->isSelected());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv2"));
        QCOMPARE(card->scale(), QSizeF(1.0, 0.98));
        QCOMPARE(liveTiles().at(0)->scale(), QSizeF(0.93, 0.9));
    }

    // The arrows move the focus between the containers; the element the focus reaches becomes
    // selected when the key is let go; the page itself takes no key.
    void keyNavigation()
    {
        open("cscccc");
        QCOMPARE(m_home->selectedKey(), QStringLiteral("header"));
        QVERIFY(m_home->findChild<RemoteFocusContainer *>("liveHeader")->hasFocus());
        press(Qt::Key_Down);
        QVERIFY(boxOf(liveTiles().at(0))->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv1"));
        QVERIFY(liveTiles().at(0)->isSelected());
        press(Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv2"));
        QVERIFY(liveTiles().at(1)->isSelected());
        QVERIFY(!liveTiles().at(0)->isSelected());
        press(Qt::Key_Up);
        QVERIFY(m_home->findChild<RemoteFocusContainer *>("liveHeader")->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTvs"));
        for (ScaledTile *t : m_home->findChildren<ScaledTile *>())
            QVERIFY(!t->isSelected());
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 00"));
        QVERIFY(rowTiles(0).at(0)->isSelected());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 02"));
        press(Qt::Key_Down);
        QVERIFY(m_home->selectedKey().startsWith("Row 1"));
        // The page scrolled the focused row into view.
        QWidget *focused = QApplication::focusWidget();
        QTRY_VERIFY(focused->mapTo(m_home, QPoint(0, focused->height())).y() <= m_home->height());
        // A key the containers leave alone changes nothing.
        const QString before = m_home->selectedKey();
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key_A);
        QCOMPARE(m_home->selectedKey(), before);
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
    }

    // New data rebuilds a section under the focus: the same element has it again afterwards.
    void rebuildKeepsTheFocus()
    {
        open("ccs");
        QWidget *old = liveTiles().at(1);
        boxOf(old)->setFocus();
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv2"));
        QPointer<QWidget> gone(old);
        m_fx.server().on("GET", "/api/live/dashboard", ScriptedAnswer::json(liveBody("ccsc")));
        live().getLiveTvsListDashboard();
        QTRY_VERIFY_WITH_TIMEOUT(!gone, 15000);
        QTRY_VERIFY(shown());
        QCOMPARE(liveTiles().size(), 5);
        ScaledTile *now = liveTiles().at(1);
        QCOMPARE(now->key(), QStringLiteral("liveTv2"));
        QTRY_VERIFY(boxOf(now)->hasFocus());
        QVERIFY(now->isSelected());
    }

    void centring_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<int>("focusIndex");
        QTest::newRow("short strip, last tile") << "cc" << 2;
        QTest::newRow("long strip, middle tile") << "cccccccccccc" << 6;
        QTest::newRow("long strip, See More at the end") << "cccccccccccc" << 12;
        QTest::newRow("long strip, first tile") << "cccccccccccc" << 0;
    }

    // Focusing a live tile centres it: i * tileWidth - W / 2 + tileWidth / 2, within 0 and the
    // strip's extent (so a strip shorter than the window stays at 0).
    void centring()
    {
        QFETCH(QString, kinds);
        QFETCH(int, focusIndex);
        open(kinds);
        const QList<ScaledTile *> tiles = liveTiles();
        QScrollBar *bar = m_home->liveScrollBar();
        const qreal tw = m_home->tileWidth();
        const int expected = qBound(0, qRound(focusIndex * tw - 450 + tw / 2), bar->maximum());
        if (kinds.size() < 5)
            QCOMPARE(bar->maximum(), 0);
        boxOf(tiles.at(focusIndex))->setFocus();
        QVERIFY(boxOf(tiles.at(focusIndex))->hasFocus());
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Right);
        QCOMPARE(m_home->liveScrollTarget(), expected);
        QTRY_COMPARE(bar->value(), expected);
        QVERIFY(tiles.at(focusIndex)->isSelected());
        if (expected == qRound(focusIndex * tw - 450 + tw / 2)) {
            // Centred: the tile's middle at the middle of the window.
            const int centre = tiles.at(focusIndex)->mapTo(m_window.get(), tiles.at(focusIndex)->rect().center()).x();
            QVERIFY2(qAbs(centre - 450) <= 8, qPrintable(QString::number(centre)));
        }
    }

    void openers_data()
    {
        QTest::addColumn<QString>("target");   // which element
        QTest::addColumn<bool>("byClick");      // a click instead of focus and Select
        QTest::addColumn<QString>("page");      // objectName of the pushed page; empty: none
        QTest::addColumn<QString>("property");  // "name=value" checked on the page
        const QList<QPair<const char *, bool>> ways{{"Select", false}, {"click", true}};
        for (const auto &[way, click] : ways) {
            QTest::addRow("movie card, %s", way) << "card 0 0" << click << "MovieDetail" << "";
            QTest::addRow("series card, %s", way) << "card 0 1" << click << "SerieSelection" << "seriesId=1";
            QTest::addRow("tag row See More, %s", way) << "more 0" << click << "MoviesByTags" << "tag=tag0";
            QTest::addRow("serie row See More, %s", way) << "more 1" << click << "SeriesAdvanceSearch" << "keyword=";
            QTest::addRow("categories row See More, %s", way) << "more 2" << click << "" << "";
            QTest::addRow("channel, %s", way) << "live 0" << click << "LiveTvByGroup" << "groupTitle=Channel 1";
            QTest::addRow("match, %s", way) << "live 1" << click << "PlayerSelection" << "";
            QTest::addRow("live See More, %s", way) << "live 2" << click << "LiveTvDashboard" << "isFromHome=true";
        }
        QTest::newRow("live header, Select") << "header" << false << "LiveTvDashboard" << "isFromHome=true";
        QTest::newRow("live header, click") << "header" << true << "LiveTvDashboard" << "isFromHome=true";
    }

    void openers()
    {
        QFETCH(QString, target);
        QFETCH(bool, byClick);
        QFETCH(QString, page);
        QFETCH(QString, property);
        open("cs", {"movie-tag", "serie", "serie-categories"});
        // Earlier details that must not show on the page about to open.
        m_fx.stores().get<MovDetailsProvider>().updateMovieDetail(MovieDetailModel{});
        m_fx.stores().get<SeriesDetailProvider>().updateSerieDetail(SeriesModel{});
        m_fx.server().on("GET", "/api/live/1",
                         ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", channel(1)}, {"next", false}})
                                                  .toJson(QJsonDocument::Compact)));
        live().getLiveTvDetail("1", "news");
        QTRY_VERIFY_WITH_TIMEOUT(live().liveTvDetail().has_value(), 15000);

        const QStringList parts = target.split(' ');
        QWidget *element = nullptr;
        if (parts.at(0) == "card")
            element = rowTiles(parts.at(1).toInt()).at(parts.at(2).toInt());
        else if (parts.at(0) == "more")
            element = rowTiles(parts.at(1).toInt()).last();
        else if (parts.at(0) == "live")
            element = liveTiles().at(parts.at(1).toInt());
        else
            element = m_home->findChild<RemoteFocusContainer *>("liveHeader")->child();
        QVERIFY(element);
        if (byClick) {
            reveal(element);
            QTest::mouseClick(element, Qt::LeftButton, {}, element->rect().center());
        } else if (parts.at(0) == "header") {
            element->parentWidget()->setFocus();
            press(Qt::Key_Select);
        } else {
            select(element);
        }

        if (page.isEmpty()) {
            QCOMPARE(m_navigator->topPage(), static_cast<QWidget *>(m_home.data()));
            return;
        }
        QCOMPARE(topName(), page);
        if (!property.isEmpty()) {
            const QString name = property.section('=', 0, 0);
            const QString value = property.section('=', 1);
            QCOMPARE(m_navigator->topPage()->property(name.toUtf8().constData()).toString(), value);
        }
        if (page == "MovieDetail") {
            QVERIFY(!m_fx.stores().get<MovDetailsProvider>().movieDetail().has_value());
            QVERIFY(m_fx.stores().get<SeriesDetailProvider>().seriesDetail().has_value());
        }
        if (page == "SerieSelection") {
            QVERIFY(!m_fx.stores().get<SeriesDetailProvider>().seriesDetail().has_value());
            QVERIFY(m_fx.stores().get<MovDetailsProvider>().movieDetail().has_value());
        }
        if (page == "LiveTvByGroup") {
            QCOMPARE(m_navigator->topPage()->property("groupType").toString(), QStringLiteral("news"));
            QVERIFY(!live().liveTvDetail().has_value());
        }
        if (page == "PlayerSelection") {
            auto *player = qobject_cast<PlayerSelection *>(m_navigator->topPage());
            QVERIFY(player);
            QCOMPARE(player->liveTvModel().id, std::optional<qint64>(2));
            QCOMPARE(player->liveTvModel().type, std::optional<QString>("sport"));
            QCOMPARE(player->liveTvModel().homeTitle, std::optional<QString>("Harbor City FC"));
            QVERIFY(!live().liveTvDetail().has_value() || live().liveTvDetail()->id == 2);
            // A tap selects the match and centres it; Select does neither.
            QCOMPARE(m_home->selectedKey(), byClick ? QStringLiteral("liveTv2") : QStringLiteral("header"));
        }
        // Back on the page, it is as it was.
        back();
        QVERIFY(m_home->findChildren<ScaledTile *>().size() >= 4);
    }

    // A row without an item list shows only its See More tile.
    void rowWithoutItems()
    {
        open("c", {"movie"}, 0);
        QCOMPARE(rowsOf().size(), 1);
        const QList<ScaledTile *> tiles = rowTiles(0);
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.at(0)->objectName(), QStringLiteral("rowSeeMore"));
        QCOMPARE(tiles.at(0)->key(), QStringLiteral("Row 0_seemore"));
        // Sizes follow the window: a poster's box is W / 7.2 wide.
        QCOMPARE(tiles.at(0)->width(), qRound(900 / 7.2));
    }

    // Leaving the page hands the keyboard focus back to the side menu, first entry.
    void disposeResetsFocus()
    {
        open();
        app().updateFocus(FocusSelectType::IDLE, 4);
        app().updateFocusEnter(FocusSelectType::IDLE, 4);
        QSignalSpy changes(&app(), &Store::changed);
        QVERIFY(m_navigator->remove(m_home));
        QTRY_VERIFY(!m_home);
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
        QCOMPARE(int(app().focusEnterType()), int(FocusSelectType::SLIDER));
        QCOMPARE(app().leftIndex(), 0);
        QCOMPARE(changes.size(), 2);
    }

    void screenshot()
    {
        open("scscccc", {"movie-tag", "serie", "movie"}, 8);
        movies().setBanners(threeBanners());
        m_home->carousel()->setAutoPlayInterval(600000);
        QTest::qWait(900); // the carousel's entrance
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv2"));
        QTest::qWait(400);
        QVERIFY(!Screenshot::save(m_window.get(), "old_home_loaded_900x600").isEmpty());
    }
};

TAVLION_TEST_MAIN(TestHome)
#include "tst_home.moc"
