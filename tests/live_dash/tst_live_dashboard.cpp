// The live TV dashboard in its two forms: the side menu's "Live TV" page inside the dashboard,
// and the page the home page pushes. The fake API answers the live groups over HTTPS; keys are
// real key events; the dashboards' waits are run by hand. How it reads odd answers and what it
// looks like is tst_live_dashboard_answers.cpp.

#include "live_dashboard_page_fixture.h"
#include "test_main.h"

using namespace livedash;

class TestLiveDashboard : public QObject, protected LiveDashboardFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { closeWindow(); }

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

    // A match tile's badges ("LIVE" at one end, "Free to watch" at the other) never cover its
    // league, at rest or selected, on a wide and a narrow window, with a short and a long league
    // name; the column below them still ends inside the face, logos and all.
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
        for (qint64 id : {601, 602, 603}) {
            QJsonObject m = match(id);
            m.insert("league_title", league);
            m.insert("freeable_text", "Free to watch");
            matches.append(m);
        }
        NewLiveTvDashboard *page = openTab({{QStringLiteral("Sports"), group("sport", matches)}});
        QVERIFY(page);
        QTRY_VERIFY(page->row(0)->hasFocus());
        LiveTileStrip *strip = page->strip(0);
        QCOMPARE(strip->selectedColumn(), 0);
        for (int column = 0; column < 3; ++column) {
            LiveTile *tile = strip->tile(column);
            QVERIFY(tile);
            QCOMPARE(tile->face(), LiveTileFace::Match);
            QCOMPARE(tile->isSelected(), column == 0);
            const QRectF leagueLine = tile->leagueRect();
            const QRectF banner = tile->bannerBadgeRect();
            const QRectF freeable = tile->freeableBadgeRect();
            QVERIFY(!banner.isEmpty() && !freeable.isEmpty());
            const QString where = QStringLiteral("tile %1: league %2,%3 %4x%5, badges down to %6")
                                      .arg(column)
                                      .arg(leagueLine.x())
                                      .arg(leagueLine.y())
                                      .arg(leagueLine.width())
                                      .arg(leagueLine.height())
                                      .arg(qMax(banner.bottom(), freeable.bottom()));
            QVERIFY2(!leagueLine.intersects(banner), qPrintable(where));
            QVERIFY2(!leagueLine.intersects(freeable), qPrintable(where));
            QVERIFY2(tile->matchDateRect().bottom() <= tile->faceRect().bottom(), qPrintable(where));
            QVERIFY(leagueLine.top() >= tile->faceRect().top());
        }
        Screenshot::save(m_win->window(), QStringLiteral("live_dashboard_match_badges_%1").arg(width));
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
};

TAVLION_TEST_MAIN(TestLiveDashboard)
#include "tst_live_dashboard.moc"
