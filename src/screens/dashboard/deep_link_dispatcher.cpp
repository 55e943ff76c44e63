/*
 * Turns link text into a DeepLink and opens the page the link names above the dashboard.
 * DeepLink::parse() bounds the whole text and each query value, and wholeNumberId() checks the id
 * character by character before any page gets it. DeepLinkDispatcher receives links from a
 * DeepLinkSource: the start link once through getInitialLink() and later ones through
 * linkReceived, and both paths end in openAppLink(). openAppLink() refuses a link when the
 * dashboard is gone or not on the navigator's stack. Otherwise it picks a page from the path and
 * the type value, clears the matching provider's detail before building a detail page, and pushes
 * the page above the dashboard.
 */
#include "screens/dashboard/deep_link_dispatcher.h"

#include "provider/app_stores.h"
#include "model/live_tv_model.h"
#include "platform/deep_link_source.h"
#include "platform/url_scheme.h"
#include "provider/live_tv_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "screens/gener/movies_by_collections.h"
#include "screens/gener/movies_by_tags.h"
#include "screens/gener/series_by_collections.h"
#include "screens/gener/series_by_tags.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/player_selection.h"
#include "screens/movie/movie_detail.h"
#include "screens/series/serie_selection.h"
#include "utils/extension.h"
#include "utils/log.h"

#include <QUrl>
#include <QUrlQuery>

#include <exception>

namespace {

// Whole numbers only, and no more digits than a 64-bit id can hold.
constexpr qsizetype kMaxIdDigits = 18;

// Tells an absent key (nullopt) apart from a key that is present with an empty value: "?id=" gives
// an empty string, not nullopt. The value comes back fully percent-decoded.
std::optional<QString> queryValue(const QUrlQuery &query, const QString &key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

std::optional<DeepLink> DeepLink::parse(const QString &text)
{
    // The length is checked before any copying or parsing, so an oversized text costs only one
    // comparison.
    if (text.size() > kMaxLinkLength)
        return std::nullopt;
    QString replaced = text;
    // This runs before URL parsing, so "type=details&amp;id=7" splits into type and id instead of
    // producing a key named "amp;id".
    replaced.replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QUrl url(replaced, QUrl::StrictMode);
    // StrictMode makes malformed percent-encoding invalid instead of repairing it. The scheme
    // comparison ignores case.
    if (!url.isValid()
        || url.scheme().compare(QLatin1String(UrlScheme::kScheme), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    // Links are written like web addresses, where a '+' in a query value stands for a blank.
    QString rawQuery = url.query(QUrl::FullyEncoded);
    // The replacement works on the still-encoded query, so an escaped plus (%2B) still decodes to
    // '+', while a bare '+' becomes a blank: title=Top+10 reads as "Top 10".
    rawQuery.replace(QLatin1Char('+'), QLatin1String("%20"));
    const QUrlQuery query(rawQuery);

    DeepLink link;
    // The path stays encoded, because it is only searched for substrings later.
    link.path = url.path(QUrl::FullyEncoded);
    link.type = queryValue(query, QStringLiteral("type"));
    link.id = queryValue(query, QStringLiteral("id"));
    link.keyword = queryValue(query, QStringLiteral("keyword"));
    link.title = queryValue(query, QStringLiteral("title"));
    link.live = queryValue(query, QStringLiteral("live"));
    link.category = queryValue(query, QStringLiteral("category"));
    // Each value is checked after decoding, and one value that is too long refuses the whole link:
    // a 600-character title rejects everything.
    for (const std::optional<QString> *value :
        {&link.type, &link.id, &link.keyword, &link.title, &link.live, &link.category}) {
        if (*value && (*value)->size() > kMaxValueLength)
            return std::nullopt;
    }
    return link;
}

std::optional<qint64> DeepLink::wholeNumberId() const
{
    // A missing id, an empty id or one longer than 18 characters fails. Eighteen decimal digits
    // are at most 999,999,999,999,999,999, which is below the qint64 maximum, so toLongLong()
    // cannot overflow.
    if (!id || id->isEmpty() || id->size() > kMaxIdDigits)
        return std::nullopt;
    // Only ASCII digits pass. A sign, a blank, a point or a digit from another script refuses the
    // id, so "-5" and "12a" both fail.
    for (const QChar c : *id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Leading zeros disappear here: "007" becomes 7, and the pages below receive the text "7".
    return id->toLongLong();
}

// The dispatcher is parented to the dashboard, so it is deleted with it. Both QPointer members
// become null if the dashboard or the source is destroyed first.
DeepLinkDispatcher::DeepLinkDispatcher(
    QWidget *dashboard, AppStores &stores, DeepLinkSource *source)
    : QObject(dashboard)
    , m_dashboard(dashboard)
    , m_stores(stores)
    , m_appLinks(source)
{
}

void DeepLinkDispatcher::initDeepLinks()
{
    if (!m_appLinks)
        return; // nothing hands links to this client
    // An exception thrown while opening the start link is caught and logged here, so it never
    // leaves the source's callback.
    m_appLinks->getInitialLink(this, [this](const std::optional<QString> &link) {
        try {
            if (link)
                openAppLink(*link);
        } catch (const std::exception &e) {
            qCInfo(lcTavlion).noquote()
                << QStringLiteral("Error initializing deep links: ") + QString::fromUtf8(e.what());
        }
    });
    // The connection uses this object as its context, so it ends when the dispatcher, and with it
    // the dashboard, is destroyed.
    connect(m_appLinks, &DeepLinkSource::linkReceived, this, [this](const QString &link) {
        try {
            openAppLink(link);
        } catch (const std::exception &e) {
            qCInfo(lcTavlion).noquote()
                << QStringLiteral("Error listening to deep links: ") + QString::fromUtf8(e.what());
        }
    });
    // Source errors are only logged and change nothing.
    connect(m_appLinks, &DeepLinkSource::errorOccurred, this, [](const QString &error) {
        qCInfo(lcTavlion).noquote() << QStringLiteral("Error listening to deep links: ") + error;
    });
}

bool DeepLinkDispatcher::openAppLink(const QString &text)
{
    const std::optional<DeepLink> link = DeepLink::parse(text);
    // A refused link and a destroyed dashboard both open nothing.
    if (!link || !m_dashboard)
        return false;
    Navigator *navigator = Navigator::of(m_dashboard);
    // A dashboard that exists but is not on the navigator's stack gets no page.
    if (!navigator || !navigator->entries().contains(m_dashboard.data()))
        return false;

    const QString type = link->type.value_or(QString());
    const bool details = type == QLatin1String("details");
    // The title and channel pages need a real id: without one nothing opens.
    const std::optional<qint64> id = link->wholeNumberId();
    // The lambdas capture the link by reference and build their arguments only in the branch that
    // uses them.
    const auto tagArguments = [&] {
        return ArgumentMap{
            {QStringLiteral("tag"), link->keyword}, {QStringLiteral("title"), link->title}};
    };
    const auto categoryArguments = [&] {
        return ArgumentMap{
            {QStringLiteral("title"), link->title}, {QStringLiteral("category"), link->category}};
    };

    QWidget *page = nullptr;
    // contains() is used instead of equality, so any path that includes the segment matches. The
    // paths are tried in the order movies, series, live, and the first match wins.
    if (link->path.contains(QLatin1String("/movies"))) {
        if (details && id) {
            // The provider's movie detail is set to nothing before the detail page is built.
            m_stores.get<MovDetailsProvider>().updateMovieDetail(std::nullopt);
            page = new MovieDetail(m_stores, QString::number(*id));
        } else if (type == resMovieTypeValue(QStringLiteral("movie-tag"))) {
            page = new MoviesByTags(m_stores, tagArguments());
        } else if (type == resMovieTypeValue(QStringLiteral("movie-collection"))) {
            page = new MoviesByCollections(m_stores, tagArguments());
        } else if (type == resMovieTypeValue(QStringLiteral("movie-cate"))) {
            page = new MoviesByTags(m_stores, categoryArguments());
        }
    } else if (link->path.contains(QLatin1String("/series"))) {
        if (details && id) {
            m_stores.get<SeriesDetailProvider>().updateSerieDetail(std::nullopt);
            page = new SerieSelection(m_stores, QString::number(*id));
        } else if (type == resMovieTypeValue(QStringLiteral("serie-tag"))) {
            page = new SeriesByTags(m_stores, tagArguments());
        } else if (type == resMovieTypeValue(QStringLiteral("serie-collection"))) {
            page = new SeriesByCollections(m_stores, tagArguments());
        } else if (type == resMovieTypeValue(QStringLiteral("serie-cate"))) {
            page = new SeriesByTags(m_stores, categoryArguments());
        }
    } else if (link->path.contains(QLatin1String("/live"))) {
        // Under /live the type only chooses between the player and the group listing. "details"
        // without a valid id opens nothing. Any other type, or no type, opens the group listing,
        // with an empty title or live value where one is missing.
        if (details) {
            if (id) {
                m_stores.get<LiveTvProvider>().clearLiveTvDetail();
                // The channel's type comes from the link's live value, or is empty when the link
                // has none.
                page = new PlayerSelection(
                    m_stores, LiveTvModel{.id = *id, .type = link->live.value_or(QString())});
            }
        } else {
            page = new LiveTvByGroup(
                m_stores, link->title.value_or(QString()), link->live.value_or(QString()));
        }
    }
    // An unknown path, or a type no branch matches, leaves page null, and nothing is pushed.
    if (!page)
        return false;
    navigator->pushAbove(m_dashboard, page);
    return true;
}
