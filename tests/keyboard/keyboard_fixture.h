#pragma once

// The whole client as a keyboard user meets it: the application root in a shown, active window,
// talking to the sample service (served by the fake API over TLS), signed in, with a deep-link
// source of its own. The splash screen stays put at the bottom: the tests open screens
// themselves.

#include "fake_api_server.h"
#include "test_keys.h"

#include "sample_routes_on_server.h"

#include "provider/app_stores.h"
#include "app/my_app.h"
#include "platform/data_protection.h"
#include "platform/deep_link_source.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/share_preference_util.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace keyboardtest {

inline const QByteArray kServerKey = QByteArrayLiteral("keyboard-reach-server-key");

class Fixture
{
public:
    Fixture()
    {
        QVERIFY(m_server.listen());
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("prefs.json")),
                                               DataProtection::createDefault(m_dir.path()));
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"),
                                                   TestKeys::encryptedServerKey(kServerKey));
        SharedPreferencesUtil::instance().setValue(QStringLiteral("token"),
                                                   QStringLiteral("sample-member-token"));
        m_sample = serveSampleRoutes(m_server, kServerKey);

        stores = std::make_unique<AppStores>(TestKeys::configFor(m_server));
        stores->get<AppProvider>().setStartUpDecisionEnabled(false);
        DeepLinkSource::setInstance(&links);

        window = std::make_unique<QWidget>();
        window->resize(1100, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app = new MyApp(*stores, window.get());
        layout->addWidget(app);
        navigator = app->navigator();
        // The pointer rests away from the window, as a keyboard user's does: a tile shown under a
        // resting pointer takes the hover, and the walk would then follow the pointer.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    ~Fixture()
    {
        window.reset();
        DeepLinkSource::setInstance(nullptr);
        stores.reset();
        m_server.clearRoutes();
    }

    FakeApiServer &server() { return m_server; }

    QStringList stack() const
    {
        QStringList names;
        for (QWidget *entry : navigator->entries())
            names << (entry ? entry->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    // True when a control inside the top entry holds the keyboard focus (the bare entry counts
    // only when it has nothing focusable: arrows and Return would reach nothing otherwise).
    bool topHoldsFocus() const
    {
        QWidget *top = navigator->top();
        QWidget *focused = QApplication::focusWidget();
        if (!top || !focused || !(focused == top || top->isAncestorOf(focused)))
            return false;
        return focused != top || top->focusPolicy() != Qt::NoFocus
            || !Navigator::defaultFocus(top);
    }

    QString focusDescription() const
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("<nothing>");
        return QString::fromLatin1(focused->metaObject()->className()) + QLatin1Char('/')
            + focused->objectName();
    }

    std::unique_ptr<AppStores> stores;
    DeepLinkSource links;
    std::unique_ptr<QWidget> window;
    MyApp *app = nullptr;
    Navigator *navigator = nullptr;

private:
    QTemporaryDir m_dir;
    FakeApiServer m_server;
    std::unique_ptr<SampleContext> m_sample;
};

// A key pressed and released on whatever holds the focus, as a keyboard sends it.
inline void press(int key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyPress(target, Qt::Key(key));
    QTest::qWait(5);
    target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (target)
        QTest::keyRelease(target, Qt::Key(key));
}

} // namespace keyboardtest
