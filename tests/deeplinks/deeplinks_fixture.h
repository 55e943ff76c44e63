#pragma once

// What the deep-link tests share: the fake API over TLS, preferences holding a server key (so
// requests go out), fresh stores, and a shown window with a navigator whose bottom entry plays
// the dashboard.

#include "fake_api_server.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "platform/data_protection.h"
#include "routes/navigator.h"
#include "utils/share_preference_util.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace deeplinktest {

inline const QByteArray kServerKey = QByteArrayLiteral("deeplinks-test-server-key");

class Fixture
{
public:
    explicit Fixture(QWidget *dashboard = nullptr)
    {
        QVERIFY(m_server.listen());
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("prefs.json")),
            DataProtection::createDefault(m_dir.path()));
        SharedPreferencesUtil::instance().setValue(
            QStringLiteral("tlLoginCred"), TestKeys::encryptedServerKey(kServerKey));
        SharedPreferencesUtil::instance().setValue(
            QStringLiteral("token"), QStringLiteral("member-token"));
        stores = std::make_unique<AppStores>(TestKeys::configFor(m_server));
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(*stores, window.get());
        layout->addWidget(navigator);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
        if (dashboard)
            navigator->push(dashboard);
    }

    ~Fixture()
    {
        window.reset();
        stores.reset();
    }

    FakeApiServer &server() { return m_server; }

    // The entries bottom to top by object name.
    QStringList stack() const
    {
        QStringList names;
        for (QWidget *entry : navigator->entries())
            names << (entry ? entry->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    // Requests seen below /api whose path starts with `prefix`, in arrival order.
    QList<RecordedRequest> requests(const QString &prefix) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : m_server.requests()) {
            if (r.path.startsWith(QStringLiteral("/api") + prefix))
                out << r;
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    FakeApiServer m_server{true};

public:
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};

// A named plain entry: a stand-in for a screen, page or dialog.
inline QWidget *entry(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setFocusPolicy(Qt::StrongFocus);
    return w;
}

} // namespace deeplinktest
