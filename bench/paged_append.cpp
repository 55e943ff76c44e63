// Whether a listing stays as quick to grow at its 50th page as at its first: 50 pages of 20
// rows of 10 titles go through the reply decoding and into one PagedRowList, and the time of
// each page is taken (median over the runs). Appending must not copy what the list holds.
//   bench_paged_append [runs, default 15]

#include "model/movie_info.h"
#include "provider/paged_row_list.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 50;
constexpr int kRows = 20;
constexpr int kTitles = 10;

QByteArray title(int id)
{
    const QByteArray n = QByteArray::number(id);
    return R"({"id":)" + n + R"(,"title":"Title )" + n + R"(","year":"20)" + QByteArray::number(10 + id % 15)
           + R"(","poster":"https://127.0.0.1:8443/images/poster/)" + n + R"(.png","rating":"7.)"
           + QByteArray::number(id % 10) + R"(","resolution":"HD","type":"movie","is_adult":0,)"
           + R"("categories":[{"id":28,"tmdb_genre_id":28,"name":"Action"}],"directors":["Ana Vidal"]})";
}

QByteArray page(int index)
{
    QByteArray body = R"({"success":true,"data":[)";
    for (int r = 0; r < kRows; ++r) {
        body += r ? ",[" : "[";
        for (int t = 0; t < kTitles; ++t) {
            if (t)
                body += ',';
            body += title((index * kRows + r) * kTitles + t);
        }
        body += ']';
    }
    return body + R"(],"next":true})";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<QByteArray> bodies;
    for (int p = 0; p < kPages; ++p)
        bodies.push_back(page(p));

    // [page][run]: microseconds to decode the page, and to add it to the list.
    std::vector<std::vector<double>> decodeUs(kPages), appendUs(kPages);
    for (int run = 0; run < runs; ++run) {
        const auto list = PagedRowList<MovieInfo>::create(Paging::plain, QStringLiteral("allMovies"));
        for (int p = 0; p < kPages; ++p) {
            const auto t0 = Clock::now();
            PagedReply<MovieInfo> reply = PagedReply<MovieInfo>::fromJson(bodies[size_t(p)]);
            const auto t1 = Clock::now();
            const auto ticket = list->claim(p);
            list->apply(*ticket, std::move(reply.rows), reply.next);
            const auto t2 = Clock::now();
            decodeUs[size_t(p)].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            appendUs[size_t(p)].push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
        if (list->rows().size() != kPages * kRows) {
            std::fprintf(stderr, "the list holds %lld rows, expected %d\n", qlonglong(list->rows().size()), kPages * kRows);
            return 1;
        }
    }

    std::printf("%d pages of %d rows of %d titles, median of %d runs (microseconds)\n", kPages, kRows, kTitles, runs);
    std::printf("%6s %10s %10s\n", "page", "decode", "append");
    std::vector<double> perPage;
    for (int p = 0; p < kPages; ++p) {
        const double d = median(decodeUs[size_t(p)]);
        const double a = median(appendUs[size_t(p)]);
        perPage.push_back(d + a);
        if (p % 5 == 0 || p == kPages - 1)
            std::printf("%6d %10.1f %10.2f\n", p, d, a);
    }
    auto mean = [&](int from, int to) {
        double sum = 0;
        for (int p = from; p < to; ++p)
            sum += perPage[size_t(p)];
        return sum / (to - from);
    };
    // Page 0 of each run pays for the allocator getting memory back from the system after the
    // previous run's list was freed; it says nothing about growth, so the comparison starts at 1.
    const double first = mean(1, 11);
    const double last = mean(kPages - 10, kPages);
    std::printf("pages 1-10: %.1f us per page, pages 40-49: %.1f us per page, ratio %.2f (%s)\n", first, last,
                last / first, last / first < 1.5 ? "flat" : "GROWS with the list");
    return 0;
}
