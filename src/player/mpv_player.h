#pragma once

// One libmpv player, owned by one screen.
//
// Everything here runs on the GUI thread. libmpv plays on its own threads and only wakes us:
// the wakeup callback queues one drain, which empties mpv's event queue and turns the events
// into one state (playing, completed, position, duration, volume, buffering, buffered-up-to,
// playlist). Each value has its own change signal, emitted once per drain at most, so a burst
// of position updates reaches the screen as one. Commands are sent asynchronously: a GUI call
// never waits for the core, which may be busy opening a slow stream.
//
// Only absolute http and https addresses are played; anything else (files, mpv's own
// protocols, relative paths) is refused before it reaches libmpv. TLS certificates are checked.
// Stream addresses are never logged, not even in errors.
//
// dispose() (also run by the destructor) first lets the video view free its render context
// (the aboutToDispose signal, delivered directly), then hands the mpv instance to a worker
// thread to be destroyed, so closing a player that is still opening a stream returns at once.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <map>

struct AppConfig;
struct mpv_handle;
struct mpv_event;

class MpvPlayer : public QObject
{
    Q_OBJECT
public:
    struct Configuration
    {
        // False: no picture is made (vo=null), for players nobody looks at.
        bool videoOutput = true;
        // False: no sound device is opened (ao=null).
        bool audioOutput = true;
        // Extra trusted certificates for https streams; empty uses the system's.
        QString caFile;
    };

    // Position in a playlist of `count` items; -1 when nothing is loaded.
    struct Playlist
    {
        int index = -1;
        int count = 0;
        bool operator==(const Playlist &) const = default;
    };

    using Headers = QList<QPair<QString, QString>>;
    using SeekDone = std::function<void(bool completed)>;

    // The player layer's default configuration for this build: in a development build the
    // sample service's certificate is trusted for streams as it is for the API.
    static Configuration configurationFor(const AppConfig &config);
    // What a new player gets when it is given no configuration; tests adjust it.
    static Configuration &defaultConfiguration();

    // Sets the options every player of the client starts with on `mpv`, made and not yet
    // initialised.
    static void applyOptions(mpv_handle *mpv, const Configuration &configuration);

    explicit MpvPlayer(QObject *parent = nullptr);
    explicit MpvPlayer(const Configuration &configuration, QObject *parent = nullptr);
    ~MpvPlayer() override;

    // False when libmpv could not be opened or refused to start; every call then does nothing.
    bool isValid() const { return m_mpv != nullptr; }
    const Configuration &configuration() const { return m_configuration; }
    // For the video view's render context only.
    mpv_handle *handle() const { return m_mpv; }

    static bool isPlayableAddress(const QString &address);

    // Opens `address` with extra request headers (in order; an empty value is still sent) and
    // starts playing it. False, with nothing sent to libmpv, for an address that is not
    // absolute http(s).
    bool open(const QString &address, const Headers &headers = {});
    void play();
    void pause();
    // After the end, starts again from the beginning.
    void playOrPause();
    // Absolute position in milliseconds. `done` runs once the picture at the new position is
    // ready (true), or when the seek could not be made (false: nothing loaded, player gone).
    void seek(qint64 positionMs, SeekDone done = {});
    // Clamped to 0..100.
    void setVolume(double volume);
    void next();
    void previous();

    // Sets an mpv option of the picture (fit, subtitles, background) while playing.
    void setDisplayOption(const char *name, const QString &value);

    void dispose();

    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    qint64 position() const { return m_positionMs; }
    qint64 duration() const { return m_durationMs; }
    double volume() const { return m_volume; }
    bool buffering() const { return m_buffering; }
    qint64 buffer() const { return m_bufferMs; }
    Playlist playlist() const { return m_playlist; }

Q_SIGNALS:
    void playingChanged(bool playing);
    void completedChanged(bool completed);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void volumeChanged(double volume);
    void bufferingChanged(bool buffering);
    void bufferChanged(qint64 bufferMs);
    void playlistChanged(MpvPlayer::Playlist playlist);
    // The media could not be opened or broke off.
    void loadFailed();
    // Emitted directly before libmpv goes: a render context on this player must be freed now.
    void aboutToDispose();

private Q_SLOTS:
    void drain();

private:
    static void onWakeup(void *self);
    void create();
    void handleEvent(const mpv_event &event);
    // At a file's first picture: remembers for the next players when its sound found no device.
    void noteSoundDevice();
    void publish();
    void finishSeeks(bool completed);
    void command(std::initializer_list<const char *> args, quint64 replyId = 0);
    void setFlag(const char *name, bool value);

    Configuration m_configuration;
    mpv_handle *m_mpv = nullptr;
    std::atomic<bool> m_drainQueued{false};

    // Raw values as mpv reports them.
    bool m_paused = false;
    bool m_eofReached = false;
    bool m_pausedForCache = false;
    bool m_loading = false;  // from loadfile to the first picture (or the failure)
    bool m_started = false;  // playback of the current file has begun
    double m_timePos = 0;
    double m_durationSeconds = 0;
    double m_cacheSeconds = 0;
    double m_rawVolume = 100;
    qint64 m_playlistPos = -1;
    qint64 m_playlistCount = 0;

    // Published state.
    bool m_playing = false;
    bool m_completed = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    double m_volume = 100;
    bool m_buffering = false;
    qint64 m_bufferMs = 0;
    Playlist m_playlist;

    struct PendingSeek
    {
        SeekDone done;
        bool accepted = false; // mpv took the command; waiting for the picture
    };
    std::map<quint64, PendingSeek> m_seeks;
    std::map<quint64, QByteArray> m_displayOptions; // replies still due, by id
    quint64 m_nextReplyId = 1;
};
