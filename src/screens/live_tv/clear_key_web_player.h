#pragma once

// The player of clear-key protected live links. It does not use libmpv: it fills the page
// template "drm_player.html" with the link's address and keys, serves the filled page from its
// own PlayerPageServer on the loopback address, and shows it in a web view whose scripts play
// the stream.
// - Its view runs on the run's one off-the-record profile, shared by every player (nothing of a
//   session reaches the disk), scripts on, autoplay without a gesture, no local-file access, no
//   web channel; the page never leaves its address (PlayerWebPage).
// - User agent: a fixed desktop one until the page is prepared, then the link's (an empty link
//   value keeps the fixed one). The link's referer goes with every request to the stream's origin.
// - Certificates: what the system trusts, and exactly the client's pinned certificate.
// - Preparation runs after the constructor returns; a failure (an address that is not absolute
//   http or https, a missing template, a port that cannot be bound) shows the "Error" dialog and
//   leaves the view without a page. A player destroyed meanwhile stops the preparation at its
//   next step: no server stays, no page loads, no dialog shows.
// - The server, the filled page and the view live exactly as long as the player.
// - Escape and the remote's Back never go into the page: they travel up from the player to the
//   page or dialog that holds it, which goes back. Up and Left travel up the same way (the page
//   has no use for them), so the holder can move the focus off the player.
// - It reports what the member would otherwise wait for in vain: failed(code) once, for an
//   error the page reports (the player library's code), or with kNoProgressCode when the loaded
//   page has made no progress for 15 s: no segment arrived and the picture did not move. Only a
//   video meant to play is watched: paused or finished it waits for the member however long,
//   whatever still arrives, and play starts the watch again.

#include "model/json_map.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class PlayerPageServer;
class PlayerWebPage;
class QWebEngineProfile;
class QTimer;
class QWebEngineView;
class StreamRefererInterceptor;

class ClearKeyWebPlayer : public QWidget
{
    Q_OBJECT
    // For whoever holds the player only as a widget (it comes from a module).
    Q_PROPERTY(QString streamUrl READ streamUrl CONSTANT)
    Q_PROPERTY(QString referer READ referer CONSTANT)
    Q_PROPERTY(QString userAgent READ userAgent CONSTANT)
    Q_PROPERTY(QUrl pageUrl READ pageUrl)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playing)
public:
    // `pinnedCertificateFile`: the client's pinned certificate (AppConfig::pinnedCertificateFile()),
    // the one certificate a stream host may present that the system does not trust.
    ClearKeyWebPlayer(const QString &streamUrl, const JsonMap &clearKeys, const QString &referer,
                      const QString &userAgent, const QString &pinnedCertificateFile = QString(),
                      QWidget *parent = nullptr);
    ~ClearKeyWebPlayer() override;

    const QString &streamUrl() const { return m_streamUrl; }
    const JsonMap &clearKeys() const { return m_clearKeys; }
    const QString &referer() const { return m_referer; }
    const QString &userAgent() const { return m_userAgent; }

    // 0 and empty until the page server listens.
    quint16 port() const;
    QUrl pageUrl() const;
    QWebEngineView *webView() const { return m_view; }
    PlayerWebPage *webPage() const { return m_page; }

    static constexpr const char *kDesktopUserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/91.0.4472.124 Safari/537.36";
    static constexpr const char *kTemplateAsset = "drm_player.html";

    bool isPlaying() const { return m_playing; }
    // How long a loaded page may go without progress before the player gives up, and the code
    // it gives up with: the client's own, outside every code the player library (1000-9999),
    // the media element (1-4) and the page's exceptions (below 100) use.
    static constexpr int kNoProgressTimeoutMs = 15000;
    static constexpr const char *kNoProgressCode = "10015";

Q_SIGNALS:
    // The page server listens and the page is loading.
    void serving(quint16 port);
    // The stream plays (its first frame is up).
    void playing();
    // The stream cannot be played; `code` is the page's error code. Sent at most once.
    void failed(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TemplateRead
    {
        QString text;
        QString error;
    };
    static TemplateRead readTemplate(const QString &path);
    static QWebEngineProfile *sharedProfile(const QString &pinnedCertificateFile);
    // The player whose request hook the shared profile holds.
    static inline ClearKeyWebPlayer *s_hookOwner = nullptr;

    void startServer();
    void continueWithTemplate(const TemplateRead &read);
    void fail(const QString &message);
    void stopServer();
    void onPlayerReport(const QString &report);
    void reportFailure(const QString &code);

    const QString m_streamUrl;
    const JsonMap m_clearKeys;
    const QString m_referer;
    const QString m_userAgent;

    QWebEngineProfile *m_profile = nullptr;
    StreamRefererInterceptor *m_interceptor = nullptr;
    QWebEngineView *m_view = nullptr;
    PlayerWebPage *m_page = nullptr;
    PlayerPageServer *m_server = nullptr;
    QTimer *m_noProgressTimer = nullptr;
    bool m_playing = false;
    bool m_failed = false;
    bool m_held = false; // paused by the member or ended: no watch until it plays again
};
