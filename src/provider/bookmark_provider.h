#pragma once

#include "model/movie_info.h"
#include "provider/paged_row_list.h"
#include "provider/request_fields.h"
#include "provider/store.h"

#include <QString>

class AppStores;

// The bookmark page's and the watch-history page's rows, page by page, and the deletion of
// history entries. Bookmarks are added and removed by the title detail stores; this store only
// lists them. Each list is kept for the store's whole life: a reload empties it in place (and
// drops the pages still on their way), so a page may hold on to it.
class BookMarkProvider : public Store
{
    Q_OBJECT
public:
    using RowList = PagedRowList<MovieInfo>;
    using RowListPtr = std::shared_ptr<RowList>;

    explicit BookMarkProvider(AppStores &stores, QObject *parent = nullptr);
    ~BookMarkProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    const RowListPtr &bookmarkRows() const { return m_bookmarkRows; }
    const RowListPtr &recentRows() const { return m_recentRows; }
    bool hasMoreBookmarks() const { return m_bookmarkRows->hasMore(); }
    bool hasMoreRecent() const { return m_recentRows->hasMore(); }
    // The page index of the last page that arrived.
    int recentOffset() const { return m_recentRows->pageIndex(); }
    int bookmarkOffset() const { return m_bookmarkRows->pageIndex(); }

    // First page again; the rows are emptied at once, without a notification.
    void getSavedList();
    // The next page, while there is one and none is on its way.
    void loadMoreMovies();
    void getRecentList();
    void loadMoreRecent();
    // Deletes one history entry (its id a whole number, or nothing is sent) or all of them,
    // then reloads the history from its first page.
    void deleteWithId(const QString &recentId);
    void deleteAllRecent();

private:
    void fetchBookmarks(int page);
    void fetchRecent(int page);
    void reloadAfterDeletion(const char *operation, const QByteArray &body);

    AppStores &m_stores;
    RequestFields m_fields;

    const RowListPtr m_bookmarkRows;
    const RowListPtr m_recentRows;
};
