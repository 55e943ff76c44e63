#include "provider/live_tv_provider.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "utils/log.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

using F = RequestFields::Field;

constexpr F kHomeList[] = {F::sKey, F::linkType, F::deviceOs, F::deviceName, F::deviceId};
constexpr F kGroups[] = {F::sKey, F::linkType, F::deviceOs};
constexpr F kChannels[] = {F::offset, F::type, F::group, F::sKey, F::linkType, F::deviceOs};
constexpr F kDetail[] = {F::type, F::sKey, F::linkType, F::deviceOs, F::deviceName, F::deviceId};

const QString kLiveByName = QStringLiteral("liveByName");

// These requests report only success. The request layer drops a callback it will never call
// (a failed request, a signed-out session); wrapped here, that drop runs `onDropped`.
class DropWatch
{
public:
    explicit DropWatch(std::function<void()> onDropped) : m_onDropped(std::move(onDropped)) { }
    ~DropWatch()
    {
        if (!m_answered && m_onDropped)
            m_onDropped();
    }
    DropWatch(const DropWatch &) = delete;
    DropWatch &operator=(const DropWatch &) = delete;
    void answered() { m_answered = true; }

private:
    std::function<void()> m_onDropped;
    bool m_answered = false;
};

ApiSuccess watched(ApiSuccess onSuccess, std::function<void()> onDropped)
{
    auto watch = std::make_shared<DropWatch>(std::move(onDropped));
    return [watch, onSuccess = std::move(onSuccess)](const ApiResponse &response) {
        watch->answered();
        onSuccess(response);
    };
}

// A group listing is one group of one kind.
QString groupKey(const QString &group, const QString &type)
{
    return type + QChar(0x1f) + group;
}

LiveGroup groupFromJson(const QString &title, const simdjson::dom::element &value)
{
    JsonObject o(value, "LiveGroup");
    LiveGroup group;
    group.title = title;
    group.type = o.text("type");
    group.data = o.records<LiveTvModel>("data").value_or(QList<LiveTvModel>());
    return group;
}

// "data" of the live groups reply: an object whose members are the groups, in reply order,
// the first of two equal titles kept. No "data" at all gives no groups.
QList<LiveGroup> groupsFromReply(const QByteArray &body)
{
    const JsonDocument document(body, "LiveGroupsReply");
    JsonObject o(document.root(), "LiveGroupsReply");
    QList<LiveGroup> groups;
    const auto data = o.object("data");
    if (!data)
        return groups;
    QSet<QString> seen;
    const simdjson::dom::object members = data->get_object().value_unsafe();
    for (const auto member : members) {
        const QString title = jsonread::toQString(member.key);
        if (seen.contains(title))
            continue;
        seen.insert(title);
        try {
            groups.append(groupFromJson(title, member.value));
        } catch (DecodeError &e) {
            e.addContext("LiveGroupsReply", "data", groups.size());
            throw;
        }
    }
    return groups;
}

} // namespace

LiveTvProvider::LiveTvProvider(AppStores &stores, QObject *parent)
    : Store(parent), m_stores(stores), m_fields(stores.config()), m_channelRows(RowList::create(Paging::guarded))
{
}

LiveTvProvider::~LiveTvProvider() = default;

void LiveTvProvider::resetMemberData()
{
    RowList::retire(m_channelRows);
    m_liveGroups.clear();
    m_homeLiveList.clear();
    m_liveTvDetail.reset();
    m_detailAskedId.clear();
    m_detailFailedId.clear();
    ++m_detailRequest;
    m_failedChannelList.reset();
    notifyListeners();
}

const LiveGroup *LiveTvProvider::liveGroup(const QString &title) const
{
    for (const LiveGroup &group : m_liveGroups) {
        if (group.title == title)
            return &group;
    }
    return nullptr;
}

void LiveTvProvider::fetchHomeList(const char *operation, SendPlain send)
{
    const auto query = m_fields.tryBuild(operation, kHomeList, {.device = &m_device});
    if (!query)
        return;
    (m_stores.network().*send)(*query, [self = QPointer<LiveTvProvider>(this), operation](const ApiResponse &r) {
        if (!self)
            return;
        QList<LiveTvModel> list;
        try {
            const JsonDocument document(r.body, "LiveListReply");
            JsonObject o(document.root(), "LiveListReply");
            const auto data = o.array("data");
            if (!data)
                o.failRequired("data");
            list = jsonread::decodeEach<LiveTvModel>(*data, "LiveListReply", "data");
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << "Dropped the reply of" << operation << "-" << e.what();
            return;
        }
        self->m_homeLiveList = std::move(list);
        self->notifyListeners();
    });
    qCInfo(lcTavlion) << "#apiCall liveTV";
}

void LiveTvProvider::getLiveTvsListGroup()
{
    fetchHomeList("getLiveByGropAsList", &NetworkCallController::getLiveByGropAsList);
}

void LiveTvProvider::getLiveTvsListDashboard()
{
    fetchHomeList("getLiveDashboards", &NetworkCallController::getLiveDashboards);
}

void LiveTvProvider::getLiveTvDashApi()
{
    const auto query = m_fields.tryBuild("getLiveChannelsGroup", kGroups, {.device = &m_device});
    if (!query)
        return;
    m_stores.network().getLiveChannelsGroup(*query, [self = QPointer<LiveTvProvider>(this)](const ApiResponse &r) {
        if (!self)
            return;
        QList<LiveGroup> groups;
        try {
            groups = groupsFromReply(r.body);
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << "Dropped the live groups -" << e.what();
            return;
        }
        self->updateNewestTv(std::move(groups));
    });
}

LiveTvProvider::RowListPtr LiveTvProvider::getLiveByName(const QString &group, const QString &type)
{
    const auto step = pageStep(m_channelRows, PageCall<LiveTvModel>{.isInitCall = true}, Paging::guarded,
                               kLiveByName, groupKey(group, type));
    fetchChannels(step.list, *step.page, group, type);
    return step.list;
}

LiveTvProvider::RowListPtr LiveTvProvider::loadMoreLives(const QString &group, const QString &type, RowListPtr list)
{
    const auto step = pageStep(m_channelRows, PageCall<LiveTvModel>{.list = std::move(list)}, Paging::guarded,
                               kLiveByName, groupKey(group, type));
    if (step.page)
        fetchChannels(step.list, *step.page, group, type);
    return step.list;
}

void LiveTvProvider::fetchChannels(const RowListPtr &list, int page, const QString &group, const QString &type)
{
    const auto query = m_fields.tryBuild("getLiveByName", kChannels,
                                         {.offset = page, .type = type, .group = group, .device = &m_device});
    if (!query)
        return;
    // A first page that fails leaves the listing with nothing to show: its page says so.
    // Looked at once the request has let go of the list (a page asked since then is waited for).
    auto onDropped = [self = QPointer<LiveTvProvider>(this), weak = std::weak_ptr<RowList>(list)] {
        if (!self)
            return;
        QTimer::singleShot(0, self, [self, weak] {
            const RowListPtr failed = weak.lock();
            if (!self || !failed || failed->pagesLoaded() > 0 || failed->isLoading())
                return;
            self->m_failedChannelList = failed;
            self->notifyListeners();
        });
    };
    list->fetch(
        page,
        [&](ApiSuccess done) { m_stores.network().getLiveByName(*query, watched(std::move(done), std::move(onDropped))); },
        [self = QPointer<LiveTvProvider>(this), weak = std::weak_ptr<RowList>(list)] {
            if (!self)
                return;
            if (self->m_failedChannelList.lock() == weak.lock())
                self->m_failedChannelList.reset();
            self->notifyListeners();
        });
}

bool LiveTvProvider::channelsFailed(const RowListPtr &list) const
{
    return list && m_failedChannelList.lock() == list;
}

bool LiveTvProvider::liveTvDetailFailed(const QString &id) const
{
    return !id.isEmpty() && m_detailFailedId == id;
}

void LiveTvProvider::getLiveTvDetail(const QString &id, const QString &type)
{
    m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild("getLiveChannels", kDetail, {.type = type, .device = &m_device});
    if (!query)
        return;
    m_detailAskedId = id;
    const quint64 request = ++m_detailRequest;
    // Asked again, the channel is loading, not failed: only this request's own outcome can say
    // otherwise.
    if (m_detailFailedId == id) {
        m_detailFailedId.clear();
        notifyListeners();
    }
    // A failure counts only while its request is the newest: an older one's (the same channel
    // asked again meanwhile) would say "failed" while the new request is still on its way.
    const auto markFailed = [self = QPointer<LiveTvProvider>(this), id, request] {
        if (!self || self->m_detailRequest != request)
            return false;
        self->m_detailFailedId = id;
        return true;
    };
    auto onDropped = [self = QPointer<LiveTvProvider>(this), markFailed] {
        if (!self)
            return;
        QTimer::singleShot(0, self, [self, markFailed] {
            if (self && markFailed())
                self->notifyListeners();
        });
    };
    m_stores.network().getLiveChannels(id, *query, watched([self = QPointer<LiveTvProvider>(this), id, markFailed](const ApiResponse &r) {
        if (!self || self->m_detailAskedId != id)
            return; // another channel was asked for since
        // An answer that cannot be read (or holds no channel) is a failed request: the page says
        // so and offers its way back instead of waiting for a detail that will not come.
        const auto unreadable = [&](const QString &why) {
            qCWarning(lcTavlion).noquote() << "Dropped a live channel -" << why;
            if (markFailed())
                self->notifyListeners();
        };
        LiveDetailResponse reply;
        try {
            reply = LiveDetailResponse::fromJson(r.body);
        } catch (const DecodeError &e) {
            unreadable(QString::fromUtf8(e.what()));
            return;
        }
        if (!reply.data) {
            // No channel in the answer: the one shown before goes, and the page says it failed.
            qCWarning(lcTavlion) << "Dropped a live channel - LiveDetailResponse: no \"data\"";
            if (markFailed())
                self->updateLiveDetail(std::nullopt);
            return;
        }
        // The page shows only the channel it asked for: an answer about another one (or about
        // none in particular) would leave it waiting for good.
        if (!reply.data->id || QString::number(*reply.data->id) != id) {
            unreadable(reply.data->id ? QStringLiteral("LiveDetailResponse: channel %1 in the answer for %2")
                                            .arg(*reply.data->id).arg(id)
                                      : QStringLiteral("LiveDetailResponse: a channel without an id"));
            return;
        }
        self->m_detailFailedId.clear();
        self->updateLiveDetail(std::move(reply.data));
    }, std::move(onDropped)));
}

void LiveTvProvider::getDevicesData()
{
    m_device.read();
}

void LiveTvProvider::updateNewestTv(QList<LiveGroup> groups)
{
    m_liveGroups = std::move(groups);
    notifyListeners();
}

void LiveTvProvider::updateLiveDetail(std::optional<LiveTvModel> detail)
{
    m_liveTvDetail = std::move(detail);
    notifyListeners();
}
