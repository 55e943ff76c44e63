#include "screens/bookmark/bookmarks.h"

#include "provider/app_stores.h"
#include "provider/bookmark_provider.h"

namespace {

PosterRowSource savedTitles(AppStores &stores)
{
    BookMarkProvider *store = &stores.get<BookMarkProvider>();
    PosterRowSource source;
    source.store = store;
    // The store keeps one bookmark list for its whole life and empties it on every reload.
    source.firstPage = [store] {
        store->getSavedList();
        return store->bookmarkRows();
    };
    source.nextPage = [store](const PosterRowSource::RowListPtr &) { store->loadMoreMovies(); };
    return source;
}

} // namespace

Bookmarks::Bookmarks(AppStores &stores, QWidget *parent)
    : PosterRowBrowser(stores, savedTitles(stores), PosterRowBrowserOptions::bookmarks(), parent)
{
    setObjectName(QStringLiteral("Bookmarks"));
}
