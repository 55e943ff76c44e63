// The live tiles and their strip: which face an entry gets, the sizes of the two looks, where
// the badge line goes on each face and look, the caption, and the strip's selection, geometry
// and pointer callbacks.

#include "test_main.h"

#include "screens/live_tv/live_tile.h"

#include <QSignalSpy>

namespace {

// Banner and freeable texts are set only for non-null arguments, so the default leaves them absent
// while an empty literal sets them empty; the badges rows test both.
LiveTvModel channel(qint64 id, const QString &banner = {}, const QString &freeable = {})
{
    LiveTvModel m;
    m.id = id;
    m.title = QStringLiteral("Channel %1").arg(id);
    if (!banner.isNull())
        m.bannerText = banner;
    if (!freeable.isNull())
        m.freeableText = freeable;
    return m;
}

// The "sport" type is what the faces rows tie to the match face.
LiveTvModel match(qint64 id, const QString &banner = {}, const QString &freeable = {})
{
    LiveTvModel m = channel(id, banner, freeable);
    m.type = QStringLiteral("sport");
    m.leagueTitle = QStringLiteral("Premier League");
    m.homeTitle = QStringLiteral("Home");
    m.awayTitle = QStringLiteral("Away");
    m.matchDate = QStringLiteral("2026-12-15 20:00");
    return m;
}

// Lets a data table name one of the two looks; lookOf turns it into the look object.
enum class LookName { Group, Dashboard };

LiveTileLook lookOf(LookName name)
{
    return name == LookName::Group ? LiveTileLooks::group() : LiveTileLooks::dashboard();
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types in data tables.
Q_DECLARE_METATYPE(LiveTvModel)
Q_DECLARE_METATYPE(LiveTileFace)
Q_DECLARE_METATYPE(LookName)

class TestLiveTiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry with neither id nor title is See More only when the page has such entries, even a
    // sport entry; otherwise the type decides, "sport" giving a match and anything else a channel.
    void faces_data()
    {
        QTest::addColumn<LiveTvModel>("entry");
        QTest::addColumn<bool>("seeMoreEntries");
        QTest::addColumn<LiveTileFace>("face");

        LiveTvModel bare;
        LiveTvModel sportNoId;
        sportNoId.type = QStringLiteral("sport");
        LiveTvModel titleOnly;
        titleOnly.title = QStringLiteral("News");
        QTest::newRow("channel") << channel(1) << false << LiveTileFace::Channel;
        QTest::newRow("sport is a match") << match(2) << false << LiveTileFace::Match;
        // Built in place to change only the type of an ordinary channel.
        QTest::newRow("other type is a channel") << [] {
            LiveTvModel m = channel(3);
            m.type = QStringLiteral("tv");
            return m;
        }() << false << LiveTileFace::Channel;
        QTest::newRow("no id, no title: See More where the page has them") << bare << true << LiveTileFace::SeeMore;
        QTest::newRow("no id, no title: a channel on the group page") << bare << false << LiveTileFace::Channel;
        QTest::newRow("a sport entry without id nor title is See More") << sportNoId << true << LiveTileFace::SeeMore;
        QTest::newRow("a title alone is a channel") << titleOnly << true << LiveTileFace::Channel;
    }

    void faces()
    {
        QFETCH(LiveTvModel, entry);
        QFETCH(bool, seeMoreEntries);
        QFETCH(LiveTileFace, face);
        QCOMPARE(LiveTile::faceOf(entry, seeMoreEntries), face);
    }

    void sizes_data()
    {
        QTest::addColumn<LookName>("look");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("faceWidth");
        QTest::addColumn<int>("faceHeight");
        QTest::addColumn<int>("faceTop");
        QTest::addColumn<int>("captionSize");
        QTest::addColumn<qreal>("scale");

        // w = 1290: w / 4.3 = 300, w / 7 * 0.9 = 165.9, w / 5.7 = 226.3, w / 8 * 0.8 = 129.
        QTest::newRow("group, selected") << LookName::Group << true << 300 << 166 << 0 << 14 << 1.01;
        // At rest the face shrinks to w / 5.7 by w / 8 * 0.8 and starts 8 down, where the selected
        // face fills from the top.
        QTest::newRow("group, at rest") << LookName::Group << false << 226 << 129 << 8 << 14 << 0.92;
        // Only the selected dashboard tile has the larger caption, 16 against 14.
        QTest::newRow("dashboard, selected") << LookName::Dashboard << true << 300 << 166 << 0 << 16 << 1.01;
        QTest::newRow("dashboard, at rest") << LookName::Dashboard << false << 226 << 129 << 8 << 14 << 0.92;
    }

    void sizes()
    {
        QFETCH(LookName, look);
        QFETCH(bool, selected);
        QFETCH(int, faceWidth);
        QFETCH(int, faceHeight);
        QFETCH(int, faceTop);
        QFETCH(int, captionSize);
        QFETCH(qreal, scale);

        // The face is given directly rather than through faceOf, so only the look and the
        // selection change the numbers.
        LiveTile tile(channel(1), LiveTileFace::Channel, QStringLiteral("G:1"), lookOf(look));
        tile.layoutFor(1290, 220);
        tile.select(selected); // not shown: no easing
        // The tile's width follows its face, while its height stays the 220 handed to layoutFor.
        QCOMPARE(tile.width(), faceWidth);
        QCOMPARE(tile.height(), 220);
        QCOMPARE(qRound(tile.faceRect().width()), faceWidth);
        QCOMPARE(qRound(tile.faceRect().height()), faceHeight);
        QCOMPARE(qRound(tile.faceRect().top()), faceTop);
        QCOMPARE(tile.captionPixelSize(), captionSize);
        QCOMPARE(qRound(tile.captionRect().width()), 226); // w / 5.7 either way
        QVERIFY(tile.captionRect().top() >= tile.faceRect().bottom());
        // QCOMPARE on qreal compares fuzzily, so 1.01 and 0.92 match without exact bit equality.
        QCOMPARE(tile.scale().width(), scale);
    }

    // In every placement both badges lie inside the face near its top, and the freeable badge ends
    // near the right edge; only where the banner goes depends on face and look.
    void badges_data()
    {
        QTest::addColumn<LookName>("look");
        QTest::addColumn<LiveTvModel>("entry");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("freeable");
        QTest::addColumn<bool>("bannerAtLeftEnd");

        QTest::newRow("channel: banner at the left, freeable at the right")
            << LookName::Group << channel(1, QStringLiteral("LIVE"), QStringLiteral("FREE")) << true << true << true;
        QTest::newRow("group match: side by side in the top right corner")
            << LookName::Group << match(2, QStringLiteral("LIVE"), QStringLiteral("FREE")) << true << true << false;
        QTest::newRow("dashboard match: one at each end")
            << LookName::Dashboard << match(2, QStringLiteral("LIVE"), QStringLiteral("FREE")) << true << true
            << true;
        // A banner without a freeable badge on a group match stays in the corner rather than at
        // the left end.
        QTest::newRow("group match, banner alone: in the corner")
            << LookName::Group << match(3, QStringLiteral("LIVE")) << true << false << false;
        // Present but empty texts count as no badge, just like absent ones in the next row.
        QTest::newRow("empty texts show no badge")
            << LookName::Group << channel(4, QStringLiteral(""), QStringLiteral("")) << false << false << false;
        QTest::newRow("absent texts show no badge") << LookName::Group << channel(5) << false << false << false;
    }

    void badges()
    {
        QFETCH(LookName, look);
        QFETCH(LiveTvModel, entry);
        QFETCH(bool, banner);
        QFETCH(bool, freeable);
        QFETCH(bool, bannerAtLeftEnd);

        // faceOf with false never yields See More here, since every entry has an id.
        LiveTile tile(entry, LiveTile::faceOf(entry, false), QStringLiteral("G:1"), lookOf(look));
        tile.layoutFor(1290, 220);
        const QRectF face = tile.faceRect();
        const QRectF b = tile.bannerBadgeRect();
        const QRectF f = tile.freeableBadgeRect();
        QCOMPARE(!b.isEmpty(), banner);
        QCOMPARE(!f.isEmpty(), freeable);
        // Near the top means within 10 pixels of the face's top edge; both checks are skipped for
        // a badge whose rect is empty.
        for (const QRectF &r : {b, f}) {
            if (!r.isEmpty()) {
                QVERIFY(face.contains(r)); // over the face's top
                QVERIFY(r.top() - face.top() < 10);
            }
        }
        if (freeable)
            QVERIFY(face.right() - f.right() < 10); // the freeable badge ends at the right
        if (banner) {
            // Within 10 pixels of the face's left edge counts as the left end; the table says
            // whether that is expected.
            QCOMPARE(b.left() - face.left() < 10, bannerAtLeftEnd);
            if (freeable)
                QVERIFY(b.right() <= f.left()); // never over each other
        }
    }

    void seeMoreHasNoCaption()
    {
        LiveTile tile(LiveTvModel{}, LiveTileFace::SeeMore, QStringLiteral("G_seemore"), LiveTileLooks::dashboard());
        QCOMPARE(tile.caption(), QString());
        // A match tile's caption is the entry's title, not its league or team names.
        LiveTile named(match(9), LiveTileFace::Match, QStringLiteral("G:9"), LiveTileLooks::group());
        QCOMPARE(named.caption(), QStringLiteral("Channel 9"));
    }

    void stripSelectionAndPointer()
    {
        QWidget window;
        window.resize(1290, 400);
        LiveTileStrip strip(LiveTileLooks::group(), false, &window);
        // The strip is sized from the same 1290 base width as the tiles above, so an unselected
        // card is 226 wide and a selected one 300.
        strip.setSizes(1290, 0);
        strip.resize(strip.width(), 220);
        const QList<LiveTvModel> items{channel(1), match(2), channel(3), channel(4)};
        const QStringList keys{QStringLiteral("G:1"), QStringLiteral("G:2"), QStringLiteral("G:3"),
                               QStringLiteral("G:4")};
        strip.setItems(items, keys);
        window.show();
        // The window must be shown before the click below can reach a tile, and so the selected
        // tile's scale can ease.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(strip.count(), 4);
        QCOMPARE(strip.tile(1)->face(), LiveTileFace::Match);
        QCOMPARE(strip.tile(2)->key(), QStringLiteral("G:3"));
        const int width = strip.width();
        QCOMPARE(strip.cardBox(1).width(), 226.0);

        strip.setSelection(1, true);
        QCOMPARE(strip.selectedColumn(), 1);
        QVERIFY(strip.tile(1)->isSelected());
        QCOMPARE(strip.cardBox(1).width(), 300.0);
        // The tiles after it move over; the strip keeps its width.
        QCOMPARE(strip.cardBox(2).left(), strip.cardBox(1).right());
        QCOMPARE(strip.width(), width);
        // Being shown, the tile eases toward the selected scale, so the check retries until it
        // gets there.
        QTRY_COMPARE(strip.tile(1)->scale().width(), 1.01);

        strip.setSelection(-1, false);
        QVERIFY(!strip.tile(1)->isSelected());
        QCOMPARE(strip.selectedColumn(), -1);
        strip.setSelection(9, true); // outside the row: nothing selected
        QCOMPARE(strip.selectedColumn(), -1);

        QList<int> clicked;
        QList<int> hovered;
        strip.onClick = [&](int c) { clicked << c; };
        strip.onHover = [&](int c) { hovered << c; };
        // The click lands in the middle of tile 2 and the strip reports its column through
        // onClick; onHover is set but not checked.
        QTest::mouseClick(strip.tile(2), Qt::LeftButton, {}, strip.tile(2)->rect().center());
        QCOMPARE(clicked, QList<int>{2});

        // Refilling drops the old tiles and the selection.
        strip.setSelection(0, true);
        strip.setItems({channel(7)}, {QStringLiteral("G:7")});
        QCOMPARE(strip.count(), 1);
        QCOMPARE(strip.selectedColumn(), -1);
        QCOMPARE(strip.keys(), QStringList{QStringLiteral("G:7")});
    }
};

TAVLION_TEST_MAIN(TestLiveTiles)
#include "tst_live_tiles.moc"
