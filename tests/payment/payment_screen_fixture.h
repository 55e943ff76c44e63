#pragma once

// What the payment and contact screen tests share: the fake API over TLS (its pictures included),
// preferences in a temporary file holding a server key, fresh stores, and a shown, active 900 by
// 600 window with a navigator on the application's routes. The browser is the test's own: every
// address handed to it is recorded instead of opened.

#include "navigator_window.h"
#include "network/pinned_certificate.h"
#include "fake_api_server.h"
#include "screenshot.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "network/api_service.h"
#include "platform/browser.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/image_loader.h"

#include <QNetworkReply>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace paytest {

inline const QByteArray kServerKey = QByteArrayLiteral("payment-screens-server-key");

inline QByteArray pngBytes(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline ScriptedAnswer json(const QJsonObject &object, int status = 200)
{
    return ScriptedAnswer::json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

inline ScriptedAnswer data(const QJsonValue &value, int status = 200)
{
    return json(QJsonObject{{QStringLiteral("data"), value}}, status);
}

class ScreenFixture
{
public:
    ScreenFixture()
    {
        QVERIFY(server.listen());
        // Every picture the pages ask for: a small plain image.
        server.onPrefix("GET", QStringLiteral("/images/"), [](const RecordedRequest &r) {
            ScriptedAnswer a;
            a.contentType = "image/png";
            const bool sample = r.path.contains(QLatin1String("sample"));
            a.body = pngBytes(sample ? 120 : 60, sample ? 200 : 60, sample ? QColor(0x2a, 0x6f, 0xd4) : QColor(0xe0, 0x8a, 0x1e));
            return a;
        });
    }

    ~ScreenFixture() { close(); }

    QString origin() const { return server.origin(); }
    QString image(const QString &name) const { return server.origin() + QStringLiteral("/images/") + name; }

    // Fresh preferences, stores, window and navigator; the routes of the fake API stay.
    void open()
    {
        close();
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.json")));
        prefs().init(m_dir.filePath(QStringLiteral("prefs.json")), DataProtection::createDefault(m_dir.path()));
        prefs().setValue(QStringLiteral("tlLoginCred"), TestKeys::encryptedServerKey(kServerKey));
        const AppConfig config = TestKeys::configFor(server);
        stores = std::make_unique<AppStores>(config);
        ImageLoaderSettings settings;
        settings.cacheDirectory = m_dir.filePath(QStringLiteral("images-%1").arg(++m_generation));
        settings.checkTls = [pinned = config.pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
        images = std::make_unique<ImageLoader>(&stores->networkAccessManager(), settings);
        ImageLoader::setInstance(images.get());

        opened.clear();
        Browser::setOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });

        NavigatorWindow made = NavigatorWindow::make(*stores, QSize(900, 600));
        window = std::move(made.window);
        navigator = made.navigator;
        navigator->setRoutes(mainRoutes());
        // The page everything is pushed above, as the dashboard would be.
        auto *base = new QWidget;
        base->setObjectName(QStringLiteral("Base"));
        base->setFocusPolicy(Qt::StrongFocus);
        navigator->push(base);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void close()
    {
        if (stores && waitForRequests)
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 15000);
        waitForRequests = true;
        window.reset();
        Navigator::setInstance(nullptr);
        Browser::setOpener({});
        ImageLoader::setInstance(nullptr);
        images.reset();
        stores.reset();
    }

    static SharedPreferencesUtil &prefs() { return SharedPreferencesUtil::instance(); }
    AppProvider &app() const { return stores->get<AppProvider>(); }
    bool settled() const { return stores->networkAccessManager().findChildren<ApiService *>().isEmpty(); }

    // Pushes `page` and waits until it is shown.
    template <typename Page> Page *push(Page *page)
    {
        navigator->push(page);
        [&] { QTRY_VERIFY(page->isVisible()); }();
        return page;
    }

    QWidget *top() const { return navigator->top(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    QString topLabel(const QString &name) const
    {
        auto *label = top() ? top()->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }
    QString dialogTitle() const { return topLabel(QStringLiteral("dialogTitle")); }
    QString dialogMessage() const { return topLabel(QStringLiteral("dialogMessage")); }
    // OK on the dialog on top, by the remote's Select key.
    void pressOk() const
    {
        auto *ok = top() ? top()->findChild<QAbstractButton *>(QStringLiteral("okButton")) : nullptr;
        QVERIFY(ok);
        ok->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Select);
    }

    static QString focusName()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    }

    // A key as the keyboard or the remote sends it: the press, then the release, each to whatever
    // holds the focus at that moment.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
    }

    // Requests below /api with this method and path.
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return server.requests(method, path);
    }

    FakeApiServer server;
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<ImageLoader> images;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    QStringList opened;
    // Closing waits until every request has had its answer, unless a test withheld one.
    bool waitForRequests = true;

private:
    QTemporaryDir m_dir;
    int m_generation = 0;
};

} // namespace paytest
