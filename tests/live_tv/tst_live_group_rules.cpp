// The poster-row rules as the live group page sets them: keys named after the group, the row
// preselect, Down on the last row, the live follow-scroll and its paging quotient, and the
// strip's centre-scroll and rewind. The account store is the real one; the host records what
// the rules ask of the page.

#include "../stores/stores_fixture.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_row_controller.h"

namespace {

using Key = PosterRowController::Key;
// Every tile key in these tests starts with this group name; rows the controller does not handle
// expect the bare name as the selection.
const QString kGroup = QStringLiteral("Sports");

// `rows` rows of `columns` tiles, ids row * 100 + column + 1.
PosterRowController::IdRows idRows(int rows, int columns)
{
    PosterRowController::IdRows out;
    for (int r = 0; r < rows; ++r) {
        QList<std::optional<qint64>> row;
        for (int c = 0; c < columns; ++c)
            row.append(r * 100 + c + 1);
        out.append(row);
    }
    return out;
}

QString tile(int row, int column)
{
    // The expected key for a tile built by idRows is the group, a colon and the id, e.g. tile(1,
    // 2) is "Sports:103".
    return kGroup + QStringLiteral(":%1").arg(row * 100 + column + 1);
}

// Stands in for the page by recording each request; scrollOffset reads back where the last
// animateScroll ended.
struct RecordingHost : PosterRowController::Host
{
    QList<int> focused;
    QList<int> scrolls;
    QList<QPair<int, int>> opened;
    QList<QPair<int, int>> centred;
    QList<int> rewound;
    int nextPages = 0;
    int offset = 0;
    int maximum = 2000;

    void focusRow(int row) override { focused.append(row); }
    int scrollOffset() const override { return offset; }
    int maximumScrollOffset() const override { return maximum; }
    void animateScroll(int to) override
    {
        scrolls.append(to);
        // Taking the target as the new offset makes follow-scroll steps add up, e.g. 120, then
        // 240, then 360.
        offset = to;
    }
    void requestNextPage() override { ++nextPages; }
    void showRefresh() override { }
    void openTitle(int row, int column) override { opened.append({row, column}); }
    void centreStrip(int row, int column) override { centred.append({row, column}); }
    void rewindStrip(int row) override { rewound.append(row); }
    // Drops the recorded calls but keeps offset and maximum, so the scroll position stand()
    // reached stays.
    void clear()
    {
        focused.clear();
        scrolls.clear();
        opened.clear();
        centred.clear();
        rewound.clear();
        nextPages = 0;
    }
};

} // namespace

class TestLiveGroupRules : public QObject
{
    Q_OBJECT

    storetest::Fixture m_fx;
    // make() assigns a fresh value to this member, so every controller is handed a host at the
    // same address.
    RecordingHost m_host;
    // Rebuilt by each make() and dropped in cleanup(), so no controller state passes from one test
    // or data row to the next.
    std::unique_ptr<PosterRowController> m_rules;

    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }

    PosterRowController &make(int rows, int columns)
    {
        // Resetting the store fixture first keeps app-wide flags such as tapEnter, which Select
        // sets, from reaching the next row.
        m_fx.reset();
        m_host = RecordingHost{};
        m_rules = std::make_unique<PosterRowController>(app(), m_host, PosterRowBrowserOptions::liveGroup(kGroup));
        m_rules->setRowIds(idRows(rows, columns), true);
        return *m_rules;
    }

    // The focus on `row` (as the default movement gives it), then Right to `column`.
    void stand(int row, int column)
    {
        m_rules->rowFocusChanged(row);
        for (int c = 0; c < column; ++c)
            QVERIFY(m_rules->keyPress(row, Key::Right));
        QCOMPARE(m_rules->currentColumn(), column);
        // Clearing here leaves the later checks only what the key under test asked for, not the
        // centre-scrolls of the Right presses.
        m_host.clear();
    }

private Q_SLOTS:
    void cleanup() { m_rules.reset(); }

    void keys_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("columnAfter");
        QTest::addColumn<QList<int>>("focused");
        QTest::addColumn<QList<int>>("rewound");
        QTest::addColumn<int>("centredColumn"); // -1: no centre-scroll

        // Two rows of four tiles.
        QTest::newRow("right moves and centres") << 0 << 1 << int(Key::Right) << true << tile(0, 2) << tile(0, 0) << 2
                                                 << QList<int>{} << QList<int>{} << 2;
        // Column 3 is the last of four, so Right goes back to column 0 and asks the page to rewind
        // row 0 instead of centring.
        QTest::newRow("right on the last tile wraps and rewinds")
            << 0 << 3 << int(Key::Right) << true << tile(0, 0) << tile(0, 0) << 0 << QList<int>{} << QList<int>{0}
            << -1;
        // The remembered key stays on the row's first tile, where the focus change in stand() put
        // it; plain Left and Right moves do not update it.
        QTest::newRow("left moves and centres") << 1 << 2 << int(Key::Left) << true << tile(1, 1) << tile(1, 0) << 1
                                                << QList<int>{} << QList<int>{} << 1;
        QTest::newRow("left at column 0 restores the remembered tile")
            << 1 << 0 << int(Key::Left) << true << tile(1, 0) << tile(1, 0) << 0 << QList<int>{} << QList<int>{}
            << -1;
        // Down on row 1 of two is handled: the page is asked to focus row 1 again and the current
        // tile becomes the remembered one.
        QTest::newRow("down on the last row keeps the focus there")
            << 1 << 2 << int(Key::Down) << true << tile(1, 2) << tile(1, 2) << 2 << QList<int>{1} << QList<int>{}
            << -1;
        // Unhandled keys return false and leave the move to the page; the selection then reads as
        // the bare group name.
        QTest::newRow("down on another row is the default movement")
            << 0 << 2 << int(Key::Down) << false << kGroup << tile(0, 0) << 2 << QList<int>{} << QList<int>{} << -1;
        QTest::newRow("up on row 0 is the default movement (to the header)")
            << 0 << 1 << int(Key::Up) << false << kGroup << tile(0, 0) << 1 << QList<int>{} << QList<int>{} << -1;
        QTest::newRow("another key leaves the group's name alone")
            << 0 << 1 << int(Key::Other) << false << kGroup << tile(0, 0) << 1 << QList<int>{} << QList<int>{} << -1;
    }

    void keys()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(bool, handled);
        QFETCH(QString, selection);
        QFETCH(QString, remembered);
        QFETCH(int, columnAfter);
        QFETCH(QList<int>, focused);
        QFETCH(QList<int>, rewound);
        QFETCH(int, centredColumn);

        PosterRowController &rules = make(2, 4);
        stand(row, column);
        QCOMPARE(rules.keyPress(row, Key(key)), handled);
        QCOMPARE(rules.selectionKey(), selection);
        QCOMPARE(rules.rememberedKey(), remembered);
        QCOMPARE(rules.currentColumn(), columnAfter);
        QCOMPARE(m_host.focused, focused);
        QCOMPARE(m_host.rewound, rewound);
        if (centredColumn < 0)
            QVERIFY(m_host.centred.isEmpty());
        else
            QCOMPARE(m_host.centred, (QList<QPair<int, int>>{{row, centredColumn}}));
        // No key of a row pages by itself.
        QCOMPARE(m_host.nextPages, 0);
    }

    void selectOpensAndComesBackToTheTile()
    {
        PosterRowController &rules = make(2, 4);
        stand(1, 2);
        // Select hands row and column to openTitle, sets tapEnter in the app provider and makes
        // this tile the remembered one.
        QVERIFY(rules.keyPress(1, Key::Select));
        QCOMPARE(m_host.opened, (QList<QPair<int, int>>{{1, 2}}));
        QVERIFY(app().tapEnter());
        QCOMPARE(rules.rememberedKey(), tile(1, 2));
        // The page above closes: the row loses and regains the focus with tap-enter still set.
        rules.rowFocusChanged(1);
        // The first call is the loss and this one the regain; with tapEnter set the tile stays
        // selected and nothing is rewound.
        rules.rowFocusChanged(1);
        QCOMPARE(rules.selectionKey(), tile(1, 2));
        QVERIFY(m_host.rewound.isEmpty());
        // The next key clears it.
        QVERIFY(rules.keyPress(1, Key::Left));
        // Left is handled here, column 2 to 1, and that handled key clears tapEnter.
        QVERIFY(!app().tapEnter());
    }

    void rowChangeSelectsTheFirstTileAndRewinds()
    {
        PosterRowController &rules = make(3, 4);
        stand(0, 3);
        rules.rowFocusChanged(0); // losing
        rules.rowFocusChanged(1); // gaining
        QCOMPARE(rules.currentRow(), 1);
        QCOMPARE(rules.currentColumn(), 0);
        QCOMPARE(rules.selectionKey(), tile(1, 0));
        QCOMPARE(rules.rememberedKey(), tile(1, 0));
        // Both strips are rewound in order: row 0, left at column 3, then row 1, which gains the
        // focus at column 0.
        QCOMPARE(m_host.rewound, (QList<int>{0, 1}));
    }

    void preselect()
    {
        PosterRowController &rules = make(3, 4);
        rules.rowBuilt(0);
        QCOMPARE(rules.selectionKey(), tile(0, 0));
        QCOMPARE(rules.rememberedKey(), tile(0, 0));
        QCOMPARE(rules.currentRow(), 0);
        // Later rows find a selection and leave it.
        rules.rowBuilt(1);
        QCOMPARE(rules.selectionKey(), tile(0, 0));
        QCOMPARE(rules.currentRow(), 0);
    }

    void followScroll_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("path");     // rows taking the focus, in order
        QTest::addColumn<QList<int>>("pagesAt");  // how many next pages after each step
        QTest::addColumn<QList<int>>("offsets");  // the list's offset after each step

        // Each step down scrolls 120 and paging starts at row rows / 2: with 4 rows that is row 2,
        // and row 3 asks again, so the count goes 0, 1, 2.
        QTest::newRow("4 rows: row 2 pages (4 / 2 = 2)") << 4 << QList<int>{1, 2, 3} << QList<int>{0, 1, 2}
                                                         << QList<int>{120, 240, 360};
        // Half of 5 is 2.5, so row 2 stays below it and only row 3 pages.
        QTest::newRow("5 rows: row 3 pages, row 2 does not (2.5)")
            << 5 << QList<int>{1, 2, 3} << QList<int>{0, 0, 1} << QList<int>{120, 240, 360};
        // With 6 rows no step reaches row 3; row 0 scrolls back to 0, and reaching row 1 from
        // there leaves the offset at 0.
        QTest::newRow("back to row 0 shows the top; row 1 again does not scroll")
            << 6 << QList<int>{1, 0, 1} << QList<int>{0, 0, 0} << QList<int>{120, 0, 0};
        // Up from row 3 to row 2 scrolls back 140, 360 to 220, and row 2 is still at half of 4
        // rows, so it pages a third time.
        QTest::newRow("up from row 3 scrolls 140") << 4 << QList<int>{1, 2, 3, 2}
                                                   << QList<int>{0, 1, 2, 3} << QList<int>{120, 240, 360, 220};
    }

    void followScroll()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, path);
        QFETCH(QList<int>, pagesAt);
        QFETCH(QList<int>, offsets);

        PosterRowController &rules = make(rows, 3);
        for (int i = 0; i < path.size(); ++i) {
            rules.rowFocusChanged(path.at(i));
            QCOMPARE(m_host.nextPages, pagesAt.at(i));
            QCOMPARE(m_host.offset, offsets.at(i));
        }
    }

    void keysKeepTheGroupApartFromTheId_data()
    {
        QTest::addColumn<QString>("groupA");
        QTest::addColumn<qint64>("idA");
        QTest::addColumn<QString>("groupB");
        QTest::addColumn<qint64>("idB");
        // Joining group and id without a separator would give "Sports12" for both rows, so the
        // keys must keep the two parts apart.
        QTest::newRow("digit moves between title and id") << "Sports1" << qint64(2) << "Sports" << qint64(12);
        // The same for an empty group: "" with 12 and "1" with 2 would both read "12".
        QTest::newRow("empty title") << "" << qint64(12) << "1" << qint64(2);
    }

    void keysKeepTheGroupApartFromTheId()
    {
        QFETCH(QString, groupA);
        QFETCH(qint64, idA);
        QFETCH(QString, groupB);
        QFETCH(qint64, idB);
        RecordingHost host;
        // No row ids are set: a tile key comes from the group name and the id alone.
        PosterRowController a(app(), host, PosterRowBrowserOptions::liveGroup(groupA));
        PosterRowController b(app(), host, PosterRowBrowserOptions::liveGroup(groupB));
        QVERIFY(a.tileKey(0, idA) != b.tileKey(0, idB));
        QVERIFY(a.tileKey(0, idA) != a.bareKey(0));
        QCOMPARE(a.tileKey(3, idA), a.tileKey(0, idA)); // the row is not part of a group's keys
        // A missing id writes the word null after the colon.
        QCOMPARE(a.tileKey(0, std::nullopt), groupA + QStringLiteral(":null"));
    }
};

TAVLION_TEST_MAIN(TestLiveGroupRules)
#include "tst_live_group_rules.moc"
