/*
 * Shared setup for the web player tests: a main() macro that prepares the process environment for
 * the web engine, a window that hosts a navigator the way the app does, and a raw HTTP client.
 * PlayerWindow builds a themed window, makes its navigator the global instance and pushes a
 * focusable home page, so open() can push a page holding a ClearKeyWebPlayer above it and error
 * dialogs appear as the navigator's top. The global instance is cleared when the window is
 * destroyed. RawExchange sends one request, built by requestText, and parses the reply as bytes
 * arrive until complete is set.
 */
#pragma once

#include "own_ports.h"
#include "app/activation_keys.h"
#include "provider/app_stores.h"
#include "routes/navigator.h"
#include "screens/live_tv/clear_key_web_player.h"
#include "utils/assets.h"
#include "utils/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QHostAddress>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include <memory>
#include <unistd.h>

// The web engine needs shared GL contexts before the application object exists. Its sandbox
// refuses to start as root, which is how containers run the tests: only then is it turned off.
#define TAVLION_WEB_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (::geteuid() == 0)                                                                      \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                           \
        QTemporaryDir runtimeDir;                                                                  \
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {              \
            QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner \
                                                         | QFileDevice::ExeOwner);                 \
            qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                           \
        }                                                                                          \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName(QStringLiteral("tavlion-tests"));                         \
        Assets::loadFonts();                                                                       \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// A navigator in a shown, active window with one plain page at the bottom, so that a player
// page can be pushed above it and its error dialog has somewhere to open.
struct PlayerWindow
{
    // Built from a default AppConfig, for the navigator.
    AppStores stores{AppConfig{}};
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    // Installed on the whole application in the constructor, so key events pass through it before
    // any widget.
    ActivationKeyFilter activationKeys;

    explicit PlayerWindow(QSize size = QSize(900, 600))
    {
        const ThemeData &theme = Themes::current();
        window = std::make_unique<QWidget>();
        window->setPalette(theme.palette);
        window->setFont(theme.defaultFont());
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(stores, window.get());
        layout->addWidget(navigator);
        // The navigator becomes the global instance until the destructor clears it, so only one
        // PlayerWindow should exist at a time.
        Navigator::setInstance(navigator);
        qApp->installEventFilter(&activationKeys);
        // A focusable bottom page, so there is always a page to go back to and something to take
        // the focus.
        auto *home = new QLabel(QStringLiteral("home"));
        home->setObjectName(QStringLiteral("home"));
        home->setFocusPolicy(Qt::StrongFocus);
        navigator->push(home);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // A window that never becomes active only gets a warning; tests that need focus poll
        // isActive instead.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }
    ~PlayerWindow() { Navigator::setInstance(nullptr); }

    // What the live channel page will do: a full-window page that holds the player.
    ClearKeyWebPlayer *open(const QString &streamUrl, const JsonMap &keys = {}, const QString &referer = {},
                            const QString &userAgent = {}, const QString &pinnedCertificateFile = {})
    {
        // The page owns the player as a child, so closing the page deletes the player with it.
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("webPlayerPage"));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *player = new ClearKeyWebPlayer(streamUrl, keys, referer, userAgent, pinnedCertificateFile, page);
        layout->addWidget(player);
        // Focusing the page passes the focus on to the player.
        page->setFocusProxy(player); // the page's default control
        navigator->push(page);
        return player;
    }

    // With no window manager (Xvfb), the web engine's first view takes the X input focus from
    // the window; a user's desktop keeps it on the window. Activates the window again until it is.
    bool isActive()
    {
        // Returns false and asks again whenever another window holds the activation, so
        // QTRY_VERIFY retries it.
        if (QApplication::activeWindow() == window.get())
            return true;
        window->activateWindow();
        return false;
    }

    QWidget *errorDialog() const
    {
        // An error dialog is pushed as its own top page named "errorDialog"; any other top gives
        // nullptr.
        QWidget *top = navigator->top();
        return top && top->objectName() == QLatin1String("errorDialog") ? top : nullptr;
    }
};

// One HTTP exchange over a raw socket, so a test can send any method, path and Host header.
struct RawExchange
{
    QTcpSocket socket;
    QByteArray received;
    bool failed = false;
    // 0 until the status line has been parsed.
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Set once the headers and Content-Length bytes of body have arrived.
    bool complete = false;
    // A HEAD reply has no body, whatever its Content-Length says.
    bool headOnly = false;

    void start(const QHostAddress &address, quint16 port, const QByteArray &request)
    {
        headOnly = request.startsWith("HEAD ");
        // The request is written only once the connection is up.
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [this, request] { socket.write(request); });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [this](QAbstractSocket::SocketError e) {
            // The server closing after sending some data is a normal end; any other error, or a
            // close before any byte arrived, counts as failed.
            if (e != QAbstractSocket::RemoteHostClosedError || received.isEmpty())
                failed = true;
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            // Each chunk is appended and the whole buffer is parsed again from the start.
            received += socket.readAll();
            parse();
        });
        socket.connectToHost(address, port);
    }

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            // The first header with a case-insensitive match wins; a missing header gives an empty
            // array.
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

private:
    void parse()
    {
        // Nothing is parsed until the blank line that ends the headers has arrived.
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lines are split on "\n" and trimmed, which also removes the "\r" of each line.
        const QList<QByteArray> lines = received.left(end).split('\n');
        // The second word of the status line: "HTTP/1.1 404 Not Found" gives 404.
        status = lines.value(0).split(' ').value(1).toInt();
        headers.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines without a name before the colon are skipped.
            if (colon > 0)
                headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing Content-Length reads as 0, so the reply is complete as soon as the headers are
        // in.
        const qint64 length = header("Content-Length").toLongLong();
        body = received.mid(end + 4);
        complete = headOnly || body.size() >= length;
    }
};

inline QByteArray requestText(const QByteArray &method, const QByteArray &path, const QByteArray &host)
{
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\n";
    // A null host leaves out the Host line entirely; an empty, non-null one sends "Host: " with
    // nothing after it.
    if (!host.isNull())
        r += "Host: " + host + "\r\n";
    // POST and PUT carry the 4-byte body "body", matching their Content-Length of 4.
    if (method == "POST" || method == "PUT")
        r += "Content-Type: text/plain\r\nContent-Length: 4\r\n\r\nbody";
    else
        r += "\r\n";
    return r;
}
