#pragma once

// A small page that binds the poster-row browser, as a listing will: the movie list of the
// catalogue store (all movies, or the titles of a tag), in a window with the navigator, served
// by the fake API with generated posters.

#include "navigator_window.h"
#include "test_pictures.h"
#include "network/pinned_certificate.h"
#include "../stores/stores_fixture.h"

#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"
#include "utils/theme.h"
#include "utils/widgets/image_loader.h"

#include <QNetworkReply>
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>

#include <functional>
#include <memory>

namespace browsertest {

// One title: every field a card shows, as the catalogue answers it.
struct Title
{
    qint64 id = 0;
    QString title;
    QString year = QStringLiteral("2021");
    QString poster;     // "" none, "img" a generated picture, anything else as it stands
    QString rating = QStringLiteral("7.4");
    QString resolution = QStringLiteral("HD");
    QJsonValue adult = 0; // 1, 0 or undefined (absent)
};

inline QJsonObject titleJson(const Title &t, const QString &origin)
{
    QJsonObject o{{"id", t.id}, {"title", t.title.isEmpty() ? QStringLiteral("Title %1").arg(t.id) : t.title},
                  {"type", "movie"}};
    if (!t.year.isEmpty())
        o.insert("year", t.year);
    if (!t.rating.isEmpty())
        o.insert("rating", t.rating);
    if (!t.resolution.isEmpty())
        o.insert("resolution", t.resolution);
    if (!t.adult.isUndefined())
        o.insert("is_adult", t.adult);
    if (t.poster == QLatin1String("img"))
        o.insert("poster", origin + QStringLiteral("/img/%1.png").arg(t.id));
    else if (!t.poster.isEmpty())
        o.insert("poster", t.poster);
    return o;
}

// Rows of `columns` titles, ids from `firstId` on.
inline QList<QList<Title>> grid(int rows, int columns, qint64 firstId = 1)
{
    QList<QList<Title>> out;
    for (int r = 0; r < rows; ++r) {
        QList<Title> row;
        for (int c = 0; c < columns; ++c) {
            Title t;
            t.id = firstId + r * columns + c;
            t.poster = QStringLiteral("img");
            row.append(t);
        }
        out.append(row);
    }
    return out;
}


class Window
{
public:
    // Pages of a listing: each page a list of rows.
    using Pages = QList<QList<QList<Title>>>;

    Window()
    {
        m_fx.reset();
        m_images.reset(new QTemporaryDir);
        ImageLoaderSettings settings;
        settings.cacheDirectory = m_images->path();
        settings.checkTls = [pinned = TestKeys::configFor(m_fx.server()).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
        m_loader = std::make_unique<ImageLoader>(&m_network, settings);
        ImageLoader::setInstance(m_loader.get());
    }
    ~Window()
    {
        m_window.reset();
        ImageLoader::setInstance(nullptr);
    }

    storetest::Fixture &fx() { return m_fx; }
    FakeApiServer &server() { return m_fx.server(); }
    AppStores &stores() { return m_fx.stores(); }
    MovieProvider &movies() { return m_fx.stores().get<MovieProvider>(); }
    Navigator *navigator() const { return m_navigator; }
    QWidget *window() const { return m_window.get(); }

    // Serves `pages` at `path` by "offset"; pages listed in `delayed` answer after `delayMs`.
    void serve(const QString &path, const Pages &pages, QList<int> delayed = {}, int delayMs = 0)
    {
        const QString origin = server().origin();
        server().on("GET", path, [pages, origin, delayed, delayMs](const RecordedRequest &r) {
            const int page = r.queryValue(QStringLiteral("offset")).toInt();
            QJsonArray data;
            if (page < pages.size()) {
                for (const QList<Title> &row : pages.at(page)) {
                    QJsonArray items;
                    for (const Title &t : row)
                        items.append(titleJson(t, origin));
                    data.append(items);
                }
            }
            ScriptedAnswer a = ScriptedAnswer::json(
                QJsonDocument(QJsonObject{{"data", data}, {"next", page + 1 < pages.size()}}).toJson(QJsonDocument::Compact));
            if (delayed.contains(page))
                a.delayMs = delayMs;
            return a;
        });
        server().onPrefix("GET", QStringLiteral("/img/"), [](const RecordedRequest &r) {
            const int id = r.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            ScriptedAnswer a;
            a.body = testpictures::encoded(180, 260, QColor::fromHsv((id * 37) % 360, 160, 200));
            a.contentType = "image/png";
            return a;
        });
    }

    void show(const QSize &size)
    {
        NavigatorWindow made = NavigatorWindow::make(m_fx.stores(), size);
        made.navigator->setRoutes(mainRoutes());
        const bool active = made.showWithBasePage();
        m_window = std::move(made.window);
        m_navigator = made.navigator;
        QVERIFY(active);
    }

    // The tab form: all movies, refreshed by Up on the first row.
    PosterRowBrowser *openTab(PosterRowBrowserOptions options)
    {
        MovieProvider *store = &movies();
        PosterRowSource source;
        source.store = store;
        source.firstPage = [store] { return store->getAllMovies(); };
        source.nextPage = [store](const PosterRowSource::RowListPtr &list) { store->loadMoreMovies(list); };
        return open(std::move(source), std::move(options));
    }

    // The pushed form: the titles of one tag.
    PosterRowBrowser *openTag(const QString &tag, PosterRowBrowserOptions options)
    {
        MovieProvider *store = &movies();
        PosterRowSource source;
        source.store = store;
        source.firstPage = [store, tag] { return store->getMoviesByTag(tag, {.isInitCall = true}); };
        source.nextPage = [store, tag](const PosterRowSource::RowListPtr &list) {
            store->getMoviesByTag(tag, {.offset = list->pageIndex() + 1, .list = list});
        };
        return open(std::move(source), std::move(options));
    }

    PosterRowBrowser *open(PosterRowSource source, PosterRowBrowserOptions options)
    {
        auto *page = new PosterRowBrowser(m_fx.stores(), std::move(source), std::move(options));
        page->setObjectName(QStringLiteral("testListing"));
        m_navigator->push(page);
        return page;
    }

private:
    storetest::Fixture m_fx;
    QNetworkAccessManager m_network;
    std::unique_ptr<QTemporaryDir> m_images;
    std::unique_ptr<ImageLoader> m_loader;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};

// Pages of `rows` rows of `columns` titles each; ids go on from page to page.
inline Window::Pages pages(int count, int rows, int columns, qint64 firstId = 1)
{
    Window::Pages out;
    for (int p = 0; p < count; ++p)
        out.append(grid(rows, columns, firstId + p * rows * columns));
    return out;
}

// The page shows at least `rows` rows.
inline bool rowsShown(PosterRowBrowser *page, int rows)
{
    return page->rowCount() >= rows && page->row(0) && page->row(0)->isVisible();
}

// The keyboard focus is on `w` or inside it.
inline bool focusInside(const QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// A key as the remote sends it: the press, then the release to whatever holds the focus then.
inline void press(int key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyPress(focus, Qt::Key(key));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));
}

// Strips with a highlighted card.
inline int highlighted(PosterRowBrowser *page)
{
    int n = 0;
    for (PosterStrip *s : page->findChildren<PosterStrip *>()) {
        if (s->selectedColumn() >= 0)
            ++n;
    }
    return n;
}

// The "offset" of every GET of `path`, in order.
inline QList<int> offsetsAsked(const FakeApiServer &server, const QString &path)
{
    QList<int> out;
    for (const RecordedRequest &r : server.requests("GET", path))
        out << r.queryValue(QStringLiteral("offset")).toInt();
    return out;
}

} // namespace browsertest
