/*
 * Qt Test cases for how the home page reacts to the remote's arrow keys, to rebuilt data and to
 * opening its elements. Each case builds the page through the HomeTest fixture: open() takes the
 * live strip's kinds ('c' a channel, 's' a match) and the rows' kinds, and press() sends one key.
 * Element keys come out as the row title followed by the card index, so two Rights from "Row 00"
 * reach "Row 02". Requests go to a scripted server, and pushed pages are checked on the
 * navigator's top page.
 */
#include "home_fixture.h"
#include "test_main.h"

#include "provider/mov_details_provider.h"
#include "provider/series_detail_provider.h"
#include "screens/live_tv/player_selection.h"

#include <QScrollBar>

using namespace hometest;

// Every case starts from a fresh page, because init and cleanup run around each test function and
// around each data row.
class TestHomeNavigation : public HomeTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // The arrows move the focus between the containers; the element the focus reaches becomes
    // selected when the key is let go; the page itself takes no key.
    void keyNavigation()
    {
        // Six live entries, so the strip holds six tiles and a See More tile.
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
        // Coming back up, the header's key is "liveTvs" rather than the "header" it has at the
        // start, and no tile keeps a selection.
        press(Qt::Key_Up);
        QVERIFY(m_home->findChild<RemoteFocusContainer *>("liveHeader")->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTvs"));
        for (ScaledTile *t : m_home->findChildren<ScaledTile *>())
            QVERIFY(!t->isSelected());
        // Header, then live strip, then the first row at column 0.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 00"));
        QVERIFY(rowTiles(0).at(0)->isSelected());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 02"));
        press(Qt::Key_Down);
        // Only the row is checked here; the column reached in row 1 is not part of this case.
        QVERIFY(m_home->selectedKey().startsWith("Row 1"));
        // The page scrolled the focused row into view.
        QWidget *focused = QApplication::focusWidget();
        // The focused widget's bottom edge, in page coordinates, must come within the page's
        // height; QTRY because the scroll eases there.
        QTRY_VERIFY(focused->mapTo(m_home, QPoint(0, focused->height())).y() <= m_home->height());
        // A key the containers leave alone changes nothing.
        const QString before = m_home->selectedKey();
        // A null widget sends the key to the focused widget.
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key_A);
        QCOMPARE(m_home->selectedKey(), before);
        // None of these moves changes the store's focus type away from SLIDER.
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
    }

    // New data rebuilds a section under the focus: the same element has it again afterwards.
    void rebuildKeepsTheFocus()
    {
        // Two channels and a match; tile 1 is the second channel, key "liveTv2".
        open("ccs");
        QWidget *old = liveTiles().at(1);
        boxOf(old)->setFocus();
        // Focus alone does not select; the release that follows a move is what makes the focused
        // tile selected.
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Right);
        QCOMPARE(m_home->selectedKey(), QStringLiteral("liveTv2"));
        // The QPointer turns null once the rebuild deletes the old tile, which is what the wait
        // below relies on.
        QPointer<QWidget> gone(old);
        m_fx.server().on("GET", "/api/live/dashboard", ScriptedAnswer::json(liveBody("ccsc")));
        // Four entries ("ccsc") plus See More give the five tiles checked below.
        live().getLiveTvsListDashboard();
        QTRY_VERIFY_WITH_TIMEOUT(!gone, 15000);
        QTRY_VERIFY(shown());
        QCOMPARE(liveTiles().size(), 5);
        ScaledTile *now = liveTiles().at(1);
        QCOMPARE(now->key(), QStringLiteral("liveTv2"));
        // The new tile is a different widget, but it carries the same key, so focus comes back to
        // it.
        QTRY_VERIFY(boxOf(now)->hasFocus());
        QVERIFY(now->isSelected());
    }

    void centring_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<int>("focusIndex");
        // Index 2 in a two-channel strip is the See More tile.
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
        // Example with W = 900: tileWidth = 900 / 5.7 ≈ 157.9, so index 6 gives 6 × 157.9 − 450 +
        // 79 ≈ 576, while index 0 gives about −371, which is clamped to 0.
        const int expected = qBound(0, qRound(focusIndex * tw - 450 + tw / 2), bar->maximum());
        // Fewer than five entries fit in the window: three tiles of about 158 px make 474 px, so
        // there is nothing to scroll.
        if (kinds.size() < 5)
            QCOMPARE(bar->maximum(), 0);
        boxOf(tiles.at(focusIndex))->setFocus();
        QVERIFY(boxOf(tiles.at(focusIndex))->hasFocus());
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Right);
        // The target is set as soon as the key is released; the scroll bar only reaches it once
        // the easing ends.
        QCOMPARE(m_home->liveScrollTarget(), expected);
        QTRY_COMPARE(bar->value(), expected);
        QVERIFY(tiles.at(focusIndex)->isSelected());
        // The centre is only checked when the clamp did not move the target, since a clamped tile
        // cannot sit in the middle.
        if (expected == qRound(focusIndex * tw - 450 + tw / 2)) {
            // Centred: the tile's middle at the middle of the window.
            const int centre = tiles.at(focusIndex)->mapTo(m_window.get(), tiles.at(focusIndex)->rect().center()).x();
            // Eight pixels allow for rounding the tile width and the target.
            QVERIFY2(qAbs(centre - 450) <= 8, qPrintable(QString::number(centre)));
        }
    }

    void openers_data()
    {
        QTest::addColumn<QString>("target");   // which element
        QTest::addColumn<bool>("byClick");      // a click instead of focus and Select
        QTest::addColumn<QString>("page");      // objectName of the pushed page; empty: none
        QTest::addColumn<QString>("property");  // "name=value" checked on the page
        // Each opener is tried twice, once with focus and Select and once with a mouse click.
        const QList<QPair<const char *, bool>> ways{{"Select", false}, {"click", true}};
        for (const auto &[way, click] : ways) {
            QTest::addRow("movie card, %s", way) << "card 0 0" << click << "MovieDetail" << "";
            QTest::addRow("series card, %s", way) << "card 0 1" << click << "SerieSelection" << "seriesId=1";
            QTest::addRow("tag row See More, %s", way) << "more 0" << click << "MoviesByTags" << "tag=tag0";
            QTest::addRow("serie row See More, %s", way) << "more 1" << click << "SeriesAdvanceSearch" << "keyword=";
            // This See More pushes no page, so the home page must stay on top.
            QTest::addRow("categories row See More, %s", way) << "more 2" << click << "" << "";
            QTest::addRow("channel, %s", way) << "live 0" << click << "LiveTvByGroup" << "groupTitle=Channel 1";
            QTest::addRow("match, %s", way) << "live 1" << click << "PlayerSelection" << "";
            QTest::addRow("live See More, %s", way) << "live 2" << click << "LiveTvDashboard" << "isFromHome=true";
        }
        // The header gets its own rows because it is reached through its container rather than a
        // tile.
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
        // Channel 1's detail is loaded first so that the LiveTvByGroup check can see it cleared.
        m_fx.server().on("GET", "/api/live/1",
                         ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", channel(1)}, {"next", false}})
                                                  .toJson(QJsonDocument::Compact)));
        live().getLiveTvDetail("1", "news");
        QTRY_VERIFY_WITH_TIMEOUT(live().liveTvDetail().has_value(), 15000);

        // Targets are "card row index", "more row" (the row's last tile), "live index", or
        // anything else for the live header's child.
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
            // The element is scrolled into view first so that the click lands on it.
            reveal(element);
            QTest::mouseClick(element, Qt::LeftButton, {}, element->rect().center());
        } else if (parts.at(0) == "header") {
            // The header takes Select through its focus container, the child's parent, and not
            // through the child.
            element->parentWidget()->setFocus();
            press(Qt::Key_Select);
        } else {
            // For every other element, focus and Select go through select().
            select(element);
        }

        if (page.isEmpty()) {
            QCOMPARE(m_navigator->topPage(), static_cast<QWidget *>(m_home.data()));
            return;
        }
        QCOMPARE(topName(), page);
        if (!property.isEmpty()) {
            // section() splits at the first '='; "keyword=" leaves an empty value, which is then
            // compared as such.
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
            // The live detail is either cleared or already holds the chosen match, id 2.
            QVERIFY(!live().liveTvDetail().has_value() || live().liveTvDetail()->id == 2);
            // A tap selects the match and centres it; Select does neither.
            QCOMPARE(m_home->selectedKey(), byClick ? QStringLiteral("liveTv2") : QStringLiteral("header"));
        }
        // Back on the page, it is as it was.
        back();
        // Going back must leave the home page's tiles in place: at least the two live tiles, the
        // See More and row tiles.
        QVERIFY(m_home->findChildren<ScaledTile *>().size() >= 4);
    }
};

TAVLION_TEST_MAIN(TestHomeNavigation)
#include "tst_home_navigation.moc"
