#pragma once

// What the bookmark and watch-history page tests share: the catalogue browser's window (fake API,
// navigator, generated posters) with the dashboard on it, and pages of mixed movies and series as
// the bookmark and history endpoints answer them.

#include "../catalogue/browser_fixture.h"

#include "app/activation_keys.h"
#include "provider/app_provider.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/side_menu.h"
#include "screens/movie/movie_detail.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace historytest {

using browsertest::Window;

const QString kBookmarks = QStringLiteral("/api/v2/bookmark");
const QString kRecent = QStringLiteral("/api/v2/recent-lists");

// One entry: a title of the given type; "recent_id" is id + 5000 unless `noRecentId`.
struct Entry
{
    qint64 id = 0;
    QString type = QStringLiteral("movie"); // "" leaves it out
    bool noRecentId = false;
};
using Row = QList<Entry>;
using Page = QList<Row>;

// `rows` rows of `columns` entries from `firstId` on, series at every third place.
inline Page mixed(int rows, int columns, qint64 firstId = 1)
{
    Page page;
    for (int r = 0; r < rows; ++r) {
        Row row;
        for (int c = 0; c < columns; ++c) {
            Entry e;
            e.id = firstId + r * columns + c;
            e.type = c % 3 == 2 ? QStringLiteral("tv-show") : QStringLiteral("movie");
            row.append(e);
        }
        page.append(row);
    }
    return page;
}

inline QList<Page> pagesOf(int count, int rows, int columns, qint64 firstId = 1)
{
    QList<Page> out;
    for (int p = 0; p < count; ++p)
        out.append(mixed(rows, columns, firstId + p * rows * columns));
    return out;
}

inline QJsonObject entryJson(const Entry &e, const QString &origin)
{
    browsertest::Title t;
    t.id = e.id;
    t.poster = QStringLiteral("img");
    QJsonObject o = browsertest::titleJson(t, origin);
    o.remove(QStringLiteral("type"));
    if (!e.type.isEmpty())
        o.insert(QStringLiteral("type"), e.type);
    if (!e.noRecentId)
        o.insert(QStringLiteral("recent_id"), e.id + 5000);
    return o;
}

struct ServeOptions
{
    QList<int> held;  // pages kept back until the test releases them
    int delayMs = 0;  // for every page
};

// Serves `pages` at `path` by "offset" (and the posters).
inline void serve(Window &w, const QString &path, const QList<Page> &pages, ServeOptions options = {})
{
    const QString origin = w.server().origin();
    w.server().on("GET", path, [pages, origin, options](const RecordedRequest &r) {
        const int page = r.queryValue(QStringLiteral("offset")).toInt();
        QJsonArray data;
        if (page < pages.size()) {
            for (const Row &row : pages.at(page)) {
                QJsonArray items;
                for (const Entry &e : row)
                    items.append(entryJson(e, origin));
                data.append(items);
            }
        }
        ScriptedAnswer a = ScriptedAnswer::json(
            QJsonDocument(QJsonObject{{"data", data}, {"next", page + 1 < pages.size()}}).toJson(QJsonDocument::Compact));
        a.hold = options.held.contains(page);
        a.delayMs = options.delayMs;
        return a;
    });
    w.server().onPrefix("GET", QStringLiteral("/img/"), [](const RecordedRequest &r) {
        const int id = r.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        ScriptedAnswer a;
        a.body = testpictures::encoded(180, 260, QColor::fromHsv((id * 37) % 360, 160, 200));
        a.contentType = "image/png";
        return a;
    });
}

// A key held a little, as a keyboard sends it: what the page does "after the frame" happens
// before the release, which goes to whatever holds the focus by then.
inline void hold(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
    QTest::qWait(5);
    QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
}

inline QWidget *focused(const QWidget *anyInWindow)
{
    return anyInWindow && anyInWindow->window() ? anyInWindow->window()->focusWidget() : nullptr;
}

inline bool focusInside(const QWidget *w)
{
    QWidget *f = focused(w);
    return f && (f == w || w->isAncestorOf(f));
}

using browsertest::rowsShown;

inline QString key(int row, qint64 id)
{
    return PosterRowController::cardKey(row, MovieInfo{.id = id});
}

// The page pushed above the dashboard: its kind and the id it was opened with.
inline QPair<QString, QString> opened(Navigator *navigator)
{
    QWidget *top = navigator->topPage();
    if (auto *movie = qobject_cast<MovieDetail *>(top))
        return {top->objectName(), movie->movieId().value_or(QString())};
    return {top->objectName(), top->property("seriesId").toString()};
}

// The window with the dashboard pushed on it, its side menu holding the focus.
class DashboardWindow
{
public:
    explicit DashboardWindow(const QSize &size = QSize(900, 600))
    {
        // Select and Enter activate buttons as the application root has them do.
        qApp->installEventFilter(&m_activation);
        m_win = std::make_unique<Window>();
        m_win->show(size);
    }
    ~DashboardWindow()
    {
        m_win.reset();
        Navigator::setInstance(nullptr);
        qApp->removeEventFilter(&m_activation);
    }

    Window &w() { return *m_win; }
    AppProvider &app() { return m_win->stores().get<AppProvider>(); }
    Dashboard *dashboard() const { return m_dashboard; }
    Navigator *navigator() const { return m_win->navigator(); }

    void openDashboard()
    {
        m_dashboard = new Dashboard(m_win->stores());
        m_dashboard->setPremiumCheck([] { return true; });
        m_dashboard->setSubscriptionPopup([](QWidget *) {});
        m_win->navigator()->push(m_dashboard);
        QTRY_VERIFY(focused(m_dashboard) == m_dashboard->menu());
    }

    // Moves the menu onto `entry`, which shows its page (without handing the focus over).
    template <typename Page>
    Page *openEntry(int entry)
    {
        openDashboard();
        while (m_dashboard->selectedIndex() < entry)
            hold(Qt::Key_Down);
        return qobject_cast<Page *>(m_dashboard->page());
    }

    // The entry's page with `rows` rows, the first row holding the focus; null when it never
    // got there.
    template <typename Page>
    Page *openFocused(int entry, int rows)
    {
        auto *page = openEntry<Page>(entry);
        if (!page)
            return nullptr;
        hold(Qt::Key_Select);
        if (!QTest::qWaitFor([&] { return rowsShown(page, rows) && page->row(0)->hasFocus(); }, 10000))
            return nullptr;
        return page;
    }

    // Closes whatever stands above the dashboard.
    void backToDashboard()
    {
        for (int i = 0; i < 5 && m_win->navigator()->topPage() != m_dashboard; ++i) {
            m_win->navigator()->back();
            QTest::qWait(20);
        }
        QTRY_VERIFY(m_win->navigator()->topPage() == m_dashboard);
    }

private:
    ActivationKeyFilter m_activation;
    std::unique_ptr<Window> m_win;
    QPointer<Dashboard> m_dashboard;
};

} // namespace historytest
