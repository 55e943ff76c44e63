#pragma once

// What the poster-row browser's screen tests share: the window over the fake API, the listing's
// paths, and the waits for rows shown and laid out.

#include "browser_fixture.h"
#include "screenshot.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_widgets.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QDeadlineTimer>
#include <QKeySequence>
#include <QScreen>
#include <QScrollArea>
#include <QtMath>
#include <QScrollBar>

namespace browserscreen {

using namespace browsertest;

inline const QString kMovies = QStringLiteral("/api/v2/movies");

inline QString tagPath(const QString &tag)
{
    return QStringLiteral("/api/v2/tags/movies/") + tag;
}

inline PosterRowBrowserOptions pushedOptions(const QString &title = QStringLiteral("Drama"))
{
    return PosterRowBrowserOptions::pushed(title, PosterCardKind::Movie, TitleOpener::Movie);
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}


class BrowserScreenFixture
{
protected:
    std::unique_ptr<Window> m_win;

    AppProvider &app() { return m_win->stores().get<AppProvider>(); }

    Window &window(const QSize &size = QSize(1000, 700))
    {
        m_win = std::make_unique<Window>();
        m_win->show(size);
        return *m_win;
    }

    static bool rowsShown(PosterRowBrowser *page, int rows)
    {
        return page->rowCount() >= rows && page->row(0) && page->row(0)->isVisible();
    }

    // The list has taken in its rows (their heights eased, its scroll range, and with it its
    // scroll bar and the rows' width, fit its content) and row `index` can scroll its strip to
    // the strip's last card.
    static bool stripLaidOut(PosterRowBrowser *page, int index)
    {
        HomeSection *row = page->row(index);
        PosterStrip *strip = page->strip(index);
        if (!row || !strip || strip->count() == 0)
            return false;
        // The rows' heights have eased to where they go: the current row grows as it takes
        // the highlight, and the list may need its scroll bar only then.
        for (int i = 0; i < page->rowCount(); ++i) {
            if (page->row(i) && page->row(i)->height() != page->rowTargetHeight(i))
                return false;
        }
        QScrollArea *list = page->listArea();
        const QWidget *content = list->widget();
        const QWidget *viewport = list->viewport();
        if (list->verticalScrollBar()->maximum() != qMax(0, content->height() - viewport->height())
            || row->geometry().right() + 1 != viewport->width())
            return false;
        const qreal end = strip->cardBox(strip->count() - 1).right();
        return end <= row->width() || row->maximumOffset() >= qFloor(end) - row->width();
    }
};

} // namespace browserscreen
