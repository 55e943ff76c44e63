#pragma once

// The start request and the refresh of the two live TV dashboards, which ask for the live groups
// the same way:
// - listStat: 1 second after the page opens, the group request goes out;
// - a refresh (a pull, or a key on the older page) keeps the indicator up for 2 seconds, sends
//   the request, and runs listStat once more, so a second request follows 1 second later.
// The waits run through one replaceable function so tests can run them by hand.

#include <QObject>

#include <functional>

class LiveTvProvider;
class PullToRefresh;
class QAbstractScrollArea;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace LiveDashRefresh {

inline constexpr int kRefreshWaitMs = 2000;
inline constexpr int kListStatWaitMs = 1000;

// Runs `done` after `ms` unless `context` is gone by then.
using Wait = std::function<void(QObject *context, int ms, std::function<void()> done)>;
// Replaces the waits (empty: timers again).
void setWait(Wait wait);
void wait(QObject *context, int ms, std::function<void()> done);

// Waits 1 second, then asks for the groups. Callers do not wait for it.
void listStat(QObject *context, LiveTvProvider &live);
// Asks for the groups now, then runs listStat.
void refreshNow(QObject *context, LiveTvProvider &live);
// The pull-to-refresh indicator of a dashboard's list area: 2 seconds, then refreshNow.
PullToRefresh *attach(QAbstractScrollArea *area, LiveTvProvider &live);

} // namespace LiveDashRefresh

// The scrolling list both dashboards show their rows in: "Loading..." until the groups arrive,
// then the rows, 4 apart, from the top.
struct LiveDashList
{
    QScrollArea *scroll = nullptr;
    QWidget *content = nullptr;
    QLabel *loading = nullptr;
    QVBoxLayout *rows = nullptr;
};

LiveDashList makeLiveDashList(QWidget *page);
