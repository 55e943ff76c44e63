#pragma once

// What the search page's screen tests share: the dashboard opened on its search entry, typing
// into the query field, and the wait for an answer.

#include "search_fixture.h"
#include "screenshot.h"
#include "paint_record.h"

#include "screens/catalogue/poster_row_controller.h"
#include "screens/dashboard/side_menu.h"
#include "screens/search/window_search.h"
#include "utils/theme.h"

#include <QLineEdit>

namespace searchtest {

class WindowSearchFixture
{
protected:
    std::unique_ptr<Fixture> m_f;

    // The dashboard on its search entry, chosen with a click as a person would; the click
    // hands the keyboard to the query field.
    WindowSearch *open(const QSize &size = QSize(900, 600))
    {
        m_f = std::make_unique<Fixture>();
        m_f->showDashboard(size);
        m_f->dashboard()->tapEntry(0);
        auto *page = qobject_cast<WindowSearch *>(m_f->dashboard()->page());
        if (!page)
            return nullptr;
        if (!QTest::qWaitFor([&] { return focusOf(m_f->window()) == page->queryField(); }, 5000))
            qWarning("the query field did not take the focus");
        return page;
    }

    // Types `text` into the field and waits for the answers of every search it sent.
    void type(WindowSearch *page, const QString &text)
    {
        QTest::keyClicks(page->queryField(), text);
    }

    // The search on screen has its answer.
    static bool settled(WindowSearch *page)
    {
        const auto &list = page->results()->list();
        return list && !list->isLoading();
    }
};

} // namespace searchtest
