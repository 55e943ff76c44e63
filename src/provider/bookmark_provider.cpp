/*
 * Keeps the bookmark list and the watch-history list, each a PagedRowList kept for the store's
 * whole life. A load empties a list with begin() and fetches page 0. Later pages come from
 * nextPage(), and each arrival notifies listeners. Every request is built with RequestFields, and
 * an empty build means nothing is sent. A history deletion drops the pages still in flight, and
 * after a readable answer the history reloads from page 0.
 */
#include "provider/bookmark_provider.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "network/request_address.h"
#include "utils/log.h"

#include <QPointer>

namespace {

using F = RequestFields::Field;

// Page requests carry the offset and the key; deletions carry only the key.
constexpr F kPage[] = {F::offset, F::sKey};
constexpr F kKeyOnly[] = {F::sKey};

} // namespace

BookMarkProvider::BookMarkProvider(AppStores &stores, QObject *parent)
    : Store(parent),
      m_stores(stores),
      m_fields(stores.config()),
      m_bookmarkRows(RowList::create(Paging::plain, QStringLiteral("bookmarks"))),
      m_recentRows(RowList::create(Paging::plain, QStringLiteral("recent")))
{
}

BookMarkProvider::~BookMarkProvider() = default;

void BookMarkProvider::resetMemberData()
{
    // Kept for the store's whole life (pages hold them): emptied in place, pages on their way
    // dropped.
    m_bookmarkRows->begin();
    m_recentRows->begin();
    // Both lists are emptied before the one notification, so listeners see them together.
    notifyListeners();
}

// --- Bookmarks --------------------------------------------------------------------------------

void BookMarkProvider::getSavedList()
{
    m_bookmarkRows->begin();
    // The offset is the page index, so the first page is 0.
    fetchBookmarks(0);
}

void BookMarkProvider::loadMoreMovies()
{
    // nextPage gives nothing while no further page exists or one is already on its way.
    if (const auto page = m_bookmarkRows->nextPage())
        fetchBookmarks(*page);
}

void BookMarkProvider::fetchBookmarks(int page)
{
    // When the fields cannot be built, nothing is sent and the list stays as it was.
    const auto query = m_fields.tryBuild("getAllBookmarks", kPage, {.offset = page});
    if (!query)
        return;
    // The sending callable captures the local query by reference, so fetch must call it before
    // this function returns. Listeners are notified only while the store still exists.
    m_bookmarkRows->fetch(
        page, [&](ApiSuccess done) { m_stores.network().getAllBookmarks(*query, std::move(done)); },
        [self = QPointer<BookMarkProvider>(this)] {
            if (self)
                self->notifyListeners();
        });
}

// --- Watch history ----------------------------------------------------------------------------

void BookMarkProvider::getRecentList()
{
    m_recentRows->begin();
    fetchRecent(0);
}

void BookMarkProvider::loadMoreRecent()
{
    if (const auto page = m_recentRows->nextPage())
        fetchRecent(*page);
}

void BookMarkProvider::fetchRecent(int page)
{
    const auto query = m_fields.tryBuild("getRecentList", kPage, {.offset = page});
    if (!query)
        return;
    m_recentRows->fetch(
        page, [&](ApiSuccess done) { m_stores.network().getRecentList(*query, std::move(done)); },
        [self = QPointer<BookMarkProvider>(this)] {
            if (self)
                self->notifyListeners();
        });
}

void BookMarkProvider::deleteWithId(const QString &recentId)
{
    // An id that is not a whole number is refused before any field is built or any page dropped.
    if (!RequestAddress::idSegment(recentId)) {
        qCWarning(lcTavlion) << "Not sent: deleteRecentId - the entry id is not a whole number";
        return;
    }
    const auto query = m_fields.tryBuild("deleteRecentId", kKeyOnly);
    if (!query)
        return;
    // A page asked before the deletion belongs to the list as it was.
    m_recentRows->dropInFlight();
    // This call takes no failure callback, so a failed deletion leaves the history without a
    // reload.
    m_stores.network().deleteRecentId(recentId, *query, [self = QPointer<BookMarkProvider>(this)](const ApiResponse &r) {
        if (self)
            self->reloadAfterDeletion("deleteRecentId", r.body);
    });
}

void BookMarkProvider::deleteAllRecent()
{
    const auto query = m_fields.tryBuild("deleteRecentAll", kKeyOnly);
    if (!query)
        return;
    m_recentRows->dropInFlight();
    m_stores.network().deleteRecentAll(*query, [self = QPointer<BookMarkProvider>(this)](const ApiResponse &r) {
        if (self)
            self->reloadAfterDeletion("deleteRecentAll", r.body);
    });
}

void BookMarkProvider::reloadAfterDeletion(const char *operation, const QByteArray &body)
{
    // The answer's "data" says nothing the page uses; only an answer that is not an object
    // counts as a failed deletion.
    try {
        const JsonDocument document(body, "DeletionReply");
        // The object is built only to check that the root is a JSON object, and it is then
        // discarded.
        JsonObject o(document.root(), "DeletionReply");
    } catch (const DecodeError &e) {
        qCWarning(lcTavlion).noquote() << "Dropped the reply of" << operation << "-" << e.what();
        return;
    }
    // Reloading from page 0 also empties the rows that were shown before the deletion.
    getRecentList();
}
