#pragma once

// What the title page tests share: the fake API with the store fixture's preferences, a
// 900 by 600 window holding a navigator, real key events and small readers of the page.

#include "navigator_window.h"
#include "../stores/stores_fixture.h"
#include "screenshot.h"

#include "provider/app_provider.h"
#include "provider/mov_details_provider.h"
#include "routes/navigator.h"
#include "utils/theme.h"

#include <QApplication>
#include <QJsonArray>

namespace titletest {

using storetest::Fixture;

inline QJsonDocument doc(const QJsonObject &o)
{
    return QJsonDocument(o);
}

inline QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A movie as the detail answer holds it.
inline QJsonObject movieJson(qint64 id, const QString &title, const QJsonArray &links = {})
{
    return QJsonObject{
        {"id", id},
        {"title", title},
        {"year", "2019"},
        {"poster", "https://img.invalid/poster.png"},
        {"overview", QString::fromUtf8("ရှေးဟောင်း မြို့တော်တစ်ခု၏ ပုံပြင်။ An old capital's story.")},
        {"runtime", "128"},
        {"rating", "7.9"},
        {"resolution", "FHD"},
        {"type", "movie"},
        {"directors", QJsonArray{"Mara Quell", "Ode Vance"}},
        {"categories", QJsonArray{QJsonObject{{"id", 18}, {"name", "Drama"}}, QJsonObject{{"id", 53}, {"name", "Thriller"}}}},
        {"tags", QJsonArray{QJsonObject{{"id", 1}, {"name", "heist"}}, QJsonObject{{"id", 2}, {"name", "city"}}}},
        {"casts", QJsonArray{QJsonObject{{"name", "Ana Lind"}, {"profile_path", "https://img.invalid/a.png"}},
                             QJsonObject{{"name", "Bo Sten"}},
                             QJsonObject{{"name", "Cyd Ross"}, {"profile_path", "https://img.invalid/c.png"}}}},
        {"is_bookmark", 0},
        {"bookmark_id", 0},
        {"movie_streaming_links", links},
    };
}

inline QByteArray detailBody(const QJsonObject &movie, bool premiumExpired = false)
{
    return compact({{"success", true}, {"data", movie}, {"message", "Success"}, {"premium_expired", premiumExpired}});
}

inline QByteArray suggestionsBody(const QList<qint64> &ids)
{
    QJsonArray data;
    for (qint64 id : ids)
        data.append(QJsonObject{{"id", id}, {"title", QStringLiteral("Suggested %1").arg(id)}, {"year", "2020"},
                                {"rating", "6.5"}, {"resolution", "HD"}, {"is_adult", id % 2 ? 1 : 0}});
    return compact({{"success", true}, {"data", data}});
}

// A window of the given size with a navigator filling it; the navigator is the global one.
class Window
{
public:
    Window(AppStores &stores, const QSize &size = QSize(900, 600))
    {
        NavigatorWindow made = NavigatorWindow::make(stores, size);
        m_window = std::move(made.window);
        m_navigator = made.navigator;
        // A root page, as the dashboard is under every title page.
        auto *root = new QWidget;
        root->setObjectName(QStringLiteral("root"));
        m_navigator->push(root);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() - 2, m_window->height() - 2));
    }
    ~Window() { Navigator::setInstance(nullptr); }

    Navigator &navigator() { return *m_navigator; }
    QWidget *window() { return m_window.get(); }
    QString topName() const { return m_navigator->topPage() ? m_navigator->topPage()->objectName() : QString(); }

private:
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};

// A key as the remote sends it: the press, then the release, to whatever holds the focus.
inline void press(int key)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyPress(target, Qt::Key(key));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));
}

inline QString focusedKeyIn(const QWidget *page)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == page)
            return QString();
        if (w->property("selectionKey").isValid())
            return w->property("selectionKey").toString();
    }
    return QStringLiteral("<outside>");
}

inline bool focusInside(const QWidget *page)
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == page || page->isAncestorOf(f));
}

inline QList<RecordedRequest> calls(const Fixture &fx, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : fx.apiRequests()) {
        if (r.method == method && r.path == path)
            out << r;
    }
    return out;
}

} // namespace titletest
