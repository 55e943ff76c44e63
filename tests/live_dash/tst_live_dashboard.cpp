// The live TV dashboard in its two forms: the side menu's "Live TV" page inside the dashboard,
// and the page the home page pushes. The fake API answers the live groups over HTTPS; keys are
// real key events; the dashboards' waits are run by hand.

#include "live_dash_fixture.h"
#include "screenshot.h"
#include "test_main.h"
#include "paint_record.h"

#include "provider/app_provider.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/side_menu.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/live_tv/player_selection.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace livedash;

namespace {

QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

} // namespace

class TestLiveDashboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<Waits> m_waits;
    std::unique_ptr<LiveWindow> m_win;
    QPointer<Dashboard> m_dashboard;
    QPointer<NewLiveTvDashboard> m_page;

    AppProvider &app() { return m_win->stores().get<AppProvider>(); }

    LiveWindow &window(const QSize &size = QSize(900, 600))
    {
        m_waits = std::make_unique<Waits>();
        m_win = std::make_unique<LiveWindow>();
        m_win->show(size);
        return *m_win;
    }

    bool loaded(const Groups &groups)
    {
        if (m_waits->pending() != QList<int>{LiveDashRefresh::kListStatWaitMs})
            return false;
        if (!m_win->loadGroups(*m_waits))
            return false;
        return QTest::qWaitFor([&] { return m_page->rowCount() == groups.size(); }, 5000);
    }

    // The pushed form, as the home page opens it.
    NewLiveTvDashboard *openPushed(const Groups &groups)
    {
        m_win->serveGroups(groups);
        m_page = new NewLiveTvDashboard(m_win->stores(), true);
        m_win->navigator()->push(m_page);
        return loaded(groups) ? m_page.data() : nullptr;
    }

    // The tab form: the dashboard's entry 4, its first row given the focus by Select on the menu.
    NewLiveTvDashboard *openTab(const Groups &groups, bool select = true)
    {
        m_win->serveGroups(groups);
        m_dashboard = new Dashboard(m_win->stores());
        m_dashboard->setPremiumCheck([] { return true; });
        m_dashboard->setSubscriptionPopup([](QWidget *) {});
        m_win->navigator()->push(m_dashboard);
        if (!QTest::qWaitFor([&] { return m_win->window()->focusWidget() == m_dashboard->menu(); }, 5000))
            return nullptr;
        while (m_dashboard->selectedIndex() < 4)
            hold(Qt::Key_Down);
        m_page = qobject_cast<NewLiveTvDashboard *>(m_dashboard->page());
        if (!m_page || !loaded(groups))
            return nullptr;
        if (select) {
            hold(Qt::Key_Select);
            if (!groups.isEmpty() && !QTest::qWaitFor([&] { return m_page->row(0)->hasFocus(); }, 5000))
                return nullptr;
        }
        return m_page;
    }

    void focusRowByKeys(int row)
    {
        while (m_page->controller().currentRow() < row || !m_page->row(row)->hasFocus()) {
            hold(Qt::Key_Down);
            QTest::qWait(1);
        }
    }

    void forms_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::newRow("tab") << false;
        QTest::newRow("pushed") << true;
    }

    NewLiveTvDashboard *openForm(bool pushed, const Groups &groups)
    {
        return pushed ? openPushed(groups) : openTab(groups);
    }

private Q_SLOTS:
    void cleanup()
    {
        m_win.reset();
        m_waits.reset();
        Navigator::setInstance(nullptr);
    }

    // An empty map shows "Loading..." and nothing can be pulled; the pushed form keeps its back
    // button (Escape closes it), the tab form leaves the focus on the menu.
    void emptyMapShowsLoading_data() { forms_data(); }
    void emptyMapShowsLoading()
    {
        QFETCH(bool, pushed);
        window();
        NewLiveTvDashboard *page = pushed ? openPushed({}) : openTab({}, false);
        QVERIFY(page);
        QCOMPARE(m_win->groupRequests(), 1);
        QVERIFY(page->loadingLabel()->isVisible());
        QCOMPARE(page->loadingLabel()->text(), QStringLiteral("Loading..."));
        QCOMPARE(page->rowCount(), 0);
        QVERIFY(!page->pullToRefresh()->isPullEnabled());
        QWidget *viewport = page->listArea()->viewport();
        for (int i = 0; i < 6; ++i) {
            QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QVERIFY(!page->pullToRefresh()->indicatorVisible());
        QVERIFY(m_waits->pending().isEmpty());
        QCOMPARE(page->header() != nullptr, pushed);
        if (pushed) {
            QTRY_VERIFY(page->header()->backButton()->hasFocus());
            hold(Qt::Key_Escape);
            QTRY_VERIFY(!m_page);
            QTRY_VERIFY(focusInside(m_win->navigator()->topPage()));
        } else {
            QTRY_VERIFY(m_dashboard->menu()->hasFocus());
        }
    }

    // Right on a row's last tile selects its first tile, rewinds the strip and remembers it.
    void rightOnLastTileWraps_data() { forms_data(); }
    void rightOnLastTileWraps()
    {
        QFETCH(bool, pushed);
        window();
        NewLiveTvDashboard *page = openForm(pushed, fiveGroups());
        QVERIFY(page);
        focusRowByKeys(4);
        QCOMPARE(page->selectionKey(), QStringLiteral("Docs:40"));
        for (int i = 0; i < 11; ++i)
            hold(Qt::Key_Right);
        QCOMPARE(page->selectionKey(), QStringLiteral("Docs:51"));
        QTRY_VERIFY(page->row(4)->targetOffset() > 0);
        hold(Qt::Key_Right);
        QCOMPARE(page->selectionKey(), QStringLiteral("Docs:40"));
        QCOMPARE(page->controller().rememberedKey(), QStringLiteral("Docs:40"));
        QCOMPARE(page->controller().currentColumn(), 0);
        QCOMPARE(page->row(4)->targetOffset(), 0);
        QTRY_COMPARE(page->row(4)->scrollBar()->value(), 0);
        QCOMPARE(page->strip(4)->selectedColumn(), 0);
        QCOMPARE(highlighted(page), 1);
        // Right onto a last entry without id and title gives its See More key.
        focusRowByKeys(4);
        for (int i = 0; i < 3; ++i)
            hold(Qt::Key_Up);
        QTRY_VERIFY(page->row(1)->hasFocus());
        for (int i = 0; i < 4; ++i)
            hold(Qt::Key_Right);
        QCOMPARE(page->selectionKey(), QStringLiteral("News_seemore"));
        QCOMPARE(page->strip(1)->selectedColumn(), 4);
    }

    // Enter or Select on a row's last tile opens the group, whatever the last entry is; a click
    // on a last channel opens the channel.
    void lastTileOpensTheGroup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("argument");
        QTest::newRow("channel, Enter") << 2 << int(Qt::Key_Return) << false << "LiveTvByGroup" << "Kids/kids";
        QTest::newRow("channel, keypad Enter") << 2 << int(Qt::Key_Enter) << false << "LiveTvByGroup" << "Kids/kids";
        QTest::newRow("channel, Select") << 2 << int(Qt::Key_Select) << false << "LiveTvByGroup" << "Kids/kids";
        QTest::newRow("See More entry, Select") << 1 << int(Qt::Key_Select) << false << "LiveTvByGroup" << "News/news";
        QTest::newRow("match, Enter") << 0 << int(Qt::Key_Return) << false << "LiveTvByGroup" << "Sports/sport";
        QTest::newRow("channel, click") << 2 << 0 << true << "PlayerSelection" << "22";
        QTest::newRow("See More entry, click") << 1 << 0 << true << "LiveTvByGroup" << "News/news";
    }
    void lastTileOpensTheGroup()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(bool, click);
        QFETCH(QString, opens);
        QFETCH(QString, argument);
        window();
        NewLiveTvDashboard *page = openPushed(fiveGroups());
        QVERIFY(page);
        focusRowByKeys(row);
        LiveTileStrip *strip = page->strip(row);
        const int last = strip->count() - 1;
        const QString title = argument.section('/', 0, 0);
        if (click) {
            LiveTile *tile = strip->tile(last);
            page->listArea()->ensureWidgetVisible(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            QVERIFY(!app().tapEnter());
        } else {
            for (int i = 0; i < last; ++i)
                hold(Qt::Key_Right);
            hold(key);
            QVERIFY(app().tapEnter());
            QCOMPARE(page->selectionKey(), title + "_seemore");
            QCOMPARE(page->controller().rememberedKey(), title + "_seemore");
        }
        QTRY_COMPARE(topName(*m_win), opens);
        QWidget *top = m_win->navigator()->topPage();
        if (opens == QLatin1String("LiveTvByGroup")) {
            QCOMPARE(top->property("groupTitle").toString(), title);
            QCOMPARE(top->property("groupType").toString(), argument.section('/', 1));
        } else {
            QCOMPARE(QString::number(*qobject_cast<PlayerSelection *>(top)->liveTvModel().id), argument);
        }
        QTRY_VERIFY(focusInside(top));
    }

    // The tab form: Left on row 3's first tile hands the focus to the menu with leftIndex 3 and
    // nothing highlighted; Right on the menu gives row 3 back its first tile.
    void tabHandsOverToTheMenu_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }
    void tabHandsOverToTheMenu()
    {
        QFETCH(QSize, size);
        window(size);
        NewLiveTvDashboard *page = openTab(fiveGroups());
        QVERIFY(page);
        QVERIFY(!page->header());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(page->selectionKey(), QStringLiteral("Sports:501"));
        QTest::qWait(300);
        Screenshot::save(m_win->window(), QStringLiteral("live_dashboard_tab_%1x%2").arg(size.width()).arg(size.height()));

        focusRowByKeys(3);
        hold(Qt::Key_Right);
        hold(Qt::Key_Left);
        QCOMPARE(page->selectionKey(), QStringLiteral("Music:30"));
        hold(Qt::Key_Left);
        QTRY_VERIFY(m_dashboard->menu()->hasFocus());
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
        QCOMPARE(app().leftIndex(), 3);
        QTRY_COMPARE(highlighted(page), 0);
        QCOMPARE(page->selectionKey(), QString());

        hold(Qt::Key_Right);
        QTRY_VERIFY(page->row(3)->hasFocus());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(page->selectionKey(), QStringLiteral("Music:30"));
        QCOMPARE(page->strip(3)->selectedColumn(), 0);
        QCOMPARE(highlighted(page), 1);
    }

    // The pushed form: its first tile starts selected; Left on a first tile keeps the focus and
    // shows the remembered tile.
    void pushedLeftStays()
    {
        window();
        NewLiveTvDashboard *page = openPushed(fiveGroups());
        QVERIFY(page);
        QVERIFY(page->header());
        QCOMPARE(page->header()->titleLabel()->text(), QStringLiteral("Live TV"));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("Sports:501"));
        QCOMPARE(page->strip(0)->selectedColumn(), 0);
        const int focusBefore = int(app().focusType());
        const int leftBefore = app().leftIndex();
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        hold(Qt::Key_Right);
        hold(Qt::Key_Left);
        QCOMPARE(page->selectionKey(), QStringLiteral("News:10"));
        hold(Qt::Key_Left);
        QVERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("News:10"));
        QCOMPARE(page->strip(1)->selectedColumn(), 0);
        // Nothing was handed to the side menu under the page.
        QCOMPARE(int(app().focusType()), focusBefore);
        QCOMPARE(app().leftIndex(), leftBefore);
        // Up from the first row reaches the back button.
        hold(Qt::Key_Up);
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        QVERIFY(page->header()->isBackSelected());
    }

    // Down on the last row keeps the focus and the highlight (a See More entry its See More
    // key); Up leaves it.
    void downOnTheLastRow_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("key");
        QTest::newRow("a channel") << 2 << "Last:102";
        QTest::newRow("the See More entry") << 3 << "Last_seemore";
    }
    void downOnTheLastRow()
    {
        QFETCH(int, rights);
        QFETCH(QString, key);
        window();
        QJsonArray last = channels(100, 3);
        last.append(marker());
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("First"), group("news", channels(1, 3))},
                                               {QStringLiteral("Last"), group("news", last)}});
        QVERIFY(page);
        focusRowByKeys(1);
        for (int i = 0; i < rights; ++i)
            hold(Qt::Key_Right);
        hold(Qt::Key_Down);
        QVERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->selectionKey(), key);
        QCOMPARE(page->controller().rememberedKey(), key);
        QCOMPARE(page->strip(1)->selectedColumn(), rights);
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("First:1"));
    }

    // The tile that opened a channel is highlighted again when the channel page closes.
    void returnFromAChannel_data() { forms_data(); }
    void returnFromAChannel()
    {
        QFETCH(bool, pushed);
        window();
        NewLiveTvDashboard *page = openForm(pushed, fiveGroups());
        QVERIFY(page);
        focusRowByKeys(2);
        hold(Qt::Key_Right);
        hold(Qt::Key_Return);
        QTRY_COMPARE(topName(*m_win), QStringLiteral("PlayerSelection"));
        QCOMPARE(*qobject_cast<PlayerSelection *>(m_win->navigator()->topPage())->liveTvModel().id, 21);
        QTRY_VERIFY(focusInside(m_win->navigator()->topPage()));
        hold(Qt::Key_Escape);
        QTRY_VERIFY(page->row(2)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("Kids:21"));
        QCOMPARE(page->strip(2)->selectedColumn(), 1);
        QCOMPARE(highlighted(page), 1);
    }

    // A key the page does not handle leaves the row's selection key bare; the row that holds
    // the focus still shows the tile the keys act on.
    void unhandledKeyKeepsTheFocusedTile()
    {
        window();
        NewLiveTvDashboard *page = openPushed(fiveGroups());
        QVERIFY(page);
        focusRowByKeys(1);
        hold(Qt::Key_Right);
        hold(Qt::Key_A);
        QVERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("News"));
        QCOMPARE(highlighted(page), 1);
        QCOMPARE(page->strip(1)->selectedColumn(), 1);
        hold(Qt::Key_Right);
        QCOMPARE(page->selectionKey(), QStringLiteral("News:12"));
        QCOMPARE(highlighted(page), 1);
    }

    // The vertical follow-scroll: down +120 (at most to the end), up -140 (at least to the top),
    // row 0 to the top.
    void followScroll_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("start"); // offset before the move; -1: the largest less 50
        QTest::addColumn<QString>("rule");
        QTest::newRow("3 to 4") << 3 << 4 << 100 << "+120";
        QTest::newRow("3 to 4 capped") << 3 << 4 << -1 << "+120";
        QTest::newRow("4 to 3") << 4 << 3 << 300 << "-140";
        QTest::newRow("4 to 3 floored") << 4 << 3 << 100 << "-140";
        QTest::newRow("1 to 0") << 1 << 0 << 200 << "top";
    }
    void followScroll()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, start);
        QFETCH(QString, rule);
        window();
        NewLiveTvDashboard *page = openPushed(manyGroups(9));
        QVERIFY(page);
        focusRowByKeys(from);
        QTest::qWait(400); // the moves so far are over
        QScrollBar *bar = page->listArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 200);
        const int o = start < 0 ? bar->maximum() - 50 : start;
        bar->setValue(o);
        QCOMPARE(page->controller().previousRow(), from);
        hold(to > from ? Qt::Key_Down : Qt::Key_Up);
        QTRY_VERIFY(page->row(to)->hasFocus());
        const int expected = rule == "+120" ? qMin(o + 120, bar->maximum())
                             : rule == "-140" ? qMax(o - 140, 0)
                                              : 0;
        QCOMPARE(page->scrollTarget(), expected);
        QTRY_VERIFY(focusInside(page->row(to)));
    }

    // Centre-scroll: the strip goes to column x w/5 - w/2 + w/10, within its ends.
    void centreScroll_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("column");
        for (const QSize &s : {QSize(900, 600), QSize(1600, 900)}) {
            for (int c : {1, 3, 6, 11})
                QTest::addRow("%d wide, column %d", s.width(), c) << s << c;
        }
    }
    void centreScroll()
    {
        QFETCH(QSize, size);
        QFETCH(int, column);
        window(size);
        NewLiveTvDashboard *page = openPushed(fiveGroups());
        QVERIFY(page);
        focusRowByKeys(4);
        for (int i = 0; i < column; ++i)
            hold(Qt::Key_Right);
        HomeSection *row = page->row(4);
        const qreal w = size.width();
        const int expected = qBound(0, qRound(column * w / 5 - w / 2 + w / 10), row->maximumOffset());
        QCOMPARE(NewLiveTvDashboard::centreOffset(w, column, row->maximumOffset()), expected);
        QCOMPARE(row->targetOffset(), expected);
        QTRY_COMPARE(row->scrollBar()->value(), expected);
        if (column == 3) {
            QTest::qWait(300);
            Screenshot::save(m_win->window(), QStringLiteral("live_dashboard_pushed_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // A pull shows the indicator; the groups are asked 2 seconds later and again a second after.
    void pullRefreshes_data() { forms_data(); }
    void pullRefreshes()
    {
        QFETCH(bool, pushed);
        window();
        NewLiveTvDashboard *page = openForm(pushed, fiveGroups());
        QVERIFY(page);
        QCOMPARE(m_win->groupRequests(), 1);
        QVERIFY(page->pullToRefresh()->isPullEnabled());
        QWidget *viewport = page->listArea()->viewport();
        for (int i = 0; i < 4 && !page->pullToRefresh()->isRefreshing(); ++i) {
            QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QVERIFY(page->pullToRefresh()->indicatorVisible());
        QCOMPARE(m_waits->pending(), QList<int>{LiveDashRefresh::kRefreshWaitMs});
        QCOMPARE(m_win->groupRequests(), 1);
        QCOMPARE(m_waits->runAll(), QList<int>{LiveDashRefresh::kRefreshWaitMs});
        QTRY_COMPARE(m_win->groupRequests(), 2);
        QVERIFY(!page->pullToRefresh()->indicatorVisible());
        QCOMPARE(m_waits->runAll(), QList<int>{LiveDashRefresh::kListStatWaitMs});
        QTRY_COMPARE(m_win->groupRequests(), 3);
        QVERIFY(m_waits->pending().isEmpty());
        QTRY_VERIFY(m_win->fx().allRequestsDone());
        QCOMPARE(page->rowCount(), 5);
    }

    // A group without "data" is an empty group, one without "type" has the type "": its title
    // and pill show, keys on it select and open nothing, the pill opens it.
    void groupsWithoutDataOrType()
    {
        window();
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("Bare"), QJsonObject{}},
                                               {QStringLiteral("Untyped"), QJsonObject{{"data", channels(1, 2)}}},
                                               {QStringLiteral("Empty"), group("news", {})}});
        QVERIFY(page);
        QCOMPARE(page->strip(0)->count(), 0);
        QCOMPARE(page->strip(2)->count(), 0);
        // The empty first row takes the focus and has nothing to select.
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->selectionKey(), QString());
        for (int k : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Left})
            hold(k);
        QCOMPARE(topName(*m_win), QStringLiteral("NewLiveTvDashboard"));
        QVERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->strip(0)->selectedColumn(), -1);
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("Untyped:1"));
        focusRowByKeys(2);
        for (int k : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Down})
            hold(k);
        QCOMPARE(topName(*m_win), QStringLiteral("NewLiveTvDashboard"));
        QVERIFY(page->row(2)->hasFocus());

        QLabel *pill = page->pill(1);
        page->listArea()->ensureWidgetVisible(pill);
        QTest::mouseMove(pill, pill->rect().center());
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("Untypedss"));
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QTRY_COMPARE(topName(*m_win), QStringLiteral("LiveTvByGroup"));
        QCOMPARE(m_win->navigator()->topPage()->property("groupType").toString(), QString());
    }

    // Tile keys separate the group title from the id: "A1" with 23 and "A" with 123 never
    // share a highlight.
    void keysKeepGroupsApart()
    {
        window();
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("A"), group("news", {channel(123)})},
                                               {QStringLiteral("A1"), group("news", {channel(23)})}});
        QVERIFY(page);
        QCOMPARE(page->strip(0)->keys(), QStringList{"A:123"});
        QCOMPARE(page->strip(1)->keys(), QStringList{"A1:23"});
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(highlighted(page), 1);
        hold(Qt::Key_Down);
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("A1:23"));
        QCOMPARE(highlighted(page), 1);
        QCOMPARE(page->strip(0)->selectedColumn(), -1);
    }

    // The focus-change console line names the first entry by its id alone: entries carry
    // encrypted addresses and clear keys.
    void consoleLineWritesOnlyTheId()
    {
        window();
        QJsonObject secret = channel(7);
        secret.insert("streaming_links", QJsonArray{QJsonObject{{"id", 1}, {"url", "ENCRYPTED-ADDRESS"},
                                                                {"drm_key", "CLEAR-KEY-SECRET"}, {"type", "drm"}}});
        captured.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tavlion.info=true"));
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("Secure"), group("news", {secret, channel(8)})},
                                               {QStringLiteral("Other"), group("news", {channel(9)})}});
        bool opened = page != nullptr;
        if (opened) {
            hold(Qt::Key_Down);
            hold(Qt::Key_Up);
            opened = QTest::qWaitFor([&] { return page->row(0)->hasFocus(); }, 5000);
        }
        qInstallMessageHandler(previous);
        QVERIFY(opened);
        QVERIFY(captured.contains(QStringLiteral("#oxoo 7")));
        for (const QString &line : std::as_const(captured)) {
            QVERIFY2(!line.contains("ENCRYPTED-ADDRESS") && !line.contains("CLEAR-KEY-SECRET"), qPrintable(line));
        }
    }

    // A refresh that shrinks the groups: the focus in a row that went moves to the last row left,
    // keys keep working, and nothing reads past the new groups.
    void shorterReply()
    {
        window();
        NewLiveTvDashboard *page = openTab(fiveGroups());
        QVERIFY(page);
        focusRowByKeys(4);
        hold(Qt::Key_Right);
        m_win->serveGroups({{QStringLiteral("News"), group("news", channels(70, 2))}});
        m_win->live().getLiveTvDashApi();
        QTRY_COMPARE(page->rowCount(), 1);
        QTRY_VERIFY(page->row(0)->hasFocus());
        for (int k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up})
            hold(k);
        QVERIFY(page->row(0)->hasFocus());
        // Up on the only row in the tab form goes nowhere and leaves no highlight.
        QCOMPARE(page->selectionKey(), QStringLiteral("News"));
        hold(Qt::Key_Return);
        QTRY_COMPARE(topName(*m_win), QStringLiteral("PlayerSelection"));
        hold(Qt::Key_Escape);
        QTRY_VERIFY(page->row(0)->hasFocus());

        m_win->serveGroups({});
        m_win->live().getLiveTvDashApi();
        QTRY_COMPARE(page->rowCount(), 0);
        QVERIFY(page->loadingLabel()->isVisible());
        QTRY_VERIFY(focusInside(m_dashboard));
    }

    void looks_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("tab %dx%d", size.width(), size.height()) << false << size;
            QTest::addRow("pushed %dx%d", size.width(), size.height()) << true << size;
        }
    }

    // What a member sees at two window widths w, read from what the page paints: the background
    // 0xFF262730; the current row's strip w / 6 high and the others w / 6.9 x 0.87; each row's
    // title at size 16 in white and its "See More >" pill at size 16, white on 0xFF262730, black
    // on the accent while the pointer selects it; the pushed form's header with "Live TV" centred
    // beside the back button, drawn in the accent with a grey chevron, 1.2 / 0.9 times as large
    // while it is selected; no header in the tab form.
    void looks()
    {
        QFETCH(bool, pushed);
        QFETCH(QSize, size);
        window(size);
        NewLiveTvDashboard *page = openForm(pushed, fiveGroups());
        QVERIFY(page);
        if (pushed)
            QTRY_VERIFY(page->row(0)->hasFocus());
        const qreal w = size.width();
        QCOMPARE(page->windowWidth(), w);
        const QColor accent(0xFE, 0xF1, 0x02);
        const QColor background(0x26, 0x27, 0x30);

        const PaintRecord painted = PaintRecord::of(page);
        const bool filled = painted.filledArea(background).contains(QRectF(1, 1, page->width() - 2, page->height() - 2));
        QVERIFY(filled);

        const int current = qRound(w / 6);
        const int other = qRound(w / 6.9 * 0.87);
        QTRY_COMPARE(page->row(0)->height(), current);
        QTRY_COMPARE(page->row(1)->height(), other);

        const QStringList titles{"Sports", "News", "Kids", "Music", "Docs"};
        for (int i = 0; i < 2; ++i) {
            auto *title = page->row(i)->parentWidget()->findChild<QLabel *>(QStringLiteral("rowTitle"));
            QVERIFY(title);
            const PaintedItem text = PaintRecord::of(title).text(titles.at(i));
            QVERIFY(!text.text.isEmpty());
            QCOMPARE(text.font.pixelSize(), 16);
            QCOMPARE(text.colour.rgba(), QColor(Qt::white).rgba());
            const PaintRecord pill = PaintRecord::of(page->pill(i));
            const PaintedItem label = pill.text(QStringLiteral("See More >"));
            QCOMPARE(label.font.pixelSize(), 16);
            QCOMPARE(label.colour.rgba(), QColor(Qt::white).rgba());
            QVERIFY(!pill.filled(background).isEmpty());
        }
        QTest::mouseMove(page->pill(0), page->pill(0)->rect().center());
        QTRY_COMPARE(page->selectionKey(), NewLiveTvDashboard::pillKey(QStringLiteral("Sports")));
        QTest::mouseMove(page->pill(1), page->pill(1)->rect().center());
        QTRY_COMPARE(page->selectionKey(), NewLiveTvDashboard::pillKey(QStringLiteral("News")));
        const PaintRecord lit = PaintRecord::of(page->pill(1));
        QCOMPARE(lit.text(QStringLiteral("See More >")).colour.rgba(), QColor(Qt::black).rgba());
        QVERIFY(!lit.filled(accent).isEmpty());

        QCOMPARE(page->header() != nullptr, pushed);
        if (!pushed)
            return;
        const auto back = [page] {
            const PaintRecord r = PaintRecord::of(page->header()->backButton());
            const QList<PaintedItem> faces = r.ofKind(PaintedItem::Shape);
            const QList<PaintedItem> glyphs = r.ofKind(PaintedItem::Text);
            return qMakePair(faces.value(0), glyphs.value(0));
        };
        const auto [face, chevron] = back();
        QCOMPARE(face.colour.rgba(), accent.rgba());
        const QColor grey = chevron.colour;
        QVERIFY2(qAbs(grey.red() - grey.blue()) < 16 && grey.red() > 64 && grey.red() < 192, qPrintable(grey.name()));
        const PaintRecord header = PaintRecord::of(page->header());
        const PaintedItem title = header.text(QStringLiteral("Live TV"));
        QVERIFY(!title.text.isEmpty());
        const int backRight = page->header()->backButton()->geometry().right();
        QVERIFY2(qAbs(title.rect.center().x() - (backRight + page->header()->width()) / 2.0) <= 3,
                 qPrintable(QString::number(title.rect.center().x())));
        page->header()->backButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        hold(Qt::Key_Shift); // a key released on the button selects it
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        const auto [litFace, litChevron] = back();
        QCOMPARE(litFace.colour.rgba(), accent.rgba());
        QVERIFY2(qAbs(litFace.rect.width() / face.rect.width() - 1.2 / 0.9) < 0.01, qPrintable(QString::number(litFace.rect.width())));
        QCOMPARE(litFace.rect.center(), face.rect.center());
    }
};

TAVLION_TEST_MAIN(TestLiveDashboard)
#include "tst_live_dashboard.moc"
