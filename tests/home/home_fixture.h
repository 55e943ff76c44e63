#pragma once
// The older home page, opened through its route in a 900 by 600 window with the navigator and
// served by the fake API: a banner, rows of titles and a strip of live channels and matches.
#include "navigator_window.h"
#include "../stores/stores_fixture.h"

#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/home/banner_carousel.h"
#include "screens/home/home.h"
#include "screens/home/scaled_tile.h"
#include "utils/theme.h"
#include "utils/widgets/remote_focus_container.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <memory>

namespace hometest {

// Rows of `count` titles each, ids row*100 + item; odd items are series ("tv-show").
inline QByteArray homeBody(const QStringList &types, int count)
{
    QJsonArray data;
    for (int r = 0; r < types.size(); ++r) {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{"id", r * 100 + i}, {"title", QString("Title %1").arg(r * 100 + i)},
                                     {"year", "2021"}, {"rating", "7.5"}, {"resolution", "HD"},
                                     {"is_adult", i == 1 ? 1 : 0}, {"type", i % 2 ? "tv-show" : "movie"}});
        data.append(QJsonObject{{"title", QString("Row %1").arg(r)}, {"type", types.at(r)},
                                {"keyword", QString("tag%1").arg(r)}, {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

inline QJsonObject channel(int id)
{
    return QJsonObject{{"id", id}, {"title", QString("Channel %1").arg(id)}, {"type", "news"},
                       {"logo", "https://img.invalid/c.png"}, {"banner_text", id == 1 ? "NEW" : ""}};
}

inline QJsonObject match(int id)
{
    return QJsonObject{{"id", id},
                       {"title", QString("Harbor City FC vs Northgate United %1").arg(id)},
                       {"type", "sport"},
                       {"league_title", "Premier Cup"},
                       {"home_title", "Harbor City FC"},
                       {"away_title", "Northgate United"},
                       {"home_logo", "https://img.invalid/home.png"},
                       {"away_logo", "https://img.invalid/away.png"},
                       {"match_date", "2026-05-03 19:30:00"},
                       {"banner_text", "LIVE"}};
}

// "c" a channel, "s" a match, "-" the newer page's See More marker; ids count from 1.
inline QByteArray liveBody(const QString &kinds)
{
    QJsonArray data;
    int id = 1;
    for (const QChar k : kinds) {
        if (k == 'c')
            data.append(channel(id++));
        else if (k == 's')
            data.append(match(id++));
        else
            data.append(QJsonObject{});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

inline QByteArray profileBody(const QByteArray &premiumLife)
{
    return "{\"data\":{\"id\":1000,\"name\":\"Ann\",\"premium_life\":" + premiumLife + ",\"devicesList\":[]}}";
}

inline QList<BannerPict> threeBanners()
{
    return {{QString("https://img.invalid/b0.png"), QString("https://example.com/zero")},
            {QString("https://img.invalid/b1.png"), QString("javascript:alert(1)")},
            {QString("https://img.invalid/b2.png"), QString("https://example.com/two")}};
}

inline RemoteFocusContainer *boxOf(QWidget *tile)
{
    return tile ? qobject_cast<RemoteFocusContainer *>(tile->parentWidget()) : nullptr;
}

// Left to right on screen.
template <typename T>
QList<T *> inOrder(QList<T *> widgets)
{
    std::sort(widgets.begin(), widgets.end(), [](const QWidget *a, const QWidget *b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    return widgets;
}

class HomeTest : public QObject
{
protected:
    storetest::Fixture m_fx;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    QPointer<Home> m_home;
    QStringList m_opened;

    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }
    LiveTvProvider &live() { return m_fx.stores().get<LiveTvProvider>(); }
    MovieProvider &movies() { return m_fx.stores().get<MovieProvider>(); }

    // The page through its route, in a 900 by 600 window, with the answers of the three loads.
    void open(const QString &liveKinds = "cscc", const QStringList &rowTypes = {"movie-tag", "serie", "movie"},
              int perRow = 6, bool answer = true)
    {
        m_fx.reset();
        const QJsonObject banner{{"banner", "https://img.invalid/a.png"}, {"url", "https://example.com/a"}};
        m_fx.server().on("GET", "/api/banner-2",
                         ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", QJsonArray{banner}}})
                                                  .toJson(QJsonDocument::Compact)));
        ScriptedAnswer rows = ScriptedAnswer::json(homeBody(rowTypes, perRow));
        ScriptedAnswer liveList = ScriptedAnswer::json(liveBody(liveKinds));
        rows.withhold = liveList.withhold = !answer;
        m_fx.server().on("GET", "/api/home-3", rows);
        m_fx.server().on("GET", "/api/live/group/list-two", liveList);
        NavigatorWindow made = NavigatorWindow::make(m_fx.stores(), QSize(900, 600));
        m_window = std::move(made.window);
        m_navigator = made.navigator;
        m_navigator->setRoutes(appRoutes());
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The pointer rests on the premium label, away from anything it could select.
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() - 20, 12));
        QWidget *page = m_navigator->buildRoute("/home");
        m_home = qobject_cast<Home *>(page);
        QVERIFY(m_home);
        m_navigator->push(page);
        if (answer) {
            QTRY_VERIFY_WITH_TIMEOUT(!movies().homeRows().isEmpty(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!live().homeLiveList().isEmpty() || liveKinds.isEmpty(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(app().banners().size() == 1, 15000);
            QTRY_VERIFY(shown());
        }
    }

    // Every tile built so far is on screen and laid out (new children show after the event that
    // built them).
    bool shown() const
    {
        for (ScaledTile *t : m_home->findChildren<ScaledTile *>()) {
            if (!qobject_cast<BannerTile *>(t) && (!t->isVisible() || t->size().isEmpty()))
                return false;
        }
        return true;
    }

    // A key as the remote sends it: the press, then the release to whatever holds the focus then.
    static void press(int key)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
    }

    // Focus on the element, as the arrows would have left it, then Select.
    static void select(QWidget *tile)
    {
        boxOf(tile)->setFocus(Qt::OtherFocusReason);
        QVERIFY(boxOf(tile)->hasFocus());
        press(Qt::Key_Select);
    }

    QList<ScaledTile *> liveTiles() const
    {
        return inOrder(m_home->findChild<QScrollArea *>("liveStrip")->findChildren<ScaledTile *>());
    }

    QList<QWidget *> rowsOf() const
    {
        QList<QWidget *> rows = m_home->findChildren<QWidget *>("homeRow");
        std::sort(rows.begin(), rows.end(),
                  [](QWidget *a, QWidget *b) { return a->property("rowIndex").toInt() < b->property("rowIndex").toInt(); });
        return rows;
    }

    QList<ScaledTile *> rowTiles(int row) const { return inOrder(rowsOf().at(row)->findChildren<ScaledTile *>()); }

    // Scrolls the page and the strip until the element is in view, as a person would.
    static void reveal(QWidget *element)
    {
        for (QWidget *w = element->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w))
                area->ensureWidgetVisible(element, 0, 0);
        }
    }

    QString topName() const { return m_navigator->topPage()->objectName(); }

    void back()
    {
        QVERIFY(m_navigator->maybePop());
        QTRY_VERIFY(m_navigator->topPage() == m_home);
    }

    // Links the page hands to the browser are only noted.
    void startCase()
    {
        Browser::setOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
        m_opened.clear();
    }

    void endCase()
    {
        m_window.reset();
        Navigator::setInstance(nullptr);
        Browser::setOpener({});
    }
};

} // namespace hometest
