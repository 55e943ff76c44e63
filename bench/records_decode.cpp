// How fast answers decode into records, next to simdjson's bare parse of the same text.
//   bench_records_decode [seconds per payload, default 0.8] [only payloads whose name holds this]
// Payloads: a catalogue page of 200 titles (10 rows of 20, as the paged listings send them),
// the same page with every object's keys in alphabetical order, a home answer of 20 rows of 12
// titles, and the sample service's own answers (its objects' keys come sorted).

#include "catalogue_data.h"
#include "sample_routes.h"

#include "model/category_models.h"
#include "model/json_reader.h"
#include "model/movie_info.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Deterministic variety without pulling in <random> state per call.
struct Lcg
{
    quint32 state = 12345;
    quint32 next() { return state = state * 1664525u + 1013904223u; }
    int below(int n) { return int(next() >> 8) % n; }
};

using Members = std::vector<std::pair<const char *, QByteArray>>;

QByteArray quoted(const QByteArray &text)
{
    return '"' + text + '"';
}

QByteArray object(Members members, bool sortKeys)
{
    if (sortKeys)
        std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return qstrcmp(a.first, b.first) < 0; });
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += key;
        out += "\":";
        out += value;
    }
    return out + '}';
}

QByteArray array(const QList<QByteArray> &items)
{
    return '[' + items.join(',') + ']';
}

// An encrypted stream address as the service sends it: Base64 of a few blocks, slashes escaped.
QByteArray encryptedUrl(Lcg &rng)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    QByteArray out;
    for (int i = 0; i < 128; ++i) {
        if (i % 29 == 7)
            out += "\\/";
        else
            out += alphabet[rng.below(63)];
    }
    return quoted(out + "==");
}

QByteArray title(int id, Lcg &rng, bool sortKeys)
{
    static const char *const words[] = {"Night", "Harbour", "Silent", "River", "Empire", "Glass", "Winter",
                                        "Signal", "Orchard", "Falcon", "Crown", "Echo"};
    static const char *const genres[] = {"Action", "Drama", "Comedy", "Thriller", "Documentary", "Crime"};
    const QByteArray name = QByteArray(words[rng.below(12)]) + ' ' + words[rng.below(12)];
    const QByteArray idText = QByteArray::number(id);

    QList<QByteArray> categories;
    for (int i = 0, n = 1 + rng.below(3); i < n; ++i) {
        const int g = rng.below(6);
        categories.append(object({{"id", QByteArray::number(g + 1)},
                                  {"tmdb_genre_id", QByteArray::number(18 + g * 9)},
                                  {"name", quoted(genres[g])}},
                                 sortKeys));
    }
    QList<QByteArray> tags;
    for (int i = 0, n = rng.below(3); i < n; ++i)
        tags.append(object({{"id", QByteArray::number(100 + i)}, {"name", quoted(words[rng.below(12)])}}, sortKeys));
    QList<QByteArray> casts;
    for (int i = 0, n = 3 + rng.below(4); i < n; ++i)
        casts.append(object({{"name", quoted(QByteArray(words[rng.below(12)]) + " L\\u00e9on")},
                             {"profile_path", quoted("\\/person\\/" + QByteArray::number(rng.next() % 90000) + ".jpg")}},
                            sortKeys));
    QList<QByteArray> links;
    for (int i = 0, n = 1 + rng.below(3); i < n; ++i)
        links.append(object({{"id", QByteArray::number(id * 10 + i)},
                             {"movie_id", idText},
                             {"streaming_link_id", QByteArray::number(i + 1)},
                             {"server_name", quoted("Server " + QByteArray::number(i + 1))},
                             {"url", encryptedUrl(rng)},
                             {"quality_id", "2"},
                             {"quality", "\"HD\""},
                             {"resolution_id", "3"},
                             {"resolution", "\"1080p\""},
                             {"viewable", "\"1\""}},
                            sortKeys));
    QList<QByteArray> downloads;
    for (int i = 0, n = rng.below(2); i < n; ++i)
        downloads.append(object({{"id", QByteArray::number(id * 10 + i)},
                                 {"movie_id", idText},
                                 {"server_name_id", "4"},
                                 {"server_name", "\"Files\""},
                                 {"url", encryptedUrl(rng)},
                                 {"size", "\"1.4 GB\""},
                                 {"quality_id", "2"},
                                 {"quality", "\"HD\""},
                                 {"resolution_id", "3"},
                                 {"resolution", "\"1080p\""},
                                 {"viewable", "\"0\""}},
                                sortKeys));
    const bool series = rng.below(4) == 0;
    return object({{"id", idText},
                   {"title", quoted(name)},
                   {"year", quoted(QByteArray::number(1990 + rng.below(35)))},
                   {"poster_path", quoted("\\/poster\\/" + idText + ".jpg")},
                   {"poster", quoted("https:\\/\\/img.tavlion.example\\/w342\\/poster\\/" + idText + ".jpg")},
                   {"overview", quoted("When the lights go out over " + name
                                       + ", a retired engineer and her estranged son have one night to find out "
                                         "who cut the city off \\u2014 and why the \\\"accident\\\" was planned "
                                         "months ago.")},
                   {"original_title", quoted(name)},
                   {"tmdb_id", quoted(QByteArray::number(rng.next() % 900000))},
                   {"imdb_id", quoted("tt" + QByteArray::number(1000000 + rng.next() % 8000000))},
                   {"release_date", quoted("2021-0" + QByteArray::number(1 + rng.below(9)) + "-1" + QByteArray::number(rng.below(9)))},
                   {"runtime", quoted(QByteArray::number(80 + rng.below(70)))},
                   {"rating", quoted("7." + QByteArray::number(rng.below(10)))},
                   {"vote_count", quoted(QByteArray::number(rng.below(20000)))},
                   {"resolution", "\"1080p\""},
                   {"backdrop_path", quoted("\\/backdrop\\/" + idText + ".jpg")},
                   {"directors", array({quoted("Ana Reyes"), quoted("Ben Ota")})},
                   {"tagline", quoted("Keep the lights on.")},
                   {"type", series ? "\"tv-show\"" : "\"movie\""},
                   {"bookmark_id", "null"},
                   {"is_bookmark", "0"},
                   {"recent_id", "null"},
                   {"categories", array(categories)},
                   {"tags", array(tags)},
                   {"casts", array(casts)},
                   {"views", QByteArray::number(rng.next() % 500000)},
                   {"is_adult", "0"},
                   {"movie_streaming_links", array(links)},
                   {"movie_download_links", array(downloads)}},
                  sortKeys);
}

QByteArray cataloguePage(bool sortKeys)
{
    Lcg rng;
    QList<QByteArray> rows;
    int id = 1000;
    for (int r = 0; r < 10; ++r) {
        QList<QByteArray> row;
        for (int i = 0; i < 20; ++i)
            row.append(title(id++, rng, sortKeys));
        rows.append(array(row));
    }
    return object({{"success", "true"}, {"data", array(rows)}, {"next", "true"}}, sortKeys);
}

QByteArray homeAnswer()
{
    Lcg rng;
    QList<QByteArray> rows;
    int id = 5000;
    for (int r = 0; r < 20; ++r) {
        QList<QByteArray> titles;
        for (int i = 0; i < 12; ++i)
            titles.append(title(id++, rng, false));
        rows.append(object({{"title", quoted("Row " + QByteArray::number(r + 1))},
                            {"data", array(titles)},
                            {"type", "\"category\""},
                            {"keyword", quoted("row-" + QByteArray::number(r + 1))}},
                           false));
    }
    return object({{"success", "true"}, {"data", array(rows)}}, false);
}

// The sample service's own answers, made by its own code: what the client really decodes when it
// runs against it (short texts, a few links per title, the See More tile closing each home row).
const QString kSampleOrigin = QStringLiteral("https://127.0.0.1:8443");

QByteArray sampleHome()
{
    const SampleCatalogue &catalogue = SampleCatalogue::instance();
    QJsonArray rows;
    for (const SampleHomeRow &row : catalogue.homeRows) {
        QJsonArray items;
        for (qint64 id : row.titleIds) {
            if (const SampleTitle *t = catalogue.title(id); t && !t->adult)
                items.append(SampleCatalogue::titleJson(*t, kSampleOrigin));
        }
        items.append(QJsonObject{{QStringLiteral("poster"),
                                  SampleCatalogue::imageUrl(kSampleOrigin, SampleCatalogue::slugOf(row.title))}});
        QJsonObject o{{QStringLiteral("title"), row.title}, {QStringLiteral("data"), items}, {QStringLiteral("type"), row.type}};
        if (!row.keyword.isEmpty())
            o.insert(QStringLiteral("keyword"), row.keyword);
        rows.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), rows}})
        .toJson(QJsonDocument::Compact);
}

// A listing page as the service pages it (rows of 8); `kind` 0 movies, 1 series, 2 both.
QByteArray samplePage(int kind, int perRow, int rows)
{
    QList<const SampleTitle *> titles;
    for (const SampleTitle &t : SampleCatalogue::instance().titles) {
        if (!t.adult && (kind == 2 || t.series == (kind == 1)))
            titles << &t;
    }
    // A page bigger than the catalogue repeats it, as a long listing would go on.
    const qsizetype wanted = qsizetype(perRow) * rows;
    for (qsizetype i = 0; titles.size() < wanted && !titles.isEmpty(); ++i)
        titles << titles.at(i);
    return SampleAnswers::page(titles, 0, perRow, rows,
                               [](const SampleTitle *t) { return SampleCatalogue::titleJson(*t, kSampleOrigin); })
        .body;
}

// Paged listings send rows of titles; the stores decode every row before storing any.
qsizetype decodePage(const QByteArray &body)
{
    const JsonDocument document(body, "page");
    JsonObject answer(document.root(), "page");
    const auto rows = answer.array("data");
    QList<QList<MovieInfo>> decoded;
    decoded.reserve(qsizetype(rows->size()));
    qsizetype titles = 0;
    for (const simdjson::dom::element row : *rows) {
        decoded.append(MovieInfo::listFromJson(row));
        titles += decoded.constLast().size();
    }
    answer.boolean("next");
    return titles;
}

qsizetype decodeHome(const QByteArray &body)
{
    const JsonDocument document(body, "home");
    JsonObject answer(document.root(), "home");
    const auto rows = answer.records<HomeMovieDataResponse>("data");
    qsizetype titles = 0;
    for (const HomeMovieDataResponse &row : *rows)
        titles += row.data->size();
    return titles;
}

// Time of one call, averaged over as many calls as fit in `budget` seconds.
double secondsPerCall(const std::function<void()> &call, double budget)
{
    int calls = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> spent{};
    do {
        call();
        ++calls;
        spent = Clock::now() - start;
    } while (spent.count() < budget);
    return spent.count() / calls;
}

const char *g_only = nullptr;

void measure(const char *name, const QByteArray &body, qsizetype (*decode)(const QByteArray &), double budget)
{
    if (g_only && !std::strstr(name, g_only))
        return;
    simdjson::dom::parser parser;
    const qsizetype titles = decode(body);
    const auto parseOnce = [&] {
        simdjson::dom::element root;
        if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS)
            std::abort();
    };
    // The two take turns in short rounds and each keeps its best, so a burst of load elsewhere
    // on the machine lands on both alike instead of on whichever ran during it.
    constexpr int kRounds = 20;
    double parse = 1e9;
    double full = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        parse = std::min(parse, secondsPerCall(parseOnce, budget / (2 * kRounds)));
        full = std::min(full, secondsPerCall([&] { decode(body); }, budget / (2 * kRounds)));
    }
    std::printf("%-28s %7.1f KiB %4lld titles | parse %8.1f us | decode %8.1f us | %9.0f titles/s | %6.1f MB/s | x%.2f of parse\n",
                name, body.size() / 1024.0, static_cast<long long>(titles), parse * 1e6, full * 1e6, titles / full,
                body.size() / full / 1e6, full / parse);
}

} // namespace

int main(int argc, char **argv)
{
    const double budget = argc > 1 ? std::max(0.05, std::atof(argv[1])) : 0.8;
    g_only = argc > 2 ? argv[2] : nullptr;
    std::printf("simdjson %d.%d.%d, implementation %s\n", int(simdjson::SIMDJSON_VERSION_MAJOR),
                int(simdjson::SIMDJSON_VERSION_MINOR), int(simdjson::SIMDJSON_VERSION_REVISION),
                simdjson::get_active_implementation()->name().c_str());
    measure("catalogue page (200 titles)", cataloguePage(false), decodePage, budget);
    measure("same, keys alphabetical", cataloguePage(true), decodePage, budget);
    measure("home answer (20 rows)", homeAnswer(), decodeHome, budget);
    std::printf("the sample service's own answers:\n");
    measure("sample home answer", sampleHome(), decodeHome, budget);
    measure("sample movies page", samplePage(0, 8, 4), decodePage, budget);
    measure("sample tv-shows page", samplePage(1, 8, 4), decodePage, budget);
    measure("sample 200-title page", samplePage(2, 8, 25), decodePage, budget);
    return 0;
}
