// The older live TV dashboard as the older home page opens it: pushed above a base page, the
// fake API answering the live groups over HTTPS, real key events moving the focus between its
// remote-control focus containers.

#include "live_dash_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_openers.h"
#include "screens/home/scaled_tile.h"
#include "screens/live_tv/live_tv_dashboard.h"
#include "screens/live_tv/live_tv_dashboard_tiles.h"
#include "screens/live_tv/player_selection.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>

using namespace livedash;

namespace {

Groups sample()
{
    QJsonArray sports{match(501), match(502, QString(), QString()), match(503)};
    QJsonArray news{channel(1), channel(2), channel(3, QString(), QString()), marker()};
    return {{QStringLiteral("Sports"), group("sport", sports)},
            {QStringLiteral("News"), group("news", news)},
            {QStringLiteral("Regional"), group("regional", {})}};
}

} // namespace

class TestOldLiveDashboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<Waits> m_waits;
    std::unique_ptr<LiveWindow> m_win;
    QPointer<LiveTvDashboard> m_page;

    LiveWindow &window(const QSize &size = QSize(900, 600))
    {
        m_waits = std::make_unique<Waits>();
        m_win = std::make_unique<LiveWindow>();
        m_win->show(size);
        return *m_win;
    }

    // The page as the older home page opens it, with `groups` loaded (none: still loading).
    LiveTvDashboard *open(const Groups &groups, bool isFromHome = true)
    {
        LiveWindow &w = *m_win;
        w.serveGroups(groups);
        QWidget *page = HomeOpeners::liveTvDashboard(w.stores(), isFromHome);
        m_page = qobject_cast<LiveTvDashboard *>(page);
        if (!m_page)
            return nullptr;
        w.navigator()->push(page);
        // The groups are asked one second after the page opens.
        if (m_waits->pending() != QList<int>{LiveDashRefresh::kListStatWaitMs})
            return nullptr;
        if (!w.loadGroups(*m_waits))
            return nullptr;
        if (!groups.isEmpty() && !QTest::qWaitFor([&] { return m_page->rowCount() == groups.size(); }, 5000))
            return nullptr;
        // The rows laid out, so the focus moves between their real places.
        if (!groups.isEmpty() && !QTest::qWaitFor([&] {
                const QList<ScaledTile *> first = m_page->tiles(0);
                return !first.isEmpty() && first.first()->isVisible() && first.first()->width() > 0
                       && LiveTvDashboard::boxOf(first.first())->y() >= 0;
            }, 5000))
            return nullptr;
        QTest::qWait(20);
        return m_page;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_win.reset();
        m_waits.reset();
        Navigator::setInstance(nullptr);
    }

    // n entries give n + 1 tiles, the last one the page's See More; a group without "data" is
    // an empty group; an entry without id and title is a channel with an empty caption.
    void tilesOfARow_data()
    {
        QTest::addColumn<QJsonObject>("group");
        QTest::addColumn<QStringList>("kinds"); // c channel, m match, s See More
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("three channels") << group("news", channels(1, 3)) << QStringList{"c", "c", "c", "s"}
                                        << QStringList{"Channel 1", "Channel 2", "Channel 3", ""};
        QTest::newRow("matches and a channel") << group("sport", {match(7), channel(8), match(9)})
                                               << QStringList{"m", "c", "m", "s"}
                                               << QStringList{"Match 7", "Channel 8", "Match 9", ""};
        QTest::newRow("empty group") << group("news", {}) << QStringList{"s"} << QStringList{""};
        QTest::newRow("no data at all") << QJsonObject{{"type", "news"}} << QStringList{"s"} << QStringList{""};
        QTest::newRow("no type") << QJsonObject{{"data", QJsonArray{channel(4)}}} << QStringList{"c", "s"}
                                 << QStringList{"Channel 4", ""};
        QTest::newRow("entry without id and title") << group("news", {channel(5), marker()})
                                                    << QStringList{"c", "c", "s"} << QStringList{"Channel 5", "", ""};
    }
    void tilesOfARow()
    {
        QFETCH(QJsonObject, group);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, captions);
        window();
        LiveTvDashboard *page = open({{QStringLiteral("Only"), group}});
        QVERIFY(page);
        QVERIFY(!page->loadingLabel()->isVisible());
        const QList<ScaledTile *> tiles = page->tiles(0);
        QCOMPARE(tiles.size(), kinds.size());
        for (int i = 0; i < tiles.size(); ++i) {
            ScaledTile *t = tiles.at(i);
            const QString &k = kinds.at(i);
            QString caption;
            if (auto *c = qobject_cast<FixedChannelTile *>(t))
                caption = c->caption();
            else if (auto *m = qobject_cast<FixedMatchTile *>(t))
                caption = m->caption();
            QVERIFY2(k == "c" ? qobject_cast<FixedChannelTile *>(t) != nullptr
                     : k == "m" ? qobject_cast<FixedMatchTile *>(t) != nullptr
                                : qobject_cast<SeeMoreTile *>(t) != nullptr,
                     qPrintable(QString::number(i)));
            QCOMPARE(caption, captions.at(i));
            QVERIFY(LiveTvDashboard::boxOf(t));
        }
        QCOMPARE(tiles.last()->key(), QStringLiteral("Only_seemore"));
        QTRY_VERIFY(focusInside(page));
    }

    // Select (and Enter alike) on a row title opens the group with the title as sent, while the
    // selection key holds it trimmed.
    void rowTitleOpensTheGroup_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void rowTitleOpensTheGroup()
    {
        QFETCH(int, key);
        window();
        LiveTvDashboard *page = open({{QStringLiteral("  Late Shows "), group("night", channels(1, 2))},
                                      {QStringLiteral("News"), group("news", channels(10, 2))}});
        QVERIFY(page);
        page->rowTitle(0)->setFocus();
        QTRY_VERIFY(page->rowTitle(0)->hasFocus());
        hold(key);
        QTRY_COMPARE(topName(*m_win), QStringLiteral("LiveTvByGroup"));
        QCOMPARE(m_win->navigator()->topPage()->property("groupTitle").toString(), QStringLiteral("  Late Shows "));
        QCOMPARE(m_win->navigator()->topPage()->property("groupType").toString(), QStringLiteral("night"));
        QCOMPARE(page->selectionKey(), QStringLiteral("Late Shows"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(!page->tiles(0).at(i)->isSelected());
        QTRY_VERIFY(focusInside(m_win->navigator()->topPage()));
    }

    // The arrow keys move the focus between the containers and the focused one is the selection;
    // Select or Enter on a tile opens the channel, on See More the group; the opened tile stays
    // highlighted when the page closes.
    void keysMoveAndOpen_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("opens"); // objectName of the pushed page
        QTest::addColumn<QString>("argument");
        QTest::newRow("Down to the first match, Select") << "Down Down" << "Sports:501" << "PlayerSelection" << "501";
        QTest::newRow("a match, Enter") << "Down Down Right" << "Sports:502" << "PlayerSelection" << "502";
        QTest::newRow("See More of the first row") << "Down Down Right Right Right" << "Sports_seemore"
                                                   << "LiveTvByGroup" << "Sports";
        QTest::newRow("second row, the entry without id") << "Down Down Down Down Right Right Right"
                                                          << "News:null" << "PlayerSelection" << "";
        QTest::newRow("See More of an empty group") << "Down Down Down Down Down Down" << "Regional_seemore"
                                                    << "LiveTvByGroup" << "Regional";
    }
    void keysMoveAndOpen()
    {
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        QFETCH(QString, opens);
        QFETCH(QString, argument);
        window();
        LiveTvDashboard *page = open(sample());
        QVERIFY(page);
        // The page opens on its back button.
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        for (int k : keysOf(keys))
            hold(k);
        QTRY_COMPARE(page->selectionKey(), selected);
        int highlighted = 0;
        for (int r = 0; r < page->rowCount(); ++r) {
            for (ScaledTile *t : page->tiles(r)) {
                if (t->isSelected()) {
                    ++highlighted;
                    QCOMPARE(t->key(), selected);
                    QVERIFY(LiveTvDashboard::boxOf(t)->hasFocus());
                }
            }
        }
        QCOMPARE(highlighted, 1);
        hold(keys.count(QLatin1String("Right")) == 1 ? Qt::Key_Return : Qt::Key_Select);
        QTRY_COMPARE(topName(*m_win), opens);
        QWidget *top = m_win->navigator()->topPage();
        if (opens == QLatin1String("PlayerSelection")) {
            auto *player = qobject_cast<PlayerSelection *>(top);
            QCOMPARE(player->liveTvModel().id ? QString::number(*player->liveTvModel().id) : QString(), argument);
        } else {
            QCOMPARE(top->property("groupTitle").toString(), argument);
        }
        QTRY_VERIFY(focusInside(top));
        hold(Qt::Key_Escape);
        QTRY_VERIFY(m_win->navigator()->topPage() == page);
        QTRY_VERIFY(focusInside(page));
        QCOMPARE(page->selectionKey(), selected);
    }

    // Up on the refresh strip shows the indicator; the groups are asked 2 seconds later and once
    // more a second after that, also while "Loading..." shows, when nothing can be pulled.
    void refreshStrip_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::newRow("with groups") << false;
        QTest::newRow("while loading") << true;
    }
    void refreshStrip()
    {
        QFETCH(bool, loading);
        window();
        LiveTvDashboard *page = open(loading ? Groups{} : sample());
        QVERIFY(page);
        QCOMPARE(page->loadingLabel()->isVisible(), loading);
        QCOMPARE(page->pullToRefresh()->isPullEnabled(), !loading);
        QCOMPARE(m_win->groupRequests(), 1);

        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->refreshStrip()->hasFocus());
        QVERIFY(m_waits->pending().isEmpty());
        hold(Qt::Key_Up);
        QVERIFY(page->pullToRefresh()->indicatorVisible());
        QCOMPARE(m_waits->pending(), QList<int>{LiveDashRefresh::kRefreshWaitMs});
        QCOMPARE(m_win->groupRequests(), 1);
        // A second Up while the indicator shows starts nothing more.
        hold(Qt::Key_Up);
        QCOMPARE(m_waits->pending(), QList<int>{LiveDashRefresh::kRefreshWaitMs});

        m_waits->runAll();
        QTRY_COMPARE(m_win->groupRequests(), 2);
        QVERIFY(!page->pullToRefresh()->indicatorVisible());
        QCOMPARE(m_waits->pending(), QList<int>{LiveDashRefresh::kListStatWaitMs});
        m_waits->runAll();
        QTRY_COMPARE(m_win->groupRequests(), 3);
        QVERIFY(m_waits->pending().isEmpty());
        QVERIFY(page->refreshStrip()->hasFocus());
    }

    // A selected tile keeps its size: only the drawn scale, the frame, the tint and the caption
    // change.
    void selectedTileKeepsItsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900") << QSize(900, 600);
        QTest::newRow("1600") << QSize(1600, 900);
    }
    void selectedTileKeepsItsSize()
    {
        QFETCH(QSize, size);
        window(size);
        LiveTvDashboard *page = open(sample());
        QVERIFY(page);
        for (ScaledTile *t : {page->tiles(0).at(0), page->tiles(1).at(0)}) {
            const QSize before = t->size();
            const QRectF card = t->cardRect();
            QVERIFY(!t->isSelected());
            QCOMPARE(t->scale(), QSizeF(0.88, 0.9));
            LiveTvDashboard::boxOf(t)->setFocus();
            hold(Qt::Key_Shift); // any key on a container reports its focus
            QTRY_VERIFY(t->isSelected());
            QCOMPARE(t->size(), before);
            QCOMPARE(t->cardRect(), card);
            QCOMPARE(t->scale(), QSizeF(1.0, 0.98));
            QCOMPARE(qRound(card.width()), qRound(size.width() / 5.7));
            QCOMPARE(qRound(card.height()), qRound(size.width() / 8.0 * 0.8));
        }
        // Both team logos keep one height.
        auto *m = qobject_cast<FixedMatchTile *>(page->tiles(0).at(0));
        QVERIFY(m);
        QCOMPARE(m->logoHeight(), size.width() / 8.0 * 0.25);
        QCOMPARE(m->homeTitle(), QStringLiteral("Reds"));
        auto *unnamed = qobject_cast<FixedMatchTile *>(page->tiles(0).at(1));
        QCOMPARE(unnamed->homeTitle(), QString());
        QCOMPARE(unnamed->awayTitle(), QString());
        QTest::qWait(400); // logos
        Screenshot::save(m_win->window(), QStringLiteral("old_live_dashboard_%1x%2").arg(size.width()).arg(size.height()));
    }

    // A match card's badges (side by side in its top right corner) never cover its league, on
    // a wide and a narrow window, with a short and a long league name.
    void badgesLeaveTheLeagueFree_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("league");
        for (int width : {1280, 900}) {
            for (const char *league : {"Premier Cup", "Continental League"})
                QTest::addRow("%d px, %s", width, league) << width << QString::fromLatin1(league);
        }
    }
    void badgesLeaveTheLeagueFree()
    {
        QFETCH(int, width);
        QFETCH(QString, league);
        window(QSize(width, width * 2 / 3));
        QJsonArray matches;
        for (qint64 id : {601, 602}) {
            QJsonObject m = match(id);
            m.insert("league_title", league);
            m.insert("freeable_text", "Free to watch");
            matches.append(m);
        }
        LiveTvDashboard *page = open({{QStringLiteral("Sports"), group("sport", matches)}});
        QVERIFY(page);
        for (ScaledTile *tile : page->tiles(0)) {
            auto *m = qobject_cast<FixedMatchTile *>(tile);
            if (!m)
                continue; // See More
            const QRectF badges = m->badgesRect();
            QVERIFY(!badges.isEmpty());
            const QRectF leagueLine = m->leagueRect();
            QVERIFY2(!leagueLine.intersects(badges),
                     qPrintable(QStringLiteral("league from %1, badges down to %2").arg(leagueLine.top()).arg(badges.bottom())));
            QVERIFY(leagueLine.top() >= m->cardRect().top());
        }
        Screenshot::save(m_win->window(), QStringLiteral("old_live_dashboard_match_badges_%1").arg(width));
    }

    // The header (back button and "Live TV") shows whatever isFromHome holds; the back button
    // closes the page by Select, Enter, Escape or a click, also while "Loading..." shows.
    void headerAndBack_data()
    {
        QTest::addColumn<bool>("isFromHome");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("how");
        for (bool fromHome : {true, false}) {
            for (bool loading : {false, true}) {
                for (const char *how : {"Select", "Enter", "Escape", "click"})
                    QTest::addRow("%s, %s, %s", fromHome ? "from home" : "not from home",
                                  loading ? "loading" : "loaded", how)
                        << fromHome << loading << QString::fromLatin1(how);
            }
        }
    }
    void headerAndBack()
    {
        QFETCH(bool, isFromHome);
        QFETCH(bool, loading);
        QFETCH(QString, how);
        window();
        LiveTvDashboard *page = open(loading ? Groups{} : sample(), isFromHome);
        QVERIFY(page);
        QCOMPARE(page->isFromHome(), isFromHome);
        QCOMPARE(page->property("isFromHome").toBool(), isFromHome);
        QVERIFY(page->header()->isVisible());
        QCOMPARE(page->header()->titleLabel()->text(), QStringLiteral("Live TV"));
        QCOMPARE(page->loadingLabel()->isVisible(), loading);
        if (loading)
            QCOMPARE(page->loadingLabel()->text(), QStringLiteral("Loading..."));
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        if (how == "click") {
            QWidget *face = page->header()->backButton()->child();
            QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
        } else {
            hold(how == "Select" ? Qt::Key_Select : how == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
        QTRY_VERIFY(!m_page);
        QCOMPARE(topName(*m_win), QStringLiteral("basePage"));
        QTRY_VERIFY(m_win->navigator()->topPage()->hasFocus());
    }

    // A reply with fewer groups replaces the rows; the focus that was in a row that went moves
    // to the first tile, and nothing reads past the new groups. The arrow keys work on the new
    // rows at once.
    void shorterReply()
    {
        window();
        LiveTvDashboard *page = open(sample());
        QVERIFY(page);
        RemoteFocusContainer *last = LiveTvDashboard::boxOf(page->tiles(2).last());
        last->setFocus();
        QTRY_VERIFY(last->hasFocus());
        hold(Qt::Key_Shift);
        QCOMPARE(page->selectionKey(), QStringLiteral("Regional_seemore"));

        // Right is pressed in the same pass of the event loop as the reply is applied (a busy
        // machine handles both at once): it moves from the first of the new tiles to the next.
        bool pressed = false;
        const QMetaObject::Connection atOnce = connect(&m_win->live(), &Store::changed, page, [&] {
            if (pressed || page->rowCount() != 1)
                return;
            pressed = true;
            QVERIFY(LiveTvDashboard::boxOf(page->tiles(0).first())->hasFocus());
            QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key_Right);
            QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Right);
        });
        m_win->serveGroups({{QStringLiteral("News"), group("news", channels(40, 2))}});
        m_win->live().getLiveTvDashApi();
        QTRY_VERIFY(pressed);
        disconnect(atOnce);
        QCOMPARE(page->rowCount(), 1);
        QCOMPARE(page->tiles(0).size(), 3);
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("News:41"));
        QVERIFY(LiveTvDashboard::boxOf(page->tiles(0).at(1))->hasFocus());

        // Nothing at all: "Loading..." again, the focus on the back button.
        m_win->serveGroups({});
        m_win->live().getLiveTvDashApi();
        QTRY_COMPARE(page->rowCount(), 0);
        QVERIFY(page->loadingLabel()->isVisible());
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestOldLiveDashboard)
#include "tst_old_live_dashboard.moc"
