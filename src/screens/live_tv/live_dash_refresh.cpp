#include "screens/live_tv/live_dash_refresh.h"

#include "provider/live_tv_provider.h"
#include "utils/widgets/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

namespace {

LiveDashRefresh::Wait &replacedWait()
{
    static LiveDashRefresh::Wait w;
    return w;
}

} // namespace

namespace LiveDashRefresh {

void setWait(Wait w)
{
    replacedWait() = std::move(w);
}

void wait(QObject *context, int ms, std::function<void()> done)
{
    if (const Wait &w = replacedWait()) {
        w(context, ms, [guard = QPointer<QObject>(context), done = std::move(done)] {
            if (guard)
                done();
        });
        return;
    }
    QTimer::singleShot(ms, context, std::move(done));
}

void listStat(QObject *context, LiveTvProvider &live)
{
    // The store outlives every page, so only the page is guarded.
    wait(context, kListStatWaitMs, [&live] { live.getLiveTvDashApi(); });
}

void refreshNow(QObject *context, LiveTvProvider &live)
{
    live.getLiveTvDashApi();
    listStat(context, live);
}

PullToRefresh *attach(QAbstractScrollArea *area, LiveTvProvider &live)
{
    auto *pull = new PullToRefresh(area, [area, &live] { refreshNow(area, live); });
    pull->setRefreshDelay(kRefreshWaitMs);
    pull->setWait([area](int ms, std::function<void()> done) { wait(area, ms, std::move(done)); });
    return pull;
}

} // namespace LiveDashRefresh
