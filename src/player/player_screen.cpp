#include "player/player_screen.h"

#include "provider/app_stores.h"
#include "player/mpv_player.h"
#include "player/player_controls.h"
#include "player/player_layers.h"
#include "player/resume_prompt.h"
#include "player/video_view.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/app_dialog.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QResizeEvent>
#include <QTimer>

#include <stdexcept>

namespace {

constexpr std::chrono::milliseconds kResumeCheckDelay{8000};

} // namespace

PlayerScreen::PlayerScreen(AppStores &stores, const QString &streamUrl, const QString &streamId, bool isLive,
                           const std::optional<QString> &referer, const std::optional<QString> &userAgent,
                           bool showLogo, const QString &contentKind, QWidget *parent)
    : QWidget(parent),
      m_stores(stores),
      m_streamUrl(streamUrl),
      m_streamId(streamId),
      m_isLive(isLive),
      m_referer(referer),
      m_userAgent(userAgent),
      m_showLogo(showLogo),
      m_contentKind(contentKind),
      m_prefsKey(positionKey(streamUrl))
{
    setObjectName(QStringLiteral("PlayerScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // Layers bottom to top: the back button, the picture, the watermark.
    m_backButton = new PlayerBackButton(this);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->back();
    });

    MpvPlayer::Configuration configuration = MpvPlayer::configurationFor(stores.config());
    configuration.videoOutput = configuration.videoOutput && VideoView::defaultRenderer() != VideoView::Renderer::None;
    m_player = new MpvPlayer(configuration, this);
    m_view = new VideoView(m_player, this);
    m_view->setFit(VideoView::Fit::Contain);
    m_view->setFillColor(Qt::black);
    // The controls over the picture: the live set for live streams. The view hands its focus on
    // to them, also after it made them anew for full screen.
    PlayerControls::Options controls;
    controls.bottomBar = m_isLive ? PlayerControls::BottomBar::Live : PlayerControls::BottomBar::OnDemand;
    controls.onFitToggle = [this](bool isContain) { changeBoxFit(isContain); };
    controls.isContain = [this] { return isContain(); };
    m_view->setControlsBuilder(PlayerControls::builder(std::move(controls)));
    Navigator::setDefaultFocus(this, m_view);

    if (m_showLogo) {
        auto *watermark = new PlayerWatermark(stores.config().webSiteHost, this);
        m_watermark = watermark;
    }

    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setInterval(kResumeCheckDelay);
    connect(m_resumeTimer, &QTimer::timeout, this, &PlayerScreen::onResumeCheckDue);

    connect(m_player, &MpvPlayer::playingChanged, this, &PlayerScreen::onPlayingChanged);
    m_view->whenReady([this] { openStream(); });
}

PlayerScreen::~PlayerScreen()
{
    savePosition();
    // An open prompt goes with the stack that removes this screen; its answer finds nobody.
    m_player->pause();
    // The view frees its picture resources on the way (the player's aboutToDispose).
    m_player->dispose();
}

QString PlayerScreen::positionKey(const QString &streamUrl)
{
    return QStringLiteral("video_position_")
        + QString::fromLatin1(QCryptographicHash::hash(streamUrl.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void PlayerScreen::openStream()
{
    MpvPlayer::Headers headers;
    if (m_referer)
        headers.append({QStringLiteral("Referer"), *m_referer});
    if (m_userAgent)
        headers.append({QStringLiteral("User-Agent"), *m_userAgent});
    if (!m_player->open(m_streamUrl, headers))
        qCWarning(lcTavlion) << "The player screen has nothing to play";
}

void PlayerScreen::onPlayingChanged(bool playing)
{
    if (!playing)
        return;
    if (m_holdWrites && !m_prompt)
        m_holdWrites = false;
    if (!m_isFirstPlay || m_isLive)
        return;
    m_isFirstPlay = false;
    listenLastCheckPoint();
    if (m_contentKind == QLatin1String("movies"))
        m_stores.get<MovieProvider>().addWatchMovie(m_streamId);
    else if (m_contentKind == QLatin1String("series"))
        m_stores.get<MovieProvider>().addWatchSeries(m_streamId);
}

void PlayerScreen::listenLastCheckPoint()
{
    if (m_isLive)
        return;
    // The timer is this screen's: a screen closed meanwhile never gets here.
    m_resumeTimer->start();
}

void PlayerScreen::setResumeCheckDelay(std::chrono::milliseconds delay)
{
    m_resumeTimer->setInterval(delay);
}

std::chrono::milliseconds PlayerScreen::resumeCheckDelay() const
{
    return m_resumeTimer->intervalAsDuration();
}

void PlayerScreen::onResumeCheckDue()
{
    m_prefs = &SharedPreferencesUtil::instance();
    const QVariant stored = m_prefs->getValue(m_prefsKey);
    bool ok = false;
    const qint64 positionMs = stored.typeId() == QMetaType::LongLong ? stored.toLongLong(&ok) : 0;
    // A position no part of this title has (a damaged file, or a title that got shorter) would
    // only seek nowhere: dropped, so it is not offered again. An unknown length bounds nothing.
    const qint64 length = m_player->duration();
    if (ok && (positionMs < 0 || (length > 0 && positionMs > length))) {
        qCInfo(lcTavlion) << "A stored playback position outside the title was dropped";
        m_prefs->remove(m_prefsKey);
        ok = false;
    }
    Q_EMIT resumeCheckDone(ok);
    if (!ok)
        return;

    m_player->pause();
    m_holdWrites = true;
    QPointer<PlayerScreen> self(this);
    m_prompt = showResumePrompt(this, [self, positionMs](std::optional<ResumeChoice> choice) {
        if (!self || !choice)
            return; // dismissed: stays paused, the controls resume it
        // Answered: the prompt may still be fading out when the seek below has the clip playing
        // again, and that playing moment is the one that lets positions be stored again.
        self->m_prompt.clear();
        MpvPlayer *player = self->m_player;
        const qint64 target = *choice == ResumeChoice::Resume ? positionMs : 0;
        player->seek(target, [self](bool) {
            if (self)
                self->m_player->play();
        });
    });
}

void PlayerScreen::savePosition()
{
    if (!m_prefs || m_holdWrites || m_isLive)
        return;
    try {
        m_prefs->setValue(m_prefsKey, QVariant::fromValue<qlonglong>(m_player->position()));
    } catch (const std::exception &e) {
        // Playback does not depend on it.
        qCWarning(lcTavlion) << "The playback position was not stored:" << e.what();
    }
}

void PlayerScreen::changeBoxFit(bool isContain)
{
    m_view->setFit(isContain ? VideoView::Fit::Fill : VideoView::Fit::Contain);
}

bool PlayerScreen::isContain() const
{
    return m_view->fit() == VideoView::Fit::Contain;
}

void PlayerScreen::layoutLayers()
{
    const int w = width();
    const int h = height();
    m_backButton->move(w - 16 - m_backButton->width(), 16);
    const int side = std::min(w, h);
    m_view->setGeometry(0, (h - side) / 2, w, side);
    if (auto *watermark = static_cast<PlayerWatermark *>(m_watermark)) {
        const QSize size = watermark->fitTo(w);
        watermark->move(w - 20 - size.width(), int(h * 0.03));
        watermark->raise();
    }
}

void PlayerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
    savePosition();
}

void PlayerScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::ScreenChangeInternal)
        savePosition();
}

void PlayerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutLayers();
}
