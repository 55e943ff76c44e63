#pragma once

// The screen that plays one stream address over the whole window.
//
// It opens the address at once (through the video view, once its picture can be drawn), and
// at the first moment the stream really plays it does two things, once per screen: it tells
// the service that a movie or an episode is being watched, and it starts the resume check.
// Eight seconds later the check looks for a position stored for this address; with one, the
// player pauses behind the resume prompt. From the check on, the position is stored whenever
// the window's size changes and when the screen closes, except while the prompt is open and,
// after the prompt was dismissed, until playback resumes (a close then keeps the older value).
// Live streams have no report, no prompt and no stored position.
//
// Positions are stored under "video_position_" + the hex SHA-256 of the whole address: the
// address itself is a credential of the stream and is never stored or logged.

#include "utils/widgets/app_dialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class AppStores;
class MpvPlayer;
class QAbstractButton;
class QTimer;
class SharedPreferencesUtil;
class VideoView;

class PlayerScreen : public QWidget
{
    Q_OBJECT
public:
    PlayerScreen(AppStores &stores, const QString &streamUrl, const QString &streamId, bool isLive,
                 const std::optional<QString> &referer, const std::optional<QString> &userAgent,
                 bool showLogo, const QString &contentKind, QWidget *parent = nullptr);
    ~PlayerScreen() override;

    const QString &streamUrl() const { return m_streamUrl; }
    const QString &streamId() const { return m_streamId; }
    bool isLive() const { return m_isLive; }
    const std::optional<QString> &referer() const { return m_referer; }
    const std::optional<QString> &userAgent() const { return m_userAgent; }
    bool showLogo() const { return m_showLogo; }
    const QString &contentKind() const { return m_contentKind; }

    static QString positionKey(const QString &streamUrl);

    MpvPlayer *player() const { return m_player; }
    VideoView *videoView() const { return m_view; }
    // The controls' fit button: fill while the fit is contain (isContain true), else contain.
    void changeBoxFit(bool isContain);
    bool isContain() const;

    // The resume check; started by the first playing moment, nobody waits for it.
    void listenLastCheckPoint();
    // How long the check waits after the first playing moment (8 seconds).
    void setResumeCheckDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds resumeCheckDelay() const;
    AppDialog *resumePrompt() const { return m_prompt; }

Q_SIGNALS:
    // The resume check has read the stored position (tests and diagnostics).
    void resumeCheckDone(bool hadStoredPosition);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openStream();
    void onPlayingChanged(bool playing);
    void onResumeCheckDue();
    void savePosition();
    void layoutLayers();

    AppStores &m_stores;
    const QString m_streamUrl;
    const QString m_streamId;
    const bool m_isLive;
    const std::optional<QString> m_referer;
    const std::optional<QString> m_userAgent;
    const bool m_showLogo;
    const QString m_contentKind;
    const QString m_prefsKey;

    MpvPlayer *m_player = nullptr;
    VideoView *m_view = nullptr;
    QAbstractButton *m_backButton = nullptr;
    QWidget *m_watermark = nullptr;
    QTimer *m_resumeTimer = nullptr;
    QPointer<AppDialog> m_prompt;

    bool m_isFirstPlay = true;
    SharedPreferencesUtil *m_prefs = nullptr; // set by the resume check; writes only from then on
    bool m_holdWrites = false;                // prompt open, or dismissed and not playing since
};
