#pragma once

#include "provider/app_stores.h"
#include "app/my_app.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/share_preference_util.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// Preferences in a temporary file of their own, emptied for every fixture.
class TempPreferences
{
public:
    TempPreferences()
    {
        SharedPreferencesUtil::instance().init(filePath(),
                                               DataProtection::createDefault(m_dir.path()));
    }
    QString filePath() const { return m_dir.filePath(QStringLiteral("prefs.json")); }
    QByteArray fileContents() const
    {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    SharedPreferencesUtil &prefs() const { return SharedPreferencesUtil::instance(); }

private:
    QTemporaryDir m_dir;
};

// The application root in a 900 by 600 window, as a user sees it. `prepare` runs on the
// account store before the root exists, i.e. before the splash screen starts the decision.
struct AppWindow
{
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    MyApp *app = nullptr;
    Navigator *navigator = nullptr;

    explicit AppWindow(const AppConfig &config,
                       const std::function<void(AppProvider &)> &prepare = {})
    {
        stores = std::make_unique<AppStores>(config);
        if (prepare)
            prepare(stores->get<AppProvider>());
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app = new MyApp(*stores, window.get());
        layout->addWidget(app);
        navigator = app->navigator();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    ~AppWindow()
    {
        // The window (and the screens on it) goes before the stores they use.
        window.reset();
        stores.reset();
    }

    AppProvider &provider() const { return stores->get<AppProvider>(); }

    // The entries bottom to top by object name.
    QStringList stack() const
    {
        QStringList names;
        for (QWidget *entry : navigator->entries())
            names << (entry ? entry->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        QWidget *top = navigator->top();
        if (!top)
            return nullptr;
        if (top->objectName() == name)
            return qobject_cast<T *>(top);
        return top->findChild<T *>(name);
    }
};

inline void pressKey(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}
