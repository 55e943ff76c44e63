#include "screens/live_tv/clear_key_web_player.h"

#include "platform/crash_reporter.h"
#include "platform/drawing_path.h"
#include "platform/shared_gl_context.h"
#include "screens/live_tv/player_page_server.h"
#include "screens/live_tv/player_page_template.h"
#include "screens/live_tv/player_web_page.h"
#include "utils/assets.h"
#include "utils/crash_guard.h"
#include "utils/dialogs.h"
#include "utils/log.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QFutureWatcher>
#include <QHash>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtConcurrent>

#include <utility>

namespace {

constexpr QRgb kBackground = 0xFF262730;

// Before the first view and profile: the engine draws the way the video view does. It needs the
// process's shared GL context either way (without one it crashes as it starts), which the client
// makes only now (it would load the GL driver before the first frame). Without a graphics device
// the engine composes its pages on the processor and the widgets show them as pictures: Mesa's
// software GL would compose the whole window again for every frame of the page, on the thread
// that the engine's browser side shares with the client, and the stream's first requests and
// key set-up waited seconds there.
void prepareEngine()
{
    static bool prepared = false;
    if (std::exchange(prepared, true))
        return;
    SharedGlContext::ensure();
    if (DrawingPath::chosen() == DrawingPath::Path::OpenGl)
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--disable-gpu")) {
        flags = (flags + " --disable-gpu").trimmed();
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

ClearKeyWebPlayer::ClearKeyWebPlayer(const QString &streamUrl, const JsonMap &clearKeys, const QString &referer,
                                     const QString &userAgent, const QString &pinnedCertificateFile,
                                     QWidget *parent)
    : QWidget(parent), m_streamUrl(streamUrl), m_clearKeys(clearKeys), m_referer(referer), m_userAgent(userAgent)
{
    setObjectName(QStringLiteral("ClearKeyWebPlayer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kBackground));
    setPalette(pal);

    prepareEngine();
    m_profile = sharedProfile(pinnedCertificateFile);
    m_profile->setHttpUserAgent(QString::fromLatin1(kDesktopUserAgent));

    const QUrl stream(m_streamUrl);
    // The profile is shared: the request hook of the newest player is the one that acts.
    if (isWebAddress(stream))
        m_interceptor = new StreamRefererInterceptor(stream, m_referer, this);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    s_hookOwner = this;

    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new PlayerWebPage(m_profile, pinnedCertificateFile, m_view);
    m_page->setBackgroundColor(QColor::fromRgba(kBackground));
    m_view->setPage(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    connect(m_page, &PlayerWebPage::playerReport, this, &ClearKeyWebPlayer::onPlayerReport);
    m_noProgressTimer = new QTimer(this);
    m_noProgressTimer->setSingleShot(true);
    m_noProgressTimer->setInterval(kNoProgressTimeoutMs);
    connect(m_noProgressTimer, &QTimer::timeout, this, [this] {
        qCWarning(lcTavlion).noquote() << QStringLiteral("Web player: no progress for %1 s").arg(kNoProgressTimeoutMs / 1000);
        reportFailure(QString::fromLatin1(kNoProgressCode));
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_playing || m_failed)
            return;
        if (ok)
            m_noProgressTimer->start();
        else
            reportFailure(QStringLiteral("page"));
    });
    // The view makes the widget that takes its keys only once a page renders.
    m_view->installEventFilter(this);

    QTimer::singleShot(0, this, [this] { guarded("web player: preparation", [this] { startServer(); }); });
}

ClearKeyWebPlayer::~ClearKeyWebPlayer()
{
    stopServer();
    // The page goes before the profile lets go of this player's request hook.
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
    if (s_hookOwner == this) {
        m_profile->setUrlRequestInterceptor(nullptr);
        s_hookOwner = nullptr;
    }
}

QWebEngineProfile *ClearKeyWebPlayer::sharedProfile(const QString &pinnedCertificateFile)
{
    // One off-the-record profile for every player of the run (no storage name: cookies, cache
    // and the page's storage stay in memory). A fresh profile per player met the stream host's
    // development certificate as a new certificate error each time, and the engine of this
    // platform left the player's requests to that host hanging after the first such profile
    // (the page's player then timed out with error 1003). The shared profile keeps the one
    // decision for the pinned certificate, so later players never meet the error again. A
    // certificate accepted in a profile stays accepted there: players pinned to another
    // certificate (or to none) get a profile of their own.
    static QHash<QString, QPointer<QWebEngineProfile>> profiles;
    QPointer<QWebEngineProfile> &profile = profiles[pinnedCertificateFile];
    if (profile)
        return profile;
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    return profile;
}

bool ClearKeyWebPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded && watched == m_view) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched != m_view) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool leaves = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back || key->key() == Qt::Key_Up
                            || key->key() == Qt::Key_Left;
        if (leaves && key->modifiers() == Qt::NoModifier) {
            // Sent from the player, an unhandled key travels on to the player's parents.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(this, &copy);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

quint16 ClearKeyWebPlayer::port() const
{
    return m_server ? m_server->port() : 0;
}

QUrl ClearKeyWebPlayer::pageUrl() const
{
    return m_server ? m_server->pageUrl() : QUrl();
}

ClearKeyWebPlayer::TemplateRead ClearKeyWebPlayer::readTemplate(const QString &path)
{
    TemplateRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QStringLiteral("Cannot read the player page %1: %2").arg(path, file.errorString());
        return read;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = QStringLiteral("Cannot read the player page %1: %2").arg(path, file.errorString());
        return read;
    }
    read.text = QString::fromUtf8(bytes);
    return read;
}

void ClearKeyWebPlayer::startServer()
{
    // Only a web address goes into the page: anything else (a file, a script address, a bare
    // path) would be played with the page's own rights.
    if (!isWebAddress(QUrl(m_streamUrl))) {
        fail(QStringLiteral("The stream address is not a web address."));
        return;
    }
    // The template is read off the user-interface thread; a player destroyed meanwhile takes
    // the watcher with it, so the result then goes nowhere.
    auto *watcher = new QFutureWatcher<TemplateRead>(this);
    connect(watcher, &QFutureWatcher<TemplateRead>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const TemplateRead read = watcher->result();
        guarded("web player: preparation", [&] { continueWithTemplate(read); });
    });
    watcher->setFuture(QtConcurrent::run(&ClearKeyWebPlayer::readTemplate,
                                         Assets::path(QString::fromLatin1(kTemplateAsset))));
}

void ClearKeyWebPlayer::continueWithTemplate(const TemplateRead &read)
{
    if (!read.error.isEmpty()) {
        fail(read.error);
        return;
    }
    if (!m_userAgent.isEmpty())
        m_profile->setHttpUserAgent(m_userAgent);

    const QString page = PlayerPageTemplate::fill(
        read.text, {m_clearKeys, m_userAgent, m_referer, m_streamUrl});
    auto *server = new PlayerPageServer(page.toUtf8(), this);
    if (!server->start()) {
        const QString error = server->errorString();
        delete server;
        fail(QStringLiteral("The player page server could not start: ") + error);
        return;
    }
    m_server = server;
    const QString port = QString::number(m_server->port());
    addLogs(port);
    qCInfo(lcTavlion).noquote() << QStringLiteral("Server running on localhost:") + port;
    if (m_interceptor)
        m_interceptor->setPageUrl(m_server->pageUrl());
    m_page->setAllowedUrl(m_server->pageUrl());
    m_view->load(m_server->pageUrl());
    m_page->runJavaScript(QStringLiteral("document.getElementById('keyboardInput').focus();"));
    qCInfo(lcTavlion).noquote() << QStringLiteral("Server running on localhost:") + port;
    Q_EMIT serving(m_server->port());
}

void ClearKeyWebPlayer::fail(const QString &message)
{
    qCWarning(lcTavlion).noquote() << QStringLiteral("Web player: ") + message;
    showErrorDialog(this, QStringLiteral("Error"), message);
}

void ClearKeyWebPlayer::onPlayerReport(const QString &report)
{
    if (m_failed)
        return; // what failed is not playing, whatever the page says after it
    // A paused or finished video waits for the member, not for the stream: progress the page
    // reports meanwhile (segments still arriving) does not start the watch again; play does.
    if (report == QLatin1String("idle")) {
        m_held = true;
        m_noProgressTimer->stop();
        return;
    }
    if (report == QLatin1String("resumed") || report == QLatin1String("playing")) {
        m_held = false;
        m_noProgressTimer->start();
        if (report == QLatin1String("playing") && !std::exchange(m_playing, true))
            Q_EMIT playing();
        return;
    }
    if (report == QLatin1String("progress")) {
        if (!m_held)
            m_noProgressTimer->start();
        return;
    }
    if (report.startsWith(QLatin1String("error ")))
        reportFailure(report.mid(6));
}

void ClearKeyWebPlayer::reportFailure(const QString &code)
{
    m_noProgressTimer->stop();
    m_playing = false;
    if (std::exchange(m_failed, true))
        return;
    qCWarning(lcTavlion).noquote() << QStringLiteral("Web player: the stream cannot be played (error %1)").arg(code);
    Q_EMIT failed(code);
}

void ClearKeyWebPlayer::stopServer()
{
    if (!m_server)
        return;
    qCInfo(lcTavlion).noquote() << QStringLiteral("Stopping server on port %1...").arg(m_server->port());
    delete m_server;
    m_server = nullptr;
    qCInfo(lcTavlion).noquote() << QStringLiteral("Server stopped.");
}
