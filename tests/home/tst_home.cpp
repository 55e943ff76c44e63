#include "home_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/home/match_card.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/shimmer.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace hometest;

class TestHome : public HomeTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { startCase(); }
    void cleanup() { endCase(); }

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
