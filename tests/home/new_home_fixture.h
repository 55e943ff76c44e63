/*
 * Stands up the newer home page against the scripted fake server and waits for its three loads.
 * The free functions build the JSON bodies for the banner, home-row and live-group routes. open()
 * registers those answers, builds a navigator window, pushes a NewHome and, when answers are
 * given, waits until rows, banners and live groups are in the stores. takeFocus, press and
 * selectedTile then drive the page with remote keys and read which tile is selected.
 */
#pragma once
// The newer home page in a window with the navigator, served by the fake API: three banners,
// rows of movie cards and a few live groups.
#include "navigator_window.h"
#include "../stores/stores_fixture.h"

#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/theme.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace newhometest {

// Rows of `count` movie cards each, ids row*100 + item, the last item a See More tile.
inline QByteArray homeBody(int rows, int count)
{
    QJsonArray data;
    for (int r = 0; r < rows; ++r) {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{"id", r * 100 + i}, {"title", QString("Title %1").arg(r * 100 + i)},
                                     {"year", "2021"}, {"rating", "7.5"}, {"resolution", "HD"},
                                     {"type", i % 2 ? "tv-show" : "movie"}});
        // The empty object closes each row, so a row of `count` cards holds count + 1 items.
        items.append(QJsonObject{});
        data.append(QJsonObject{{"title", QString("Row %1").arg(r)}, {"type", "movie-tag"},
                                {"keyword", QString("tag%1").arg(r)}, {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

inline QByteArray liveBody(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(QJsonObject{{"id", i + 1}, {"title", QString("Group %1").arg(i + 1)}, {"type", "sport"}});
    // The trailing empty object makes the list count + 1 entries long, which is why open() waits
    // for live + 1.
    data.append(QJsonObject{});
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

inline QByteArray bannersBody()
{
    QJsonArray data;
    // Three banners, all with an empty image, whose links are a web address, a javascript link and
    // an empty string.
    for (const char *url : {"https://example.com/a", "javascript:alert(1)", ""})
        data.append(QJsonObject{{"banner", ""}, {"url", QString(url)}});
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}


// The keys of the tiles of `home` painted while it lives, in the order they were painted.
struct TilePaintLog : QObject
{
    // Only tiles that exist at construction are watched, so make the log after the rows have
    // loaded; tiles built later are never logged.
    explicit TilePaintLog(NewHome *home)
    {
        for (HomeTile *t : home->findChildren<HomeTile *>())
            t->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << watched->property("key").toString();
        // Returning false lets every paint go through; the filter only records it.
        return false;
    }

    QStringList painted;
};

class HomePageTest : public QObject
{
protected:
    storetest::Fixture m_fx;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    NewHome *m_home = nullptr;
    int m_cardsPerRow = 6; // and a See More tile

    void open(QSize size, bool answer = true, int rows = 3, int live = 4)
    {
        m_fx.reset();
        // The banner route answers through a handler run on each request, while the other two get
        // fixed answers.
        m_fx.server().on("GET", "/api/banner-2", [](const RecordedRequest &) { return ScriptedAnswer::json(bannersBody()); });
        ScriptedAnswer home = ScriptedAnswer::json(homeBody(rows, m_cardsPerRow));
        ScriptedAnswer liveAnswer = ScriptedAnswer::json(liveBody(live));
        // With answer false, withhold is set on both answers and the waits below are skipped, so a
        // case can check the page before any data arrives.
        home.withhold = liveAnswer.withhold = !answer;
        m_fx.server().on("GET", "/api/home-3", home);
        m_fx.server().on("GET", "/api/live/group/list-two", liveAnswer);
        NavigatorWindow made = NavigatorWindow::make(m_fx.stores(), size);
        m_window = std::move(made.window);
        m_navigator = made.navigator;
        m_home = new NewHome(m_fx.stores());
        m_navigator->push(m_home);
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        if (answer) {
            // With the defaults rows = 3 and live = 4, this waits for 3 row sections, 3 banners
            // and 5 live entries, each wait up to 15 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(m_home->rowSectionCount() == rows, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(app().banners().size() == 3, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.stores().get<LiveTvProvider>().homeLiveList().size() == live + 1, 15000);
        }
    }

    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }

    void takeFocus()
    {
        // Asking for UI focus should put focus on section 1 and then return the focus type to
        // IDLE, and both are awaited before keys are sent.
        app().updateFocus(FocusSelectType::UI);
        QTRY_VERIFY(m_home->section(1)->hasFocus());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
    }

    static void press(int key)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
        // The one-millisecond wait lets events queued by the key run before the caller's next
        // step.
        QTest::qWait(1);
    }

    HomeTile *selectedTile() const
    {
        // Returns the first selected non-banner tile in findChildren order, or null when none is
        // selected.
        for (HomeTile *t : m_home->findChildren<HomeTile *>())
            if (t->isSelected() && t->kind() != HomeTile::Kind::Banner)
                return t;
        return nullptr;
    }
};

} // namespace newhometest
