// The keyword search of the search pages: movies and series together, rows of seven titles,
// four rows a page.
#include "catalogue_data.h"
#include "sample_routes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Together with kRowsPerPage this gives 28 titles a page.
constexpr int kPerRow = 7;
constexpr int kRowsPerPage = 4;

using SampleAnswers::json;

// The title, or (from three letters on) one of its cast, holds the keyword, whatever the case.
bool matches(const SampleTitle &t, const QString &keyword)
{
    if (t.title.contains(keyword, Qt::CaseInsensitive))
        return true;
    // The length test trims the keyword, but the cast search below still uses the keyword
    // untrimmed.
    return keyword.trimmed().size() > 2 && std::any_of(t.casts.begin(), t.casts.end(), [&](const QString &c) {
               return c.contains(keyword, Qt::CaseInsensitive);
           });
}

} // namespace

TAVLION_SAMPLE_ROUTES(searchRoutes)
{
    const SampleContext *context = &ctx;
    const QString origin = ctx.origin;
    ctx.server.on("GET", QStringLiteral("/api/v2/search-desktop/"), [context, origin](const RecordedRequest &r) {
        // A bad or missing request key gets a 400 before any searching.
        if (!context->validRequestKey(r))
            return json({{QStringLiteral("success"), false},
                         {QStringLiteral("message"), QStringLiteral("The request could not be verified.")}},
                        400);
        const QString keyword = r.queryValue(QStringLiteral("keyword"));
        // Adult titles are let in only when the value is exactly "true".
        const bool adult = r.queryValue(QStringLiteral("is_adult")) == QLatin1String("true");
        bool ok = false;
        // A negative offset is clamped to 0, and text that is not a number leaves ok false, which
        // selects page 0 below.
        const int offset = qMax(0, r.queryValue(QStringLiteral("offset")).toInt(&ok));

        QList<const SampleTitle *> found;
        // Matches keep the catalogue's order.
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if ((adult || !t.adult) && matches(t, keyword))
                found << &t;
        }
        const qsizetype perPage = qsizetype(kPerRow) * kRowsPerPage;
        // The offset counts pages, not titles, so offset 2 starts at title 56.
        const qsizetype first = qsizetype(ok ? offset : 0) * perPage;
        QJsonArray rows;
        // With 30 matches, offset 0 gives rows starting at 0, 7, 14 and 21 and "next" true (28 <
        // 30); offset 1 gives one row of two titles and "next" false; a later offset gives an
        // empty "data".
        for (qsizetype start = first; start < qMin(first + perPage, found.size()); start += kPerRow) {
            QJsonArray row;
            for (qsizetype i = start; i < qMin(start + kPerRow, found.size()); ++i)
                row.append(SampleCatalogue::titleJson(*found.at(i), origin));
            rows.append(row);
        }
        return json({{QStringLiteral("success"), true},
                     {QStringLiteral("data"), rows},
                     {QStringLiteral("next"), first + perPage < found.size()}});
    });
}
