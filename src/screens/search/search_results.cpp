/*
 * Binds PosterRowBrowser to MovieProvider's keyword search. The constructor empties the store's
 * list and builds a row source whose nextPage asks the store for further pages of the list it is
 * given. The browser is created as a child of the page widget. search hands the browser the list
 * returned by an initial searchByJusKeyword call.
 */
#include "screens/search/search_results.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"
#include "utils/log.h"

SearchResults::SearchResults(AppStores &stores, PosterRowBrowserOptions options, QWidget *parent,
                             std::function<bool(int row)> leftAtFirstColumn)
    : QObject(parent)
    , m_store(stores.get<MovieProvider>())
{
    // Nothing of an earlier visit shows, and nothing of it arrives later.
    m_store.clearMovieList();

    MovieProvider *store = &m_store;
    PosterRowSource source;
    source.store = store;
    // The page makes its first-page calls itself, one per search.
    source.nextPage = [store](const PosterRowSource::RowListPtr &list) {
        // With no list there is nothing to page.
        if (!list)
            return;
        if (list->hasMore())
            qCInfo(lcTavlion).noquote() << QStringLiteral("#isNext");
        // Pages under the list's own key, not the current query text.
        store->loadMoreKeywordSearch(list->key(), list);
    };
    source.leftAtFirstColumn = std::move(leftAtFirstColumn);
    // The browser is parented to the page widget, not to this object.
    m_browser = new PosterRowBrowser(stores, std::move(source), std::move(options), parent);
    m_browser->setObjectName(QStringLiteral("searchResults"));
    // Logs the row count after each store change. The browser is the connection's context, so the
    // logging ends when the browser is destroyed.
    connect(store, &Store::changed, m_browser, [browser = m_browser] {
        qCInfo(lcTavlion).noquote() << QStringLiteral("#searchingList ") + QString::number(browser->rowCount());
    });
}

SearchResults::~SearchResults()
{
    m_store.clearMovieList();
}

void SearchResults::search(const QString &keyword)
{
    m_browser->showList(m_store.searchByJusKeyword(keyword, {.isInitCall = true}));
}

QString SearchResults::keyword() const
{
    const auto &list = m_browser->list();
    // Empty while no list is shown.
    return list ? list->key() : QString();
}
