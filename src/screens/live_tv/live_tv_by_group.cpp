#include "screens/live_tv/live_tv_by_group.h"

#include "provider/app_stores.h"
#include "provider/live_tv_provider.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/player_selection.h"

namespace {

std::unique_ptr<BrowserItems> groupItems(AppStores &stores, const QString &title, const QString &type)
{
    using Channels = PagedBrowserItems<LiveTvModel>;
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
    , m_groupTitle(std::move(groupTitle))
    , m_groupType(std::move(groupType))
{
    setObjectName(QStringLiteral("LiveTvByGroup"));
}
