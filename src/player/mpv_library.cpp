#include "player/mpv_library.h"

#include "platform/memory_tuning.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTimer>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace MpvLibrary {

// Its core, demuxers, outputs and the threads of scripts, all named "mpv/..." by libmpv itself.
// mpv_terminate_destroy() returns once the player is gone, but a script's thread may still be
// on its way out through the library's code then; unmapping the library under it ends the
// process.
int threadsLeft()
{
#ifdef Q_OS_LINUX
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("mpv/"))
            continue;
        // A thread that has exited (a zombie, or going) runs no code any more.
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        const char state = end >= 0 && end + 2 < line.size() ? line.at(end + 2) : 'R';
        if (state != 'Z' && state != 'X')
            ++count;
    }
    return count;
#else
    return 0;
#endif
}

namespace {

// One resolved function; cleared when the library closes.
struct Slot
{
    const char *name;
    std::atomic<QFunctionPointer> function{nullptr};
    bool listed = false;
};

struct State
{
    std::mutex mutex;
    QLibrary library;
    bool open = false;
    bool missing = false; // a failed opening is not tried again
    QString error;
    std::vector<Slot *> resolved;
    std::unordered_set<mpv_handle *> players;
    // A member back among title pages and link choosers often plays again within a minute:
    // the library stays for that long, so the play does not wait for it to load again.
    std::chrono::milliseconds closeDelay{60000};
    quint64 lastDeparture = 0; // which departure the pending close belongs to
    bool closeSoon = false; // closeWhenUnused() was asked and no player came since
    quint64 openings = 0;
};

std::atomic<bool> g_open{false};

// How soon a close that found libmpv's threads still running is tried again.
constexpr std::chrono::milliseconds kThreadsRetry{50};

State &state()
{
    // Never destroyed: players may still call in while static objects go away at exit.
    static State *s = new State;
    return *s;
}

bool openLocked(State &s)
{
    if (s.open)
        return true;
    if (s.missing)
        return false;
#ifdef Q_OS_WIN
    const QStringList names{QStringLiteral("libmpv-2"), QStringLiteral("mpv-2"), QStringLiteral("mpv-1")};
    for (const QString &name : names) {
        s.library.setFileName(name);
        if ((s.open = s.library.load()))
            break;
    }
#else
    s.library.setFileNameAndVersion(QStringLiteral("mpv"), 2);
    s.open = s.library.load();
    if (!s.open) {
        s.library.setFileName(QStringLiteral("mpv"));
        s.open = s.library.load();
    }
#endif
    g_open = s.open;
    if (s.open)
        ++s.openings;
    if (!s.open) {
        s.missing = true;
        s.error = s.library.errorString();
        qCWarning(lcTavlion).noquote() << "libmpv could not be loaded:" << s.error;
    }
    return s.open;
}

QFunctionPointer resolve(Slot &slot)
{
    if (const QFunctionPointer fn = slot.function.load(std::memory_order_acquire))
        return fn;
    State &s = state();
    const std::lock_guard lock(s.mutex);
    if (!openLocked(s))
        return nullptr;
    const QFunctionPointer fn = s.library.resolve(slot.name);
    if (!fn) {
        qCWarning(lcTavlion) << "libmpv has no" << slot.name;
        return nullptr;
    }
    slot.function.store(fn, std::memory_order_release);
    if (!slot.listed) {
        slot.listed = true;
        s.resolved.push_back(&slot);
    }
    return fn;
}

void playerCreated(mpv_handle *mpv)
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    s.players.insert(mpv);
    s.closeSoon = false;
}

// Unloads the library; its functions are looked up again after the next opening.
bool unloadLocked(State &s)
{
    s.closeSoon = false;
    for (Slot *slot : s.resolved)
        slot->function.store(nullptr, std::memory_order_release);
    if (!s.library.unload()) {
        qCWarning(lcTavlion).noquote() << "libmpv stays loaded:" << s.library.errorString();
        return false;
    }
    s.open = false;
    g_open = false;
    // What the library's threads allocated and freed goes back to the system with it.
    MemoryTuning::giveBack();
    return true;
}

// Closes the library after `delay` on the application's thread, unless a player comes and goes
// again meanwhile (a later departure schedules its own close).
void scheduleClose(quint64 departure, std::chrono::milliseconds delay)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || delay.count() < 0)
        return;
    // Closed on the application's thread, the one that makes players, so that a new player
    // cannot be made while the library goes.
    QMetaObject::invokeMethod(app, [app, departure, delay] {
        QTimer::singleShot(delay, app, [departure] {
            State &s = state();
            {
                const std::lock_guard lock(s.mutex);
                if (s.lastDeparture != departure)
                    return;
            }
            closeIfUnused();
        });
    }, Qt::QueuedConnection);
}

// After mpv_terminate_destroy() or mpv_destroy() returned (on whichever thread ran it).
void playerDestroyed(mpv_handle *mpv)
{
    State &s = state();
    quint64 departure = 0;
    std::chrono::milliseconds delay{};
    {
        const std::lock_guard lock(s.mutex);
        if (!s.players.erase(mpv))
            return;
        if (!s.players.empty())
            return;
        departure = ++s.lastDeparture;
        delay = s.closeSoon ? std::chrono::milliseconds(0) : s.closeDelay;
    }
    scheduleClose(departure, delay);
}

} // namespace

bool load()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return openLocked(s);
}

bool isLoaded()
{
    return g_open;
}

quint64 openings()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return s.openings;
}

QString errorString()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return s.error;
}

int livePlayers()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return int(s.players.size());
}

std::chrono::milliseconds closeDelay()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return s.closeDelay;
}

void setCloseDelay(std::chrono::milliseconds delay)
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    s.closeDelay = delay;
}

void closeWhenUnused()
{
    State &s = state();
    quint64 departure = 0;
    {
        const std::lock_guard lock(s.mutex);
        if (!s.open)
            return;
        s.closeSoon = true;
        // A player still going (destroyed on a worker thread) closes the library as it goes.
        if (!s.players.empty())
            return;
        departure = ++s.lastDeparture;
    }
    scheduleClose(departure, std::chrono::milliseconds(0));
}

bool closeIfUnused()
{
    State &s = state();
    quint64 departure = 0;
    {
        const std::lock_guard lock(s.mutex);
        if (!s.open)
            return true;
        if (!s.players.empty())
            return false;
        if (threadsLeft() == 0)
            return unloadLocked(s);
        departure = s.lastDeparture;
    }
    // Tried again soon, unless a player comes and goes meanwhile (its departure schedules a
    // close of its own).
    scheduleClose(departure, kThreadsRetry);
    return false;
}

} // namespace MpvLibrary

// Each forwarder resolves its function at its first call after the library opened. The type comes from libmpv's own header, so a
// mismatch with the installed API fails to compile. Without the library a call does nothing
// and returns `fallback`; only mpv_create() can be reached that way, and its null answer is
// the documented failure.
#define TAVLION_MPV_FORWARD(ret, name, params, args, fallback)                                    \
    extern "C" ret name params                                                                     \
    {                                                                                              \
        using Fn = decltype(&::name);                                                              \
        static MpvLibrary::Slot slot{#name};                                                       \
        const Fn fn = reinterpret_cast<Fn>(MpvLibrary::resolve(slot));                             \
        if (!fn)                                                                                   \
            return fallback;                                                                       \
        return fn args;                                                                            \
    }

#define TAVLION_MPV_FORWARD_VOID(name, params, args)                                               \
    extern "C" void name params                                                                    \
    {                                                                                              \
        using Fn = decltype(&::name);                                                              \
        static MpvLibrary::Slot slot{#name};                                                       \
        const Fn fn = reinterpret_cast<Fn>(MpvLibrary::resolve(slot));                             \
        if (fn)                                                                                    \
            fn args;                                                                               \
    }

// client.h
TAVLION_MPV_FORWARD(unsigned long, mpv_client_api_version, (void), (), 0)
TAVLION_MPV_FORWARD(const char *, mpv_error_string, (int error), (error), "libmpv is not available")
TAVLION_MPV_FORWARD_VOID(mpv_free, (void *data), (data))
TAVLION_MPV_FORWARD(const char *, mpv_client_name, (mpv_handle *ctx), (ctx), "")
TAVLION_MPV_FORWARD(int64_t, mpv_client_id, (mpv_handle *ctx), (ctx), 0)
// The three that make and end players count them, so that the library closes after the last.
extern "C" mpv_handle *mpv_create(void)
{
    static MpvLibrary::Slot slot{"mpv_create"};
    const auto fn = reinterpret_cast<decltype(&::mpv_create)>(MpvLibrary::resolve(slot));
    mpv_handle *mpv = fn ? fn() : nullptr;
    if (mpv)
        MpvLibrary::playerCreated(mpv);
    return mpv;
}
TAVLION_MPV_FORWARD(int, mpv_initialize, (mpv_handle *ctx), (ctx), MPV_ERROR_UNINITIALIZED)
extern "C" void mpv_destroy(mpv_handle *ctx)
{
    static MpvLibrary::Slot slot{"mpv_destroy"};
    if (const auto fn = reinterpret_cast<decltype(&::mpv_destroy)>(MpvLibrary::resolve(slot)))
        fn(ctx);
    MpvLibrary::playerDestroyed(ctx);
}
extern "C" void mpv_terminate_destroy(mpv_handle *ctx)
{
    static MpvLibrary::Slot slot{"mpv_terminate_destroy"};
    if (const auto fn = reinterpret_cast<decltype(&::mpv_terminate_destroy)>(MpvLibrary::resolve(slot)))
        fn(ctx);
    MpvLibrary::playerDestroyed(ctx);
}
TAVLION_MPV_FORWARD(mpv_handle *, mpv_create_client, (mpv_handle *ctx, const char *name), (ctx, name), nullptr)
TAVLION_MPV_FORWARD(mpv_handle *, mpv_create_weak_client, (mpv_handle *ctx, const char *name), (ctx, name), nullptr)
TAVLION_MPV_FORWARD(int, mpv_load_config_file, (mpv_handle *ctx, const char *filename), (ctx, filename),
                    MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int64_t, mpv_get_time_us, (mpv_handle *ctx), (ctx), 0)
TAVLION_MPV_FORWARD_VOID(mpv_free_node_contents, (mpv_node *node), (node))
TAVLION_MPV_FORWARD(int, mpv_set_option, (mpv_handle *ctx, const char *name, mpv_format format, void *data),
                    (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_set_option_string, (mpv_handle *ctx, const char *name, const char *data),
                    (ctx, name, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command, (mpv_handle *ctx, const char **args), (ctx, args), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command_node, (mpv_handle *ctx, mpv_node *args, mpv_node *result),
                    (ctx, args, result), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command_ret, (mpv_handle *ctx, const char **args, mpv_node *result),
                    (ctx, args, result), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command_string, (mpv_handle *ctx, const char *args), (ctx, args),
                    MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command_async, (mpv_handle *ctx, uint64_t reply_userdata, const char **args),
                    (ctx, reply_userdata, args), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_command_node_async, (mpv_handle *ctx, uint64_t reply_userdata, mpv_node *args),
                    (ctx, reply_userdata, args), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD_VOID(mpv_abort_async_command, (mpv_handle *ctx, uint64_t reply_userdata), (ctx, reply_userdata))
TAVLION_MPV_FORWARD(int, mpv_set_property, (mpv_handle *ctx, const char *name, mpv_format format, void *data),
                    (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_set_property_string, (mpv_handle *ctx, const char *name, const char *data),
                    (ctx, name, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_set_property_async,
                    (mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data),
                    (ctx, reply_userdata, name, format, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_get_property, (mpv_handle *ctx, const char *name, mpv_format format, void *data),
                    (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(char *, mpv_get_property_string, (mpv_handle *ctx, const char *name), (ctx, name), nullptr)
TAVLION_MPV_FORWARD(char *, mpv_get_property_osd_string, (mpv_handle *ctx, const char *name), (ctx, name), nullptr)
TAVLION_MPV_FORWARD(int, mpv_get_property_async,
                    (mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format),
                    (ctx, reply_userdata, name, format), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_observe_property,
                    (mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format),
                    (mpv, reply_userdata, name, format), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_unobserve_property, (mpv_handle *mpv, uint64_t registered_reply_userdata),
                    (mpv, registered_reply_userdata), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(const char *, mpv_event_name, (mpv_event_id event), (event), nullptr)
TAVLION_MPV_FORWARD(int, mpv_event_to_node, (mpv_node *dst, mpv_event *src), (dst, src), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_request_event, (mpv_handle *ctx, mpv_event_id event, int enable), (ctx, event, enable),
                    MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_request_log_messages, (mpv_handle *ctx, const char *min_level), (ctx, min_level),
                    MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(mpv_event *, mpv_wait_event, (mpv_handle *ctx, double timeout), (ctx, timeout), nullptr)
TAVLION_MPV_FORWARD_VOID(mpv_wakeup, (mpv_handle *ctx), (ctx))
TAVLION_MPV_FORWARD_VOID(mpv_set_wakeup_callback, (mpv_handle *ctx, void (*cb)(void *d), void *d), (ctx, cb, d))
TAVLION_MPV_FORWARD_VOID(mpv_wait_async_requests, (mpv_handle *ctx), (ctx))
TAVLION_MPV_FORWARD(int, mpv_hook_add, (mpv_handle *ctx, uint64_t reply_userdata, const char *name, int priority),
                    (ctx, reply_userdata, name, priority), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_hook_continue, (mpv_handle *ctx, uint64_t id), (ctx, id), MPV_ERROR_UNINITIALIZED)
#if MPV_ENABLE_DEPRECATED
TAVLION_MPV_FORWARD(int, mpv_get_wakeup_pipe, (mpv_handle *ctx), (ctx), -1)
#endif

// render.h
TAVLION_MPV_FORWARD(int, mpv_render_context_create,
                    (mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params), (res, mpv, params),
                    MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_render_context_set_parameter, (mpv_render_context *ctx, mpv_render_param param),
                    (ctx, param), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD(int, mpv_render_context_get_info, (mpv_render_context *ctx, mpv_render_param param),
                    (ctx, param), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD_VOID(mpv_render_context_set_update_callback,
                         (mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx),
                         (ctx, callback, callback_ctx))
TAVLION_MPV_FORWARD(uint64_t, mpv_render_context_update, (mpv_render_context *ctx), (ctx), 0)
TAVLION_MPV_FORWARD(int, mpv_render_context_render, (mpv_render_context *ctx, mpv_render_param *params),
                    (ctx, params), MPV_ERROR_UNINITIALIZED)
TAVLION_MPV_FORWARD_VOID(mpv_render_context_report_swap, (mpv_render_context *ctx), (ctx))
TAVLION_MPV_FORWARD_VOID(mpv_render_context_free, (mpv_render_context *ctx), (ctx))

// stream_cb.h
TAVLION_MPV_FORWARD(int, mpv_stream_cb_add_ro,
                    (mpv_handle *ctx, const char *protocol, void *user_data, mpv_stream_cb_open_ro_fn open_fn),
                    (ctx, protocol, user_data, open_fn), MPV_ERROR_UNINITIALIZED)
