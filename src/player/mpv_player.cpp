#include "player/mpv_player.h"

#include "config/app_config.h"
#include "platform/memory_tuning.h"
#include "player/mpv_global.h"
#include "player/mpv_library.h"
#include "utils/log.h"

#include <QThreadPool>
#include <QUrl>

#include <mpv/client.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

namespace {

enum Observed : quint64 {
    kPause = 1,
    kEofReached,
    kTimePos,
    kDuration,
    kVolume,
    kPausedForCache,
    kCacheTime,
    kPlaylistPos,
    kPlaylistCount,
};

// Command replies carry an id; seeks use their own ids, plain commands this one.
constexpr quint64 kPlainCommand = 0;

// The library opening in which a player found no sound device to open (0: none). On a machine
// without one, mpv tries each audio output in turn before the first picture, on every play;
// later players of the same opening go without sound at once. A device plugged in meanwhile is
// found again once the library was let go and reopened.
std::atomic<quint64> g_noSoundDevice{0};

// The audio outputs a player tries, in mpv's own order. SDL is left out on Linux: it only reaches
// the same sound servers and devices again through its own back ends, and when none answers it
// gives up after about 100 ms of its own, which a play without sound would wait for before its
// first picture. An mpv that lacks one of these refuses the list and keeps its own order.
#ifdef Q_OS_LINUX
constexpr const char *kAudioOutputs = "pipewire,pulse,alsa,jack";
#else
constexpr const char *kAudioOutputs = "";
#endif

bool knownWithoutSound()
{
    const quint64 opening = g_noSoundDevice.load();
    return opening != 0 && opening == MpvLibrary::openings();
}

qint64 toMs(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000.0) : 0;
}

} // namespace

MpvPlayer::Configuration MpvPlayer::configurationFor(const AppConfig &config)
{
    Configuration c = defaultConfiguration();
#ifdef TAVLION_DEVELOPMENT_BUILD
    // The sample service serves the streams with the certificate the API is pinned to.
    if (c.caFile.isEmpty())
        c.caFile = config.pinnedCertificateFile();
#else
    Q_UNUSED(config);
#endif
    return c;
}

MpvPlayer::Configuration &MpvPlayer::defaultConfiguration()
{
    static Configuration configuration;
    return configuration;
}

MpvPlayer::MpvPlayer(QObject *parent) : MpvPlayer(defaultConfiguration(), parent) {}

MpvPlayer::MpvPlayer(const Configuration &configuration, QObject *parent)
    : QObject(parent), m_configuration(configuration)
{
    create();
}

MpvPlayer::~MpvPlayer()
{
    dispose();
}

void MpvPlayer::applyOptions(mpv_handle *mpv, const Configuration &configuration)
{
    const QByteArray caFile = configuration.caFile.toUtf8();
    const std::vector<std::pair<const char *, QByteArray>> options{
        {"vo", configuration.videoOutput ? "libmpv" : "null"},
        {"ao", configuration.audioOutput && !knownWithoutSound() ? kAudioOutputs : "null"},
        // Stay on the last picture at the end, so "completed" is a state and not a vanished file.
        {"keep-open", "yes"},
        // Frames are drawn on the application's thread. By default mpv hands each one up to 50 ms
        // before it is due and the drawing call waits there until then, keys and all; with no
        // offset it hands a frame over when it is due and drawing it returns at once.
        {"video-timing-offset", "0"},
        {"idle", "yes"},
        {"volume-max", "100"},
        // Nothing of the user's mpv set-up or scripts, no key bindings, no on-screen controller:
        // the screen draws its own controls.
        {"ytdl", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        // Nor mpv's own built-in scripts (stats, console, profiles): no key reaches them, and
        // mpv_initialize() waits on the application's thread until each has loaded.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"terminal", "no"},
        // libmpv checks no certificate unless asked to.
        {"tls-verify", "yes"},
        {"tls-ca-file", caFile},
        // A stream that stops answering fails instead of keeping the spinner forever.
        {"network-timeout", "20"},
    };
    for (const auto &[name, value] : options) {
        if (value.isEmpty())
            continue;
        const int rc = mpv_set_option_string(mpv, name, value.constData());
        if (rc < 0)
            qCWarning(lcTavlion) << "video player option" << name << "refused:" << mpv_error_string(rc);
    }
}

void MpvPlayer::create()
{
    if (!MpvGlobal::checkLibrary())
        return;
    if (!MpvGlobal::isInitialized())
        MpvGlobal::initialize();
    mpv_handle *mpv = mpv_create();
    if (!mpv) {
        qCWarning(lcTavlion) << "The video player could not be created";
        return;
    }
    applyOptions(mpv, m_configuration);
    if (const int rc = mpv_initialize(mpv); rc < 0) {
        qCWarning(lcTavlion) << "The video player could not start:" << mpv_error_string(rc);
        mpv_terminate_destroy(mpv);
        return;
    }
    m_mpv = mpv;
    mpv_observe_property(m_mpv, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kPlaylistPos, "playlist-pos", MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kPlaylistCount, "playlist-count", MPV_FORMAT_INT64);
    mpv_set_wakeup_callback(m_mpv, &MpvPlayer::onWakeup, this);
}

void MpvPlayer::noteSoundDevice()
{
    // By the first picture mpv has opened an audio output for the file's sound, or given up.
    if (!m_configuration.audioOutput || knownWithoutSound())
        return;
    if (char *output = mpv_get_property_string(m_mpv, "current-ao")) {
        mpv_free(output);
        return;
    }
    mpv_node tracks;
    if (mpv_get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &tracks) < 0)
        return;
    bool sound = false;
    if (tracks.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < tracks.u.list->num && !sound; ++i) {
            const mpv_node &track = tracks.u.list->values[i];
            if (track.format != MPV_FORMAT_NODE_MAP)
                continue;
            for (int k = 0; k < track.u.list->num; ++k) {
                const mpv_node &value = track.u.list->values[k];
                if (qstrcmp(track.u.list->keys[k], "type") == 0 && value.format == MPV_FORMAT_STRING
                    && qstrcmp(value.u.string, "audio") == 0) {
                    sound = true;
                }
            }
        }
    }
    mpv_free_node_contents(&tracks);
    if (!sound)
        return;
    g_noSoundDevice = MpvLibrary::openings();
    qCInfo(lcTavlion) << "No sound device could be opened; the next players play without sound";
}

void MpvPlayer::onWakeup(void *self)
{
    // mpv's thread: never call mpv here, only ask the GUI thread to look (once per burst).
    auto *player = static_cast<MpvPlayer *>(self);
    if (!player->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(player, "drain", Qt::QueuedConnection);
}

bool MpvPlayer::isPlayableAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool MpvPlayer::open(const QString &address, const Headers &headers)
{
    if (!m_mpv)
        return false;
    if (!isPlayableAddress(address)) {
        qCWarning(lcTavlion) << "Refused to play a stream address that is not an absolute http(s) address";
        return false;
    }
    // As a node list, so a comma inside a value stays inside it.
    QList<QByteArray> lines;
    for (const auto &[name, value] : headers) {
        const QByteArray line = name.toUtf8() + ": " + value.toUtf8();
        if (line.contains('\r') || line.contains('\n') || name.isEmpty()) {
            qCWarning(lcTavlion) << "Dropped a malformed stream request header" << name;
            continue;
        }
        lines << line;
    }
    std::vector<mpv_node> items(size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        items[size_t(i)].format = MPV_FORMAT_STRING;
        items[size_t(i)].u.string = lines[i].data();
    }
    mpv_node_list list{int(items.size()), items.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    if (const int rc = mpv_set_property(m_mpv, "http-header-fields", MPV_FORMAT_NODE, &node); rc < 0)
        qCWarning(lcTavlion) << "Stream request headers refused:" << mpv_error_string(rc);

    setFlag("pause", false);
    const QByteArray url = address.toUtf8();
    command({"loadfile", url.constData(), "replace"});
    m_loading = true;
    m_started = false;
    publish();
    return true;
}

void MpvPlayer::play()
{
    setFlag("pause", false);
    // As in playOrPause: mpv may fold a quick toggle and this back into no change at all, and
    // then never reports the value this leaves.
    if (m_mpv)
        m_paused = false;
}

void MpvPlayer::pause()
{
    setFlag("pause", true);
    if (m_mpv)
        m_paused = true;
}

void MpvPlayer::playOrPause()
{
    if (!m_mpv)
        return;
    if (m_completed) {
        seek(0, [this](bool) { play(); });
        return;
    }
    setFlag("pause", !m_paused);
    // Answer the next toggle right even before mpv reports back.
    m_paused = !m_paused;
}

void MpvPlayer::seek(qint64 positionMs, SeekDone done)
{
    if (!m_mpv || (!m_started && !m_loading)) {
        if (done)
            QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    const quint64 id = m_nextReplyId++;
    m_seeks.emplace(id, PendingSeek{std::move(done), false});
    const QByteArray seconds = QByteArray::number(double(positionMs) / 1000.0, 'f', 3);
    command({"seek", seconds.constData(), "absolute"}, id);
}

void MpvPlayer::setVolume(double volume)
{
    if (!m_mpv || !std::isfinite(volume))
        return;
    double value = std::clamp(volume, 0.0, 100.0);
    mpv_set_property_async(m_mpv, kPlainCommand, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::next()
{
    command({"playlist-next"});
}

void MpvPlayer::previous()
{
    command({"playlist-prev"});
}

void MpvPlayer::setDisplayOption(const char *name, const QString &value)
{
    if (!m_mpv)
        return;
    const QByteArray text = value.toUtf8();
    char *data = const_cast<char *>(text.constData());
    // Its own reply id, so a refused value can be named in the log.
    const quint64 id = m_nextReplyId++;
    m_displayOptions.emplace(id, QByteArray(name));
    if (mpv_set_property_async(m_mpv, id, name, MPV_FORMAT_STRING, &data) < 0)
        m_displayOptions.erase(id);
}

void MpvPlayer::dispose()
{
    if (!m_mpv)
        return;
    Q_EMIT aboutToDispose();
    mpv_handle *mpv = m_mpv;
    // After this returns no wakeup is running or will run, so nothing reaches this object again.
    mpv_set_wakeup_callback(mpv, nullptr, nullptr);
    m_mpv = nullptr;
    m_seeks.clear();
    m_displayOptions.clear();
    // Destroying waits for mpv's threads, which may be stuck in a slow network read for a while.
    // Its decoders' and buffers' memory then goes back to the system, not to the next player.
    QThreadPool::globalInstance()->start([mpv] {
        mpv_terminate_destroy(mpv);
        MemoryTuning::giveBack();
    });
    if (m_buffering || m_playing) {
        m_loading = m_started = false;
        publish();
    }
}

void MpvPlayer::command(std::initializer_list<const char *> args, quint64 replyId)
{
    if (!m_mpv)
        return;
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    if (const int rc = mpv_command_async(m_mpv, replyId, argv.data()); rc < 0) {
        qCWarning(lcTavlion) << "video player command" << argv.front() << "failed:" << mpv_error_string(rc);
        if (auto it = m_seeks.find(replyId); replyId != kPlainCommand && it != m_seeks.end()) {
            SeekDone done = std::move(it->second.done);
            m_seeks.erase(it);
            if (done)
                QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        }
    }
}

void MpvPlayer::setFlag(const char *name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_mpv, kPlainCommand, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::drain()
{
    m_drainQueued = false;
    while (m_mpv) {
        const mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    publish();
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        const bool has = p->format != MPV_FORMAT_NONE && p->data;
        const bool flag = has && p->format == MPV_FORMAT_FLAG && *static_cast<int *>(p->data) != 0;
        const double number = has && p->format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(p->data) : 0.0;
        const qint64 integer = has && p->format == MPV_FORMAT_INT64 ? *static_cast<int64_t *>(p->data) : 0;
        switch (event.reply_userdata) {
        case kPause: m_paused = flag; break;
        case kEofReached: m_eofReached = flag; break;
        case kTimePos: m_timePos = number; break;
        case kDuration: m_durationSeconds = number; break;
        case kVolume: if (has) m_rawVolume = number; break;
        case kPausedForCache: m_pausedForCache = flag; break;
        case kCacheTime: m_cacheSeconds = number; break;
        case kPlaylistPos: m_playlistPos = has ? integer : -1; break;
        case kPlaylistCount: m_playlistCount = integer; break;
        default: break;
        }
        break;
    }
    case MPV_EVENT_START_FILE:
        m_loading = true;
        m_started = false;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // The first picture of a file, or the one after a seek.
        if (!m_started)
            noteSoundDevice();
        m_loading = false;
        m_started = true;
        finishSeeks(true);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        m_loading = false;
        m_started = false;
        finishSeeks(false);
        if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
            qCWarning(lcTavlion) << "The stream could not be played:" << mpv_error_string(end->error);
            Q_EMIT loadFailed();
        }
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY: {
        auto it = m_displayOptions.find(event.reply_userdata);
        if (it == m_displayOptions.end())
            break;
        if (event.error < 0)
            qCWarning(lcTavlion) << "video display option" << it->second << "refused:" << mpv_error_string(event.error);
        m_displayOptions.erase(it);
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        auto it = m_seeks.find(event.reply_userdata);
        if (event.reply_userdata == kPlainCommand || it == m_seeks.end())
            break;
        if (event.error < 0) {
            SeekDone done = std::move(it->second.done);
            m_seeks.erase(it);
            if (done)
                done(false);
        } else {
            it->second.accepted = true;
        }
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::finishSeeks(bool completed)
{
    std::vector<SeekDone> ready;
    for (auto it = m_seeks.begin(); it != m_seeks.end();) {
        if (it->second.accepted || !completed) {
            ready.push_back(std::move(it->second.done));
            it = m_seeks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &done : ready) {
        if (done)
            done(completed);
    }
}

void MpvPlayer::publish()
{
    const bool playing = m_started && !m_paused && !m_eofReached;
    const bool completed = m_started && m_eofReached;
    const qint64 position = toMs(m_timePos);
    const qint64 duration = toMs(m_durationSeconds);
    const bool buffering = m_mpv && (m_loading || (m_started && m_pausedForCache));
    const qint64 buffer = toMs(m_cacheSeconds);
    const Playlist playlist{int(m_playlistPos), int(m_playlistCount)};

    // Assign everything before the first signal, so a listener reads one consistent state.
    const bool playingChanged = std::exchange(m_playing, playing) != playing;
    const bool completedChanged = std::exchange(m_completed, completed) != completed;
    const bool positionChanged = std::exchange(m_positionMs, position) != position;
    const bool durationChanged = std::exchange(m_durationMs, duration) != duration;
    const bool bufferingChanged = std::exchange(m_buffering, buffering) != buffering;
    const bool bufferChanged = std::exchange(m_bufferMs, buffer) != buffer;
    const bool playlistChanged = !(std::exchange(m_playlist, playlist) == playlist);
    const bool volumeChanged = std::exchange(m_volume, m_rawVolume) != m_rawVolume;

    if (positionChanged)
        Q_EMIT this->positionChanged(position);
    if (volumeChanged)
        Q_EMIT this->volumeChanged(m_volume);
    if (durationChanged)
        Q_EMIT this->durationChanged(duration);
    if (bufferChanged)
        Q_EMIT this->bufferChanged(buffer);
    if (bufferingChanged)
        Q_EMIT this->bufferingChanged(buffering);
    if (completedChanged)
        Q_EMIT this->completedChanged(completed);
    if (playlistChanged)
        Q_EMIT this->playlistChanged(playlist);
    if (playingChanged)
        Q_EMIT this->playingChanged(playing);
}
