/*
 * Gives the live TV dashboard tests a window with a hand-run wait queue, and opens the page either
 * pushed onto the navigator or as the dashboard's menu entry 4 reached by held Down keys.
 * `window()` must come first: it builds the Waits, then the LiveWindow. Both open paths serve the
 * groups, build the page and then call `loaded`, which runs the single start wait and waits for
 * the rows. `closeWindow` tears the window down before the Waits and clears the navigator
 * instance.
 */
#pragma once

// What the live TV dashboard's screen tests share: its window over the fake API, the two forms
// opened as the side menu and the home page open them, and the keys that reach a row.

#include "live_dash_fixture.h"
#include "screenshot.h"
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

namespace livedash {

class LiveDashboardFixture
{
protected:
    std::unique_ptr<Waits> m_waits;
    std::unique_ptr<LiveWindow> m_win;
    // QPointer, so these read null once the page is deleted, e.g. after Escape closes the pushed
    // form.
    QPointer<Dashboard> m_dashboard;
    QPointer<NewLiveTvDashboard> m_page;

    AppProvider &app() { return m_win->stores().get<AppProvider>(); }

    LiveWindow &window(const QSize &size = QSize(900, 600))
    {
        // The Waits constructor installs the refresh's wait hook, so it must exist before any page
        // queues a wait.
        m_waits = std::make_unique<Waits>();
        m_win = std::make_unique<LiveWindow>();
        m_win->show(size);
        return *m_win;
    }

    bool loaded(const Groups &groups)
    {
        // Exactly one pending wait, the start wait of kListStatWaitMs, is accepted; none or two
        // means the page misbehaved.
        if (m_waits->pending() != QList<int>{LiveDashRefresh::kListStatWaitMs})
            return false;
        if (!m_win->loadGroups(*m_waits))
            return false;
        // With empty groups this passes once the page shows 0 rows.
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
        // Premium always passes and the popup does nothing, so entering the page opens no dialog.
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
            // Empty groups leave no row 0 to focus, so the wait is skipped.
            if (!groups.isEmpty() && !QTest::qWaitFor([&] { return m_page->row(0)->hasFocus(); }, 5000))
                return nullptr;
        }
        return m_page;
    }

    void focusRowByKeys(int row)
    {
        // Moving the controller's row is not enough; the row widget itself must also hold the
        // focus before the loop stops.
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

    void closeWindow()
    {
        m_win.reset();
        m_waits.reset();
        Navigator::setInstance(nullptr);
    }
};

} // namespace livedash
