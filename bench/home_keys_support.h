/*
 * Supplies the parts of the home-key benchmark: the fake answers' delays and server key, an
 * application that passes every GUI-thread event through an optional hook and an optional
 * exclusive-time profile, nearest-rank statistics, the objects of one page opening, a check that
 * the page is fully laid out, and the report of the slowest keys. notify() wraps notifyHooked(),
 * so profiled time includes the hook's own work. The caller fills FrameRecord and KeyRecord from
 * the hook and hands the records to printSlowestKeys().
 */
#pragma once
// What the home key benchmark is made of: its answers and timings, the application that times
// every event, the session of one opening, and the report of the slowest keys.
#include "fake_api_server.h"
#include "home_payloads.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/assets.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "network/pinned_certificate.h"
#include "utils/widgets/image_loader.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace homekeys {

using namespace homepayload;
// The window is up and painted before the answers come; the home rows, the biggest answer and
// the most work for the page, come last, so (a) covers building and painting all of them.
constexpr int kAnswerDelayMs = 300;
// 150 ms after the banners and live answers, so the home rows are always the third answer to
// arrive, the one that (a) times from.
constexpr int kRowsAnswerDelayMs = 450;
inline const QByteArray kServerKey = QByteArrayLiteral("bench-home-keys-server-key");

// Any type not listed becomes "Event" followed by its number, so unnamed types still get separate
// profile entries.
inline QString eventName(QEvent::Type type)
{
    switch (type) {
    case QEvent::Paint: return QStringLiteral("Paint");
    case QEvent::KeyPress: return QStringLiteral("KeyPress");
    case QEvent::KeyRelease: return QStringLiteral("KeyRelease");
    case QEvent::LayoutRequest: return QStringLiteral("LayoutRequest");
    case QEvent::UpdateRequest: return QStringLiteral("UpdateRequest");
    case QEvent::Resize: return QStringLiteral("Resize");
    case QEvent::Move: return QStringLiteral("Move");
    case QEvent::FocusIn: return QStringLiteral("FocusIn");
    case QEvent::FocusOut: return QStringLiteral("FocusOut");
    case QEvent::Timer: return QStringLiteral("Timer");
    case QEvent::MetaCall: return QStringLiteral("MetaCall");
    case QEvent::Polish: return QStringLiteral("Polish");
    case QEvent::StyleChange: return QStringLiteral("StyleChange");
    default: return QStringLiteral("Event%1").arg(int(type));
    }
}

// Pairs sort by time, then by name on ties, largest first; at most 15 lines are printed, with
// nanoseconds shown as milliseconds.
inline void printProfile(const QHash<QString, qint64> &profile, const char *what)
{
    QList<QPair<qint64, QString>> top;
    for (auto it = profile.cbegin(); it != profile.cend(); ++it)
        top.append({it.value(), it.key()});
    std::sort(top.begin(), top.end(), std::greater<>());
    std::printf("   where the time of %s went (exclusive, per event type and receiver class):\n", what);
    for (int i = 0; i < std::min<int>(15, int(top.size())); ++i)
        std::printf("   %8.1f ms  %s\n", double(top[i].first) / 1e6, qPrintable(top[i].second));
}

// Repaints of the window report here: the notify() hook sees every update request.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    // Called with after false before each GUI-thread event; it is called with after true only for
    // UpdateRequest, and for Paint when hookAfterPaints is set.
    std::function<void(QObject *receiver, QEvent *event, bool after)> hook;
    bool hookAfterPaints = false;

    // With profiling on: exclusive time per (event type, receiver class).
    bool profiling = false;
    // Key "EventName ClassName", value exclusive nanoseconds: time spent in that event minus the
    // time spent in the events dispatched inside it.
    QHash<QString, qint64> profile;
    // A stack with one slot per notify() still running; each slot collects the total time of the
    // events nested directly inside it.
    std::vector<qint64> childTime;
    QElapsedTimer profileClock;

    // Example: a Paint that takes 5 ms and dispatches nested events totalling 3 ms adds 2 ms to
    // its own entry, and the nested events record their own share.
    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (picture decoding) pass untouched: the hook and the profile
        // belong to the GUI thread.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (profiling) {
            const QString what = eventName(event->type()) + QLatin1Char(' ')
                                 + QLatin1String(receiver->metaObject()->className());
            childTime.push_back(0);
            const qint64 start = profileClock.nsecsElapsed();
            const bool result = notifyHooked(receiver, event);
            const qint64 total = profileClock.nsecsElapsed() - start;
            const qint64 children = childTime.back();
            childTime.pop_back();
            profile[what] += total - children;
            // The whole of this event, nested events included, counts as child time for the
            // enclosing event, if there is one.
            if (!childTime.empty())
                childTime.back() += total;
            return result;
        }
        return notifyHooked(receiver, event);
    }

    // Runs the hook around the real dispatch; with no hook set, it dispatches directly.
    bool notifyHooked(QObject *receiver, QEvent *event)
    {
        if (!hook)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        hook(receiver, event, false);
        const bool result = QApplication::notify(receiver, event);
        // The event's type is read before dispatch, so the after-call still depends only on the
        // type that was delivered.
        if (type == QEvent::UpdateRequest || (type == QEvent::Paint && hookAfterPaints))
            hook(receiver, event, true);
        return result;
    }
};

// v is taken by value, so sorting does not reorder the caller's samples.
inline double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    // Nearest rank: the value at or below which p of the samples lie.
    const size_t rank = size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(rank, v.size()) - 1];
}

struct Stats
{
    double median, p95, max;
};

inline Stats stats(const std::vector<double> &v)
{
    return {percentile(v, 0.5), percentile(v, 0.95), *std::max_element(v.begin(), v.end())};
}

// ns must be an earlier reading of the same clock; the result is in milliseconds.
inline double msSince(const QElapsedTimer &clock, qint64 ns)
{
    return double(clock.nsecsElapsed() - ns) / 1e6;
}

// Everything one opening of the home page needs; destroyed between runs.
struct Session
{
    std::unique_ptr<QTemporaryDir> imageCache;
    std::unique_ptr<QNetworkAccessManager> imageNetwork;
    std::unique_ptr<ImageLoader> images;
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    NewHome *home = nullptr;

    // The window goes first, while the stores it was built from still exist. The global loader
    // instance is cleared before the loader is destroyed. imageNetwork and imageCache are
    // destroyed afterwards, in reverse order of declaration.
    ~Session()
    {
        window.reset();
        Navigator::setInstance(nullptr);
        ImageLoader::setInstance(nullptr);
        images.reset();
        stores.reset();
    }
};

// True when every row, tile and banner has its place: the page the member is meant to see.
inline bool laidOut(NewHome *home)
{
    // First the counts: rows, banners and live tiles must match the payload constants.
    if (home->rowSectionCount() != kRows)
        return false;
    if (home->findChildren<HomeTile *>("bannerTile").size() != kBanners)
        return false;
    if (home->findChildren<HomeTile *>("liveTile").size() != kLiveEntries)
        return false;
    int previousBottom = -1;
    // Row sections are numbered from 3 on; sections 1 and 2 are the banners and the live strip.
    for (int s = 3; s < 3 + kRows; ++s) {
        HomeSection *row = home->section(s);
        if (!row || !row->isVisible() || row->height() <= 0)
            return false;
        const int top = row->mapTo(home, QPoint(0, 0)).y();
        // Rows must stack strictly downwards without overlap. Example: a row at top 100 with
        // height 50 leaves previousBottom 149, so the next row must start at 150 or below.
        if (top <= previousBottom)
            return false;
        previousBottom = top + row->height() - 1;
        // Only direct children of the strip count as cards, and each row must hold exactly kTitles
        // of them, visible, with positive width and strictly increasing, non-overlapping x.
        const auto cards = row->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly);
        if (cards.size() != kTitles)
            return false;
        int previousRight = -1;
        for (const HomeTile *card : cards) {
            if (!card->isVisible() || card->width() <= 0 || card->x() <= previousRight)
                return false;
            previousRight = card->x() + card->width() - 1;
        }
    }
    return true;
}

struct FrameRecord
{
    // Painted pixels per widget class, summed over every rectangle of each paint region.
    QHash<QString, qint64> area;
    QHash<QString, int> widgets;
    QStringList detail; // each painted widget: class, name, region in window coordinates
    // Summed time inside the paint handlers; frameNs is the whole update request, so their
    // difference is the rest of the frame.
    qint64 paintNs = 0;
    qint64 frameNs = 0;
};

struct KeyRecord
{
    int step, key, row, column;
    double ms, handlingMs;
    // ownFrame is true when the key's own synchronous frame painted the selected tile; the scroll
    // flags compare positions before and after the key.
    bool ownFrame, pageScrolled, stripScrolled;
    QStringList running;
    FrameRecord frame;
};

// The slowest 5 % of keys' first changed frames: what each painted, how its time split, which
// animations of earlier keys were running; then those keys grouped by cause.
inline void printSlowestKeys(const std::vector<KeyRecord> &records)
{
        std::vector<KeyRecord> slow = records;
        std::sort(slow.begin(), slow.end(), [](const KeyRecord &x, const KeyRecord &y) { return x.ms > y.ms; });
        // The slowest 5 %, rounded up, and at least one: 40 records keep 2, 3 records keep 1.
        slow.resize(std::max<size_t>(1, (slow.size() + 19) / 20));
        auto causeOf = [](const KeyRecord &k) {
            QString cause = k.key == Qt::Key_Right ? QStringLiteral("Right") : QStringLiteral("Down");
            // Section row 1 is the banners and row 2 the live strip; any other row is a title row.
            cause += k.row == 1 ? QStringLiteral(" banners") : k.row == 2 ? QStringLiteral(" live") : QStringLiteral(" row");
            if (!k.ownFrame)
                cause += QStringLiteral(", in a later frame");
            if (k.pageScrolled)
                cause += QStringLiteral(", page scrolled");
            if (k.stripScrolled)
                cause += QStringLiteral(", strip scrolled");
            cause += QStringLiteral("; running: ") + (k.running.isEmpty() ? QStringLiteral("nothing") : k.running.join(", "));
            return cause;
        };
        std::printf("   the slowest %zu keys' first changed frames (step, key, section row/column: total ms = "
                    "handling + painting + rest of the frame; painted area per class):\n",
                    slow.size());
        for (const KeyRecord &k : slow) {
            const double paintMs = double(k.frame.paintNs) / 1e6;
            const double frameMs = double(k.frame.frameNs) / 1e6;
            QList<QPair<qint64, QString>> areas;
            for (auto it = k.frame.area.cbegin(); it != k.frame.area.cend(); ++it)
                areas.append({it.value(), it.key()});
            std::sort(areas.begin(), areas.end(), std::greater<>());
            QStringList parts;
            qint64 total = 0;
            for (const auto &a : std::as_const(areas)) {
                total += a.first;
                // Only the four largest classes are named, but total sums the area of every class.
                if (parts.size() < 4)
                    parts << QStringLiteral("%1 x%2 %3k").arg(a.second).arg(k.frame.widgets.value(a.second)).arg(a.first / 1000);
            }
            // The third term is the frame time not spent painting, which the file's opening
            // comment attributes mostly to the flush to the display.
            std::printf("   %3d %-5s %2d/%-2d %6.2f = %5.2f + %5.2f + %5.2f  %lldk px: %s\n      %s\n", k.step,
                        k.key == Qt::Key_Right ? "Right" : "Down", k.row, k.column, k.ms, k.handlingMs, paintMs,
                        frameMs - paintMs, total / 1000, qPrintable(parts.join(QStringLiteral(", "))),
                        qPrintable(causeOf(k)));
            // The detail lists are printed only for the three slowest keys, which come first after
            // the sort.
            if (qEnvironmentVariableIsSet("BENCH_KEYS_DETAIL") && &k - slow.data() < 3)
                std::printf("      %s\n", qPrintable(k.frame.detail.join(QStringLiteral("\n      "))));
        }
        QHash<QString, QPair<int, double>> groups;
        for (const KeyRecord &k : slow) {
            auto &g = groups[causeOf(k)];
            g.first += 1;
            g.second += k.ms;
        }
        QList<QPair<int, QString>> order;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            order.append({it.value().first, it.key()});
        // Groups are listed by how many slow keys they hold, most first; ties are ordered by the
        // cause text.
        std::sort(order.begin(), order.end(), std::greater<>());
        std::printf("   grouped by cause (keys, mean ms):\n");
        for (const auto &o : std::as_const(order))
            std::printf("   %3d  %6.2f  %s\n", o.first, groups.value(o.second).second / o.first, qPrintable(o.second));
        // Every key of the same kinds, for comparison: how common each cause is overall.
        QHash<QString, QPair<int, double>> everyKey;
        for (const KeyRecord &k : records) {
            auto &g = everyKey[causeOf(k)];
            g.first += 1;
            g.second += k.ms;
        }
        std::printf("   the same causes over all %zu keys (keys, mean ms):\n", records.size());
        // The causes are listed in the same order as the slow groups, so each line sits beside its
        // slow-key counterpart; the counts here cover every recorded key.
        for (const auto &o : std::as_const(order))
            std::printf("   %3d  %6.2f  %s\n", everyKey.value(o.second).first,
                        everyKey.value(o.second).second / std::max(1, everyKey.value(o.second).first),
                        qPrintable(o.second));
}

} // namespace homekeys
