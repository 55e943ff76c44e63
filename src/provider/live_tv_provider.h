#pragma once

#include "model/live_tv_model.h"
#include "network/network_call_controller.h"
#include "provider/paged_row_list.h"
#include "provider/request_fields.h"
#include "provider/store.h"

#include <QList>
#include <QString>

#include <optional>

class AppStores;

// One live group of the live TV dashboards: its title, its kind and its channels and matches
// in the order of the reply.
struct LiveGroup
{
    QString title;
    std::optional<QString> type;
    QList<LiveTvModel> data;
};

// Live television: the home pages' live strip, the live groups of the live dashboards, the
// channels of one group page by page, and the channel the live channel page shows. Every
// request carries "link_type" "drm"; none carries the adult switch.
class LiveTvProvider : public Store
{
    Q_OBJECT
public:
    using RowList = PagedRowList<LiveTvModel>;
    using RowListPtr = std::shared_ptr<RowList>;

    explicit LiveTvProvider(AppStores &stores, QObject *parent = nullptr);
    ~LiveTvProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    // Groups in the reply's order; of two groups with one title the first is kept.
    const QList<LiveGroup> &liveGroups() const { return m_liveGroups; }
    // The group titled `title`, or null.
    const LiveGroup *liveGroup(const QString &title) const;
    // The newest group listing: every page it loaded, in order.
    const RowListPtr &channelRows() const { return m_channelRows; }
    // The first page of `list` failed (until a page of it arrives).
    bool channelsFailed(const RowListPtr &list) const;
    // The newest request for channel `id` failed (until the channel is asked for again or an
    // answer for it arrives).
    bool liveTvDetailFailed(const QString &id) const;
    const QList<LiveTvModel> &homeLiveList() const { return m_homeLiveList; }
    const std::optional<LiveTvModel> &liveTvDetail() const { return m_liveTvDetail; }
    bool hasMoreChannels() const { return m_channelRows->hasMore(); }
    int channelOffset() const { return m_channelRows->pageIndex(); }
    const QString &deviceOs() const { return m_device.deviceOs; }
    const QString &deviceId() const { return m_device.deviceId; }
    const QString &deviceName() const { return m_device.deviceName; }

    // Openers of the live channel page call it just before they open it, so the page starts
    // without the previous channel; it does not notify.
    void clearLiveTvDetail() { m_liveTvDetail.reset(); }

    // The home pages' live strip: on open, and on pull-to-refresh.
    void getLiveTvsListGroup();
    void getLiveTvsListDashboard();
    // The live groups of the live TV dashboards.
    void getLiveTvDashApi();
    // The channels of one group: the first page, then the next one while there is one.
    RowListPtr getLiveByName(const QString &group, const QString &type);
    RowListPtr loadMoreLives(const QString &group, const QString &type, RowListPtr list = {});
    // One channel; a reply for another channel than the one last asked for is dropped. Asking
    // clears the channel's failed mark (and notifies when there was one).
    void getLiveTvDetail(const QString &id, const QString &type);
    // Reads this computer's name and identifier; does not notify.
    void getDevicesData();

private:
    using SendPlain = void (NetworkCallController::*)(const QueryMap &, ApiSuccess);

    void fetchHomeList(const char *operation, SendPlain send);
    void fetchChannels(const RowListPtr &list, int page, const QString &group, const QString &type);

    void updateNewestTv(QList<LiveGroup> groups);
    void updateLiveDetail(std::optional<LiveTvModel> detail);

    AppStores &m_stores;
    RequestFields m_fields;

    QList<LiveGroup> m_liveGroups;
    RowListPtr m_channelRows;
    QList<LiveTvModel> m_homeLiveList;
    std::optional<LiveTvModel> m_liveTvDetail;
    DeviceFields m_device;
    QString m_detailAskedId;
    QString m_detailFailedId;
    quint64 m_detailRequest = 0; // the newest detail request; older ones cannot mark a failure
    std::weak_ptr<RowList> m_failedChannelList;
};
