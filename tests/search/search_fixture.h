#pragma once

// What the search page tests share: the fake API over TLS answering the keyword search from a
// table the test sets (and logging every request), fresh stores, and a shown window with the
// navigator, the application's activation keys and, for the desktop page, the dashboard.

#include "../catalogue/poster_row_host.h"
#include "../stores/stores_fixture.h"

#include "app/activation_keys.h"
#include "provider/app_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_row_controller.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/home/home_common.h"
#include "screens/home/home_widgets.h"
#include "utils/theme.h"

#include <QApplication>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace searchtest {

inline const QString kSearchPath = QStringLiteral("/api/v2/search-desktop/");

// One title of an answer.
struct Title
{
    qint64 id = 0;
    QString type = QStringLiteral("movie"); // "" leaves "type" out
};

// Rows of `columns` titles, ids from `firstId` on.
inline QList<QList<Title>> grid(int rows, int columns, qint64 firstId)
{
    QList<QList<Title>> out;
    for (int r = 0; r < rows; ++r) {
        QList<Title> row;
        for (int c = 0; c < columns; ++c)
            row.append(Title{firstId + r * columns + c});
        out.append(row);
    }
    return out;
}

inline QJsonObject titleJson(const Title &t)
{
    QJsonObject o{{"id", t.id}, {"title", QStringLiteral("Title %1").arg(t.id)}, {"year", "2021"},
                  {"rating", "7.1"}, {"resolution", "HD"}, {"is_adult", 0}};
    if (!t.type.isEmpty())
        o.insert("type", t.type);
    return o;
}

inline QByteArray answerBody(const QList<QList<Title>> &rows, bool next)
{
    QJsonArray data;
    for (const QList<Title> &row : rows) {
        QJsonArray items;
        for (const Title &t : row)
            items.append(titleJson(t));
        data.append(items);
    }
    return QJsonDocument(QJsonObject{{"data", data}, {"next", next}}).toJson(QJsonDocument::Compact);
}

// A key as a keyboard sends it, to whatever holds the focus: a person holds it longer than a
// frame, so what happens "after the frame" happens before the release.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
    QTest::qWait(5);
    QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
}

inline QWidget *focusOf(QWidget *window)
{
    return window ? window->focusWidget() : nullptr;
}

// Strips with a highlighted card.
inline int highlighted(PosterRowBrowser *page)
{
    int n = 0;
    for (PosterStrip *s : page->findChildren<PosterStrip *>()) {
        if (s->isVisible() && s->selectedColumn() >= 0)
            ++n;
    }
    return n;
}

// The search page's results show exactly `rows` rows.
template <typename SearchPage>
bool rowsShown(SearchPage *page, int rows)
{
    PosterRowBrowser *r = page->results();
    return r->rowCount() == rows && r->row(0) && r->row(0)->isVisible();
}

// Requests arrive over several connections: the server logs them in arrival order, not in the
// order they were sent.
inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The window sizes of the screenshots, as the rows of a case.
inline void screenSizeRows()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("900x600") << QSize(900, 600);
    QTest::newRow("1600x900") << QSize(1600, 900);
}

inline QList<qint64> shownIds(PosterRowBrowser *page)
{
    QList<qint64> ids;
    for (const auto &row : page->controller().rows()) {
        for (const MovieInfo &item : row)
            ids << item.id.value_or(-1);
    }
    return ids;
}

class Fixture
{
public:
    // Pages of rows for a keyword; keywords missing here answer one page of two rows of seven.
    using Pages = QList<QList<QList<Title>>>;

    Fixture()
    {
        m_fx.reset();
        FakeApiServer &server = m_fx.server();
        server.on("GET", kSearchPath, [this](const RecordedRequest &r) {
            const QString keyword = r.queryValue(QStringLiteral("keyword"));
            const int offset = r.queryValue(QStringLiteral("offset")).toInt();
            const Pages pages = m_pages.contains(keyword) ? m_pages.value(keyword) : Pages{grid(2, 7, 1000)};
            ScriptedAnswer a = ScriptedAnswer::json(
                answerBody(offset < pages.size() ? pages.at(offset) : QList<QList<Title>>{}, offset + 1 < pages.size()));
            a.hold = m_held.contains(keyword);
            return a;
        });
        // What the dashboard loads as it opens: a member with premium days, so no notice opens.
        server.on("GET", QStringLiteral("/api/profile"),
                  ScriptedAnswer::json(R"({"data":{"id":7,"name":"Ann","premium_life":30}})"));
        server.on("GET", QStringLiteral("/api/subscription/info"),
                  ScriptedAnswer::json(R"({"data":{"message":"Premium","landing_url":""}})"));
        // The title pages opened from here load for as long as the test runs.
        ScriptedAnswer never;
        never.withhold = true;
        server.onPrefix("GET", QStringLiteral("/api/"), [never](const RecordedRequest &) { return never; });
        HomeCommon::setClearMovieDetail([this] { ++clearedDetails; });
    }

    ~Fixture()
    {
        qApp->removeEventFilter(&m_activation);
        m_window.reset();
        Navigator::setInstance(nullptr);
        HomeCommon::setClearMovieDetail({});
    }

    FakeApiServer &server() { return m_fx.server(); }
    AppStores &stores() { return m_fx.stores(); }
    AppProvider &app() { return stores().get<AppProvider>(); }
    Navigator *navigator() const { return m_navigator; }
    QWidget *window() const { return m_window.get(); }
    Dashboard *dashboard() const { return m_dashboard; }

    void setPages(const QString &keyword, const Pages &pages) { m_pages.insert(keyword, pages); }
    // Answers for `keyword` wait until released.
    void hold(const QString &keyword) { m_held.insert(keyword); }
    int release(const QString &keyword)
    {
        m_held.remove(keyword);
        return server().releaseHeld([keyword](const RecordedRequest &r) {
            return r.queryValue(QStringLiteral("keyword")) == keyword;
        });
    }

    // Every keyword search sent, in order.
    QList<RecordedRequest> searches() const { return m_fx.server().requests("GET", kSearchPath); }
    QStringList keywords() const
    {
        QStringList out;
        for (const RecordedRequest &r : searches())
            out << r.queryValue(QStringLiteral("keyword"));
        return out;
    }
    QList<int> offsets() const
    {
        QList<int> out;
        for (const RecordedRequest &r : searches())
            out << r.queryValue(QStringLiteral("offset")).toInt();
        return out;
    }

    void show(const QSize &size)
    {
        const ThemeData &theme = Themes::current();
        m_window = std::make_unique<QWidget>();
        m_window->setPalette(theme.palette);
        m_window->setFont(theme.defaultFont());
        m_window->resize(size);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new Navigator(stores(), m_window.get());
        m_navigator->setRoutes(appRoutes());
        layout->addWidget(m_navigator);
        Navigator::setInstance(m_navigator);
        qApp->installEventFilter(&m_activation);
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The pointer rests outside the window, away from any card it could select.
        QTest::mouseMove(m_window.get(), QPoint(-10, -10));
    }

    // The dashboard after sign-in, its search entry built by the application, every other entry
    // a plain page.
    void showDashboard(const QSize &size)
    {
        show(size);
        m_dashboard = new Dashboard(stores());
        m_dashboard->setPageBuilder([](AppStores &s, int index) -> QWidget * {
            if (index == 0)
                return DashboardEntries::buildPage(s, 0);
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("otherPage%1").arg(index));
            return page;
        });
        m_dashboard->setPremiumCheck([] { return true; });
        m_dashboard->setSubscriptionPopup([](QWidget *) {});
        m_navigator->push(m_dashboard);
    }

    int clearedDetails = 0;

private:
    storetest::Fixture m_fx;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    Dashboard *m_dashboard = nullptr;
    ActivationKeyFilter m_activation;
    QHash<QString, Pages> m_pages;
    QSet<QString> m_held;
};

inline QString focusName(QWidget *window)
{
    QWidget *focus = focusOf(window);
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// The card key of column `column` in `row` of what the page shows, or "" for -1.
inline QString cardAt(PosterRowBrowser *rows, int row, int column)
{
    return column < 0 ? QString() : rows->controller().cardKey(row, column);
}

using rowertest::RecordingHost;
using rowertest::rowsOf;

} // namespace searchtest
