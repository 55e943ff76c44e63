// The live group page as a person uses it: real widgets on the fake API, keys through the
// window's focus, the focus checked after every page change. Its rules are those of the
// poster-row browser with the group's options; here they are seen working on the page.

#include "live_fixture.h"
#include "screenshot.h"
#include "test_main.h"
#include "back_button_look.h"
#include "paint_record.h"

#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/player_selection.h"
#include "screens/title/title_buttons.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using browsertest::press;
using livetest::entryId;

namespace {

const QString kGroup = QStringLiteral("Sports");

QString tileKey(int page, int row, int column)
{
    return kGroup + QStringLiteral(":%1").arg(entryId(page, row, column));
}

} // namespace

class TestLiveGroupPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<browsertest::Window> m_w;
    QPointer<LiveTvByGroup> m_page;

    QWidget *focus() const { return m_w->window()->focusWidget(); }
    LiveTileStrip *strip(int row) const { return qobject_cast<LiveTileStrip *>(m_page->rowStrip(row)); }
    QList<int> offsets() const { return browsertest::offsetsAsked(m_w->server(), QStringLiteral("/api/v2/live/all")); }

    // The group page over the test's base page, its rows served, waited until row 0 holds the focus.
    void open(const QList<int> &rowsPerPage, QSize size = {1280, 720}, int columns = 4)
    {
        m_w = std::make_unique<browsertest::Window>();
        livetest::serveGroup(m_w->server(), rowsPerPage, columns);
        m_w->show(size);
        m_page = new LiveTvByGroup(m_w->stores(), kGroup, QStringLiteral("tv"));
        m_w->navigator()->push(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->row(0) && focus() == m_page->row(0), 15000);
    }

    void waitSettled() { QTRY_VERIFY_WITH_TIMEOUT(m_w->fx().allRequestsDone(), 15000); }

private Q_SLOTS:
    void cleanup()
    {
        m_page.clear();
        m_w.reset();
    }

    void freshPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

    void freshPage()
    {
        QFETCH(QSize, size);
        open({3}, size);
        QCOMPARE(m_page->objectName(), QStringLiteral("LiveTvByGroup"));
        QCOMPARE(m_page->header()->titleLabel()->text(), kGroup);
        QVERIFY(m_page->emptyLabel()->isHidden());
        QCOMPARE(m_page->controller().selectionKey(), tileKey(0, 0, 0));
        QCOMPARE(m_page->controller().rememberedKey(), tileKey(0, 0, 0));
        QCOMPARE(strip(0)->selectedColumn(), 0);
        QTRY_VERIFY(m_page->row(1));
        QVERIFY(m_page->rowTargetHeight(0) > m_page->rowTargetHeight(1));
        // The group's type and title go with the request.
        const RecordedRequest first = m_w->server().requests("GET", "/api/v2/live/all").first();
        QCOMPARE(first.queryValue("group"), kGroup);
        QCOMPARE(first.queryValue("type"), QStringLiteral("tv"));
        // Captions at 14, selected or not; a match is a match tile.
        for (int c = 0; c < strip(0)->count(); ++c)
            QCOMPARE(strip(0)->tile(c)->captionPixelSize(), 14);
        QCOMPARE(strip(0)->tile(2)->face(), LiveTileFace::Match);
        QCOMPARE(strip(0)->tile(0)->face(), LiveTileFace::Channel);
        QTest::qWait(300);
        Screenshot::save(m_w->window(), QStringLiteral("live_group_page_%1x%2").arg(size.width()).arg(size.height()));
    }

    void loadingLine()
    {
        m_w = std::make_unique<browsertest::Window>();
        livetest::serveGroup(m_w->server(), {2}, 4, {0}, 60000);
        m_w->show({900, 600});
        m_page = new LiveTvByGroup(m_w->stores(), kGroup, QString());
        m_w->navigator()->push(m_page);
        QTRY_VERIFY(m_page->isVisible());
        QVERIFY(m_page->emptyLabel()->isVisible());
        QCOMPARE(m_page->emptyLabel()->text(), QStringLiteral("Loading..."));
        // Nothing to browse yet: the back button holds the focus and is the one highlight.
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->header()->backButton()));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{m_page->header()->backButton()});
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->topPage()->objectName(), QStringLiteral("basePage"));
    }

    void keys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused"); // "row0", "row1", "back"
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("stripOffset"); // -1: not checked

        const QList<int> right4{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right};
        QTest::newRow("right on the last tile wraps and scrolls the strip to 0")
            << right4 << "row0" << tileKey(0, 0, 0) << 0;
        QTest::newRow("left at column 0 keeps the focus and restores the remembered tile")
            << QList<int>{Qt::Key_Left} << "row0" << tileKey(0, 0, 0) << 0;
        QTest::newRow("down moves to row 1 and its first tile")
            << QList<int>{Qt::Key_Right, Qt::Key_Down} << "row1" << tileKey(0, 1, 0) << -1;
        QTest::newRow("down on the last row keeps the focus")
            << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Down} << "row1" << tileKey(0, 1, 1) << -1;
        QTest::newRow("up on row 0 reaches the header") << QList<int>{Qt::Key_Up} << "back" << "backbtn" << -1;
        QTest::newRow("down from the header comes back to row 0")
            << QList<int>{Qt::Key_Up, Qt::Key_Down} << "row0" << tileKey(0, 0, 0) << -1;
    }

    void keys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QFETCH(QString, selection);
        QFETCH(int, stripOffset);

        open({2}, {900, 600}, 4);
        for (int key : keys)
            press(key);
        QWidget *expected = focused == QLatin1String("row0")   ? static_cast<QWidget *>(m_page->row(0))
                            : focused == QLatin1String("row1") ? static_cast<QWidget *>(m_page->row(1))
                                                               : m_page->header()->backButton();
        QTRY_COMPARE(focus(), expected);
        QTRY_COMPARE(m_page->controller().selectionKey(), selection);
        if (stripOffset >= 0)
            QTRY_COMPARE(m_page->row(0)->scrollBar()->value(), stripOffset);
    }

    void rightCentresTheStrip()
    {
        open({1}, {900, 600}, 8);
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Right);
        // Column 5: 5 * w/5 - w/2 + w/10 = 4.6 w / 5 ... clamped to the strip's end.
        const int expected = qBound(0, qRound(5 * 900 / 5.0 - 450 + 90), m_page->row(0)->maximumOffset());
        QTRY_COMPARE(m_page->row(0)->scrollBar()->value(), expected);
        QCOMPARE(strip(0)->selectedColumn(), 5);
    }

    void selectOpensTheChannelAndComesBack()
    {
        open({2});
        LiveTvProvider &live = m_w->stores().get<LiveTvProvider>();
        // A channel shown earlier: the opener clears it so the page starts on its spinner.
        livetest::serveDetail(m_w->server(), 77, QJsonObject{{"id", 77}, {"title", "Earlier"}});
        live.getLiveTvDetail(QStringLiteral("77"), QStringLiteral("tv"));
        QTRY_VERIFY_WITH_TIMEOUT(live.liveTvDetail().has_value(), 15000);

        press(Qt::Key_Right);
        press(Qt::Key_Return);
        auto *channel = qobject_cast<PlayerSelection *>(m_w->navigator()->topPage());
        QVERIFY(channel);
        QCOMPARE(channel->liveTvModel().id, std::optional<qint64>(entryId(0, 0, 1)));
        QVERIFY(!live.liveTvDetail().has_value());
        QVERIFY(m_w->stores().get<AppProvider>().tapEnter());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(channel->loadingBackButton()));

        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->topPage(), static_cast<QWidget *>(m_page.data()));
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(0)));
        QCOMPARE(m_page->controller().selectionKey(), tileKey(0, 0, 1));
        QCOMPARE(strip(0)->selectedColumn(), 1);
    }

    void clickOpensWithoutTouchingTheKeys()
    {
        open({2});
        press(Qt::Key_Right);
        QTest::mouseClick(strip(1)->tile(2), Qt::LeftButton, {}, strip(1)->tile(2)->rect().center());
        auto *channel = qobject_cast<PlayerSelection *>(m_w->navigator()->topPage());
        QVERIFY(channel);
        QCOMPARE(channel->liveTvModel().id, std::optional<qint64>(entryId(0, 1, 2)));
        // The click itself neither sets tap-enter nor remembers the tile.
        QVERIFY(!m_w->stores().get<AppProvider>().tapEnter());
        QVERIFY(m_page->controller().rememberedKey() != tileKey(0, 1, 2));
    }

    void paging_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("pagesAfterRow"); // next pages asked once row i has the focus (i = 1, 2, ...)

        QTest::newRow("4 rows: entering row 2 pages") << 4 << QList<int>{0, 1};
        QTest::newRow("5 rows: row 3 pages, row 2 does not") << 5 << QList<int>{0, 0, 1};
    }

    void paging()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, pagesAfterRow);
        // Page 1 is held back, so the rows stay those of page 0 while the focus moves.
        m_w = std::make_unique<browsertest::Window>();
        livetest::serveGroup(m_w->server(), {rows, rows}, 3, {1}, 60000);
        m_w->show({1280, 720});
        m_page = new LiveTvByGroup(m_w->stores(), kGroup, QStringLiteral("tv"));
        m_w->navigator()->push(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->row(0) && focus() == m_page->row(0), 15000);
        for (int i = 0; i < pagesAfterRow.size(); ++i) {
            press(Qt::Key_Down);
            QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(i + 1)));
            QList<int> expected{0};
            if (pagesAfterRow.at(i) > 0)
                expected << 1;
            QTRY_COMPARE(offsets(), expected);
        }
        // One page in flight: further moves ask nothing more.
        press(Qt::Key_Up);
        press(Qt::Key_Down);
        QTest::qWait(200);
        QCOMPARE(offsets(), (QList<int>{0, 1}));
    }

    void scrollingToTheEndPagesOnce()
    {
        m_w = std::make_unique<browsertest::Window>();
        livetest::serveGroup(m_w->server(), {8, 8}, 3, {1}, 3000);
        m_w->show({900, 600});
        m_page = new LiveTvByGroup(m_w->stores(), kGroup, QStringLiteral("tv"));
        m_w->navigator()->push(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->row(0) && focus() == m_page->row(0), 15000);
        QScrollBar *bar = m_page->listArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        QTest::qWait(100);
        QCOMPARE(offsets(), QList<int>{0});
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() - 10);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(offsets(), (QList<int>{0, 1}));
        QTest::qWait(200);
        QCOMPARE(offsets(), (QList<int>{0, 1}));
        // Page 1 comes after the rows of page 0; no further page exists.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->rowCount(), 16, 15000);
        QCOMPARE(strip(0)->tile(0)->entry().id, std::optional<qint64>(entryId(0, 0, 0)));
        bar->setValue(bar->maximum());
        QTest::qWait(200);
        QCOMPARE(offsets(), (QList<int>{0, 1}));
    }

    void channelDetailLeavesTheGroupPagingAlone()
    {
        // The group has a single page; the channel's answer says "next" true.
        open({4});
        waitSettled();
        livetest::serveDetail(m_w->server(), entryId(0, 0, 0),
                              QJsonObject{{"id", entryId(0, 0, 0)}, {"title", "Channel"}}, true);
        press(Qt::Key_Return);
        auto *channel = qobject_cast<PlayerSelection *>(m_w->navigator()->topPage());
        QVERIFY(channel);
        QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 15000);
        press(Qt::Key_Escape);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(0)));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(3)));
        QTest::qWait(200);
        QCOMPARE(offsets(), QList<int>{0});
    }

    // Every page is kept: the next one is added after the rows already shown, and the focus
    // and its one highlight stay on rows that exist.
    void pagesAreAppended()
    {
        open({3, 3}, {900, 600}, 4);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(2)));
        QTRY_COMPARE_WITH_TIMEOUT(m_page->rowCount(), 6, 15000);
        QCOMPARE(offsets(), (QList<int>{0, 1}));
        for (int r = 0; r < 3; ++r) {
            QTRY_VERIFY(strip(r));
            QCOMPARE(strip(r)->tile(0)->entry().id, std::optional<qint64>(entryId(0, r, 0)));
        }
        press(Qt::Key_Up);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(1)));
        QCOMPARE(m_page->controller().selectionKey(), tileKey(0, 1, 0));
        QCOMPARE(strip(1)->selectedColumn(), 0);
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{strip(1)});
        // Down past the first page reaches the rows of the second.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(4)));
        QTRY_VERIFY(strip(4));
        QCOMPARE(strip(4)->tile(0)->entry().id, std::optional<qint64>(entryId(1, 1, 0)));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{strip(4)});
        Screenshot::save(m_w->window(), QStringLiteral("live_group_page_appended"));
    }

    // One drawn highlight wherever the focus is: the first tile on a fresh page, the back
    // button alone once it has the focus (Up on it, the page's top control, keeps it there),
    // and row 0's first tile again on the first Down.
    void oneHighlight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    void oneHighlight()
    {
        QFETCH(QSize, size);
        open({3}, size);
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{strip(0)});
        press(Qt::Key_Right);
        press(Qt::Key_Up);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->header()->backButton()));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{m_page->header()->backButton()});
        QCOMPARE(strip(0)->selectedColumn(), -1);
        press(Qt::Key_Up);
        QCOMPARE(focus(), static_cast<QWidget *>(m_page->header()->backButton()));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{m_page->header()->backButton()});
        QCOMPARE(m_page->controller().selectionKey(), QStringLiteral("backbtn"));
        press(Qt::Key_Down);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(0)));
        QCOMPARE(m_page->controller().selectionKey(), tileKey(0, 0, 0));
        QCOMPARE(strip(0)->selectedColumn(), 0);
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{strip(0)});
    }

    // The list's "Loading..." ends: a failed first page and an empty group say so, the back
    // button keeps the focus, and a refresh that brings rows replaces the line.
    void loadingEnds_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("the request fails") << 500 << QStringLiteral("Could not load channels.");
        QTest::newRow("the group is empty") << 200 << QStringLiteral("No channels in this group.");
    }

    void loadingEnds()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        m_w = std::make_unique<browsertest::Window>();
        m_w->server().on("GET", QStringLiteral("/api/v2/live/all"),
                         ScriptedAnswer::json(R"({"data":[],"next":false})", status));
        m_w->show({900, 600});
        m_page = new LiveTvByGroup(m_w->stores(), kGroup, QStringLiteral("tv"));
        m_w->navigator()->push(m_page);
        QTRY_COMPARE_WITH_TIMEOUT(m_page->emptyLabel()->text(), line, 15000);
        QVERIFY(m_page->emptyLabel()->isVisible());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->header()->backButton()));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{m_page->header()->backButton()});
        Screenshot::save(m_w->window(), QStringLiteral("live_group_page_%1").arg(status == 200 ? "empty" : "failed"));

        livetest::serveGroup(m_w->server(), {2});
        m_page->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->row(0) && m_page->row(0)->isVisible(), 15000);
        QTRY_VERIFY(m_page->emptyLabel()->isHidden());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->row(0)));
        QCOMPARE(livetest::drawnFocused(m_page), QList<QWidget *>{strip(0)});
    }

    // At the smallest window a match's kick-off stays inside its tile's frame.
    void matchDateInsideTheTile_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    void matchDateInsideTheTile()
    {
        QFETCH(QSize, size);
        open({1}, size);
        for (int c = 0; c < strip(0)->count(); ++c) {
            LiveTile *tile = strip(0)->tile(c);
            if (tile->face() != LiveTileFace::Match)
                continue;
            const QRectF date = tile->matchDateRect();
            QVERIFY(!date.isEmpty());
            QVERIFY2(date.bottom() <= tile->faceRect().bottom() - 1,
                     qPrintable(QStringLiteral("%1 > %2").arg(date.bottom()).arg(tile->faceRect().bottom())));
        }
    }

    void backButtonTakesSelectAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void backButtonTakesSelectAndEnter()
    {
        QFETCH(int, key);
        open({2});
        press(Qt::Key_Up);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->header()->backButton()));
        QCOMPARE(m_page->controller().selectionKey(), QStringLiteral("backbtn"));
        QVERIFY(m_page->header()->isBackSelected());
        press(key);
        QTRY_COMPARE(m_w->navigator()->topPage()->objectName(), QStringLiteral("basePage"));
        QTRY_VERIFY(focus() == m_w->navigator()->topPage());
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // What a member sees at two window widths w, read from what the page paints: the background
    // 0xFF262730; the strip of 10 at the top; the header with the group's title centred beside
    // the back button, drawn in the accent with a grey chevron, 1.2 / 0.9 times as large while
    // selected; the current row w / 6 high and the others w / 6.9 x 0.87.
    void looks()
    {
        QFETCH(QSize, size);
        open({3}, size);
        const qreal w = size.width();
        QCOMPARE(m_page->windowWidth(), w);
        const QColor accent(0xFE, 0xF1, 0x02);

        const PaintRecord painted = PaintRecord::of(m_page);
        const bool filled = painted.filledArea(QColor(0x26, 0x27, 0x30)).contains(QRectF(1, 1, m_page->width() - 2, m_page->height() - 2));
        QVERIFY(filled);
        QWidget *top = m_page->header()->topFocusStop();
        QVERIFY(top && top->isVisible());
        QCOMPARE(top->height(), 10);
        QVERIFY(top->mapTo(m_page, QPoint(0, 0)).y() <= m_page->header()->backButton()->mapTo(m_page, QPoint(0, 0)).y());

        QTRY_VERIFY(m_page->row(1));
        QTRY_COMPARE(m_page->row(0)->height(), qRound(w / 6));
        QTRY_COMPARE(m_page->row(1)->height(), qRound(w / 6.9 * 0.87));

        const PaintedItem title = PaintRecord::of(m_page->header()).text(kGroup);
        QVERIFY(!title.text.isEmpty());
        const int backRight = m_page->header()->backButton()->geometry().right();
        QVERIFY2(qAbs(title.rect.center().x() - (backRight + m_page->header()->width()) / 2.0) <= 3,
                 qPrintable(QString::number(title.rect.center().x())));

        const auto [face, chevron] = backButtonLook(m_page->header());
        QCOMPARE(face.colour.rgba(), accent.rgba());
        const QColor grey = chevron.colour;
        QVERIFY2(qAbs(grey.red() - grey.blue()) < 16 && grey.red() > 64 && grey.red() < 192, qPrintable(grey.name()));
        m_page->header()->backButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->header()->backButton()->hasFocus());
        press(Qt::Key_Shift); // a key released on the button selects it
        QTRY_COMPARE(m_page->controller().selectionKey(), QStringLiteral("backbtn"));
        const auto [litFace, litChevron] = backButtonLook(m_page->header());
        QCOMPARE(litFace.colour.rgba(), accent.rgba());
        QVERIFY2(qAbs(litFace.rect.width() / face.rect.width() - 1.2 / 0.9) < 0.01, qPrintable(QString::number(litFace.rect.width())));
    }
};

TAVLION_TEST_MAIN(TestLiveGroupPage)
#include "tst_live_group_page.moc"
