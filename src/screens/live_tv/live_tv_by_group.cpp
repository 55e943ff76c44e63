#include "screens/live_tv/live_tv_by_group.h"

#include "provider/app_stores.h"
#include "provider/live_tv_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_channel_views.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/player_selection.h"
#include "utils/widgets/remote_focus_container.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

using Channels = PagedBrowserItems<LiveTvModel>;

std::unique_ptr<BrowserItems> groupItems(AppStores &stores, const QString &title, const QString &type)
{
    LiveTvProvider *live = &stores.get<LiveTvProvider>();
    Channels::Binding binding;
    binding.store = live;
    binding.firstPage = [live, title, type] { return live->getLiveByName(title, type); };
    binding.nextPage = [live, title, type](const Channels::ListPtr &list) { live->loadMoreLives(title, type, list); };
    binding.makeStrip = [](QWidget *parent) { return new LiveTileStrip(LiveTileLooks::group(), false, parent); };
    binding.fill = [](RowStrip *strip, const QList<LiveTvModel> &items, const QStringList &keys) {
        static_cast<LiveTileStrip *>(strip)->setItems(items, keys);
    };
    binding.open = [&stores, live](const LiveTvModel &item) -> QWidget * {
        // The channel page starts on its spinner, never on the channel shown before.
        live->clearLiveTvDetail();
        return new PlayerSelection(stores, item);
    };
    return std::make_unique<Channels>(std::move(binding));
}

} // namespace

LiveTvByGroup::LiveTvByGroup(AppStores &stores, QString groupTitle, QString groupType, QWidget *parent)
    : PosterRowBrowser(stores, groupItems(stores, groupTitle, groupType), PosterRowBrowserOptions::liveGroup(groupTitle),
                       parent)
    , m_stores(stores)
    , m_groupTitle(std::move(groupTitle))
    , m_groupType(std::move(groupType))
{
    setObjectName(QStringLiteral("LiveTvByGroup"));
    // Until rows arrive the back button is the page's control; the first row takes the focus
    // from it when it is shown.
    if (header())
        Navigator::setDefaultFocus(this, header()->backButton());
    if (RemoteFocusContainer *back = header() ? header()->backButton() : nullptr)
        back->installEventFilter(this);
    // After the browser's own handlers, which build the rows and draw the selection.
    connect(&stores.get<LiveTvProvider>(), &Store::changed, this, &LiveTvByGroup::onRowsChanged);
    connect(&controller(), &PosterRowController::selectionChanged, this, &LiveTvByGroup::updateFocusLooks);
    connect(qApp, &QApplication::focusChanged, this, &LiveTvByGroup::updateFocusLooks);
    onRowsChanged();
}

LiveTvByGroup::~LiveTvByGroup()
{
    // The browser below takes its rows down after this part is gone: the focus moves that
    // causes must not come back here.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&controller(), nullptr, this, nullptr);
    disconnect(&m_stores.get<LiveTvProvider>(), nullptr, this, nullptr);
    if (header())
        header()->backButton()->removeEventFilter(this);
}

void LiveTvByGroup::onRowsChanged()
{
    const auto &channels = static_cast<const Channels &>(items());
    const LiveTvProvider &live = m_stores.get<LiveTvProvider>();
    QString line = QStringLiteral("Loading...");
    if (live.channelsFailed(channels.list()))
        line = QStringLiteral("Could not load channels.");
    else if (channels.pagesLoaded() > 0 && channels.rowCount() == 0)
        line = QStringLiteral("No channels in this group.");
    if (emptyLabel())
        emptyLabel()->setText(line);
    placeEmptyFocus();
    updateFocusLooks();
}

void LiveTvByGroup::placeEmptyFocus()
{
    if (rowCount() > 0 || !header() || !isVisible())
        return;
    // Nothing in the list can hold the focus: the back button has it, unless a key has taken
    // the focus elsewhere in the header since the page opened.
    QWidget *focus = QApplication::focusWidget();
    const bool opening = focus == header()->topFocusStop() && !header()->wasKeyed();
    if (!focus || focus == this || !focus->isVisible() || opening)
        header()->backButton()->setFocus(Qt::OtherFocusReason);
}

void LiveTvByGroup::showEvent(QShowEvent *event)
{
    PosterRowBrowser::showEvent(event);
    // After the navigator has given the page its first focus.
    QTimer::singleShot(0, this, [this] {
        placeEmptyFocus();
        updateFocusLooks();
    });
}

bool LiveTvByGroup::eventFilter(QObject *watched, QEvent *event)
{
    // The back button is the selection whenever it holds the focus, however it came to it: the
    // highlight never stays on a tile of a row that lost it.
    if (header() && watched == header()->backButton() && event->type() == QEvent::FocusIn)
        controller().backButtonKeyReleased();
    return PosterRowBrowser::eventFilter(watched, event);
}

void LiveTvByGroup::updateFocusLooks()
{
    // A row's strip answers for its tiles (it draws the selected one); the back button here.
    if (PushedHeader *h = header())
        LiveFocusLook::set(h->backButton(), h->isBackSelected());
}
