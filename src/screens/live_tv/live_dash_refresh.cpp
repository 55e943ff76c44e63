/*
 * Schedules the two dashboards' group requests and builds the list area they share. Every delay
 * goes through wait: a function installed with setWait takes over, with done wrapped so it is
 * dropped once the context object is gone, and otherwise a Qt single-shot timer bound to the
 * context runs it. refreshNow sends one request at once and a second through listStat, and attach
 * sends a PullToRefresh's own waits through the same wait.
 */
#include "screens/live_tv/live_dash_refresh.h"

#include "provider/live_tv_provider.h"
#include "utils/theme.h"
#include "utils/widgets/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A function-local static, so the replacement is built on first use and shared by every caller in
// the process.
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
    // An empty std::function tests false, so after setWait with an empty Wait this falls through
    // to the timer again.
    if (const Wait &w = replacedWait()) {
        w(context, ms, [guard = QPointer<QObject>(context), done = std::move(done)] {
            if (guard)
                done();
        });
        return;
    }
    // The timer is bound to context, so Qt drops it if context is destroyed before it fires.
    QTimer::singleShot(ms, context, std::move(done));
}

void listStat(QObject *context, LiveTvProvider &live)
{
    // The store outlives every page, so only the page is guarded.
    wait(context, kListStatWaitMs, [&live] { live.getLiveTvDashApi(); });
}

void refreshNow(QObject *context, LiveTvProvider &live)
{
    // Example: a pull at 0 s keeps the indicator up for 2 s, then this request goes out at 2 s and
    // listStat's follows at 3 s.
    live.getLiveTvDashApi();
    listStat(context, live);
}

PullToRefresh *attach(QAbstractScrollArea *area, LiveTvProvider &live)
{
    auto *pull = new PullToRefresh(area, [area, &live] { refreshNow(area, live); });
    pull->setRefreshDelay(kRefreshWaitMs);
    // The indicator's own delay is keyed to the area and goes through wait too, so a replaced wait
    // controls it as well.
    pull->setWait([area](int ms, std::function<void()> done) { wait(area, ms, std::move(done)); });
    return pull;
}

} // namespace LiveDashRefresh

// The scroll area is parented to page; content has no parent until setWidget at the end hands it
// to the scroll area.
LiveDashList makeLiveDashList(QWidget *page)
{
    LiveDashList l;
    l.scroll = new QScrollArea(page);
    l.scroll->setObjectName(QStringLiteral("liveDashboardList"));
    l.scroll->setFrameShape(QFrame::NoFrame);
    l.scroll->setFocusPolicy(Qt::NoFocus);
    l.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l.scroll->setWidgetResizable(true);
    l.scroll->viewport()->setAutoFillBackground(false);
    l.content = new QWidget;
    l.content->setObjectName(QStringLiteral("liveDashboardContent"));
    l.content->setAutoFillBackground(false);
    auto *content = new QVBoxLayout(l.content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    l.loading = new QLabel(QStringLiteral("Loading..."), l.content);
    l.loading->setObjectName(QStringLiteral("loadingText"));
    l.loading->setAlignment(Qt::AlignCenter);
    l.loading->setFont(Themes::current().textTheme.titleSmall.font);
    l.loading->setStyleSheet(QStringLiteral("color:white;"));
    content->addWidget(l.loading, 1);
    l.rows = new QVBoxLayout;
    l.rows->setContentsMargins(0, 0, 0, 0);
    l.rows->setSpacing(4);
    content->addLayout(l.rows);
    content->addStretch();
    l.scroll->setWidget(l.content);
    return l;
}
