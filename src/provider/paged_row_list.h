#pragma once

// The rows of one open catalogue or live listing, page by page, with the paging rules every
// listing of the client follows.
//
// A listing owns its list: the initial call of a listing makes a new PagedRowList, the page
// that shows it keeps it and hands it to its follow-up calls, and each reply lands in the list
// it was asked for. So two listings of one store stacked on each other never touch each
// other's rows, and a late reply of a closed listing lands nowhere.
//
// Per list: at most one page in flight; the page index moves only when a page arrives (a page
// whose request failed is asked again by the next trigger); once a reply says "next" false no
// further page is asked; clearing bumps the generation, and a reply of an older generation is
// dropped. A reply is decoded whole before the list changes.

#include "network/api_result.h"
#include "utils/log.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// How a listing pages. The variants differ in what an initial call does to the more-pages
// flag, whether further pages exist at all, and whether a page adds to or replaces the rows.
enum class Paging {
    plain,      // initial call keeps the flag; pages appended (all movies, all series)
    guarded,    // initial call sets the flag; pages appended (titles of a tag, category or collection)
    open,       // initial call keeps the flag; pages appended (searches, cast titles)
    singlePage, // page 0 only; flag set from its reply
    keyword,    // initial call keeps the flag and is announced at once; pages appended
    replacing,  // each page replaces the rows before it (channels of a live group)
};

// A paged reply: {"data": [[item, ...], ...], "next": true|false}, decoded whole. Throws
// DecodeError when the body is not such an object (a missing or non-flag "next" included).
template <typename Item>
struct PagedReply
{
    QList<QList<Item>> rows;
    bool next = false;

    static PagedReply fromJson(const QByteArray &body);
};

template <typename Item>
class PagedRowList : public std::enable_shared_from_this<PagedRowList<Item>>
{
    struct Private
    {
    };

public:
    using Row = QList<Item>;
    using Rows = QList<Row>;
    using Pointer = std::shared_ptr<PagedRowList>;

    // One page request of one generation. While it is alive and unsettled the list counts the
    // page as in flight; it is dropped with the request, so a request that ends without a
    // usable reply (failure, undecodable body) frees the list for the next trigger.
    class Ticket
    {
    public:
        Ticket(std::weak_ptr<PagedRowList> list, quint64 generation, int page)
            : m_list(std::move(list)), m_generation(generation), m_page(page)
        {
        }
        ~Ticket() { release(); }
        Ticket(const Ticket &) = delete;
        Ticket &operator=(const Ticket &) = delete;

        int page() const { return m_page; }
        quint64 generation() const { return m_generation; }
        // The list, while this page is still the one it waits for.
        Pointer target() const
        {
            Pointer list = m_list.lock();
            return list && !m_settled && list->isWaitingFor(*this) ? list : nullptr;
        }
        void release()
        {
            if (std::exchange(m_settled, true))
                return;
            if (Pointer list = m_list.lock(); list && list->isWaitingFor(*this))
                list->m_inFlight.reset();
        }

    private:
        friend class PagedRowList;
        std::weak_ptr<PagedRowList> m_list;
        quint64 m_generation;
        int m_page;
        bool m_settled = false;
    };

    // `listing` names the operation family, `key` its argument (tag, name, keyword, group);
    // follow-up calls must name the same pair.
    static Pointer create(Paging paging, QString listing = {}, QString key = {})
    {
        return std::make_shared<PagedRowList>(Private{}, paging, std::move(listing), std::move(key));
    }
    PagedRowList(Private, Paging paging, QString listing, QString key)
        : m_paging(paging), m_listing(std::move(listing)), m_key(std::move(key))
    {
    }

    Paging paging() const { return m_paging; }
    const QString &listing() const { return m_listing; }
    const QString &key() const { return m_key; }
    bool isFor(const QString &listing, const QString &key) const { return m_listing == listing && m_key == key; }

    const Rows &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The "offset" of the last page that arrived; 0 before the first.
    int pageIndex() const { return m_pagesLoaded > 0 ? m_lastPage : 0; }
    int pagesLoaded() const { return m_pagesLoaded; }
    // Further pages exist, as the last reply said; true before any reply.
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_inFlight.has_value(); }
    std::optional<int> pageInFlight() const { return m_inFlight; }
    quint64 generation() const { return m_generation; }

    // The initial call: no rows, page 0 next, replies of earlier requests dropped.
    void begin()
    {
        restart();
        m_pagesLoaded = 0;
        m_lastPage = 0;
        if (m_paging == Paging::guarded || m_paging == Paging::singlePage || m_paging == Paging::replacing)
            m_hasMore = true;
    }
    // Empties the rows in place and drops the page in flight; the page index and the flag stay.
    void clear() { restart(); }
    // The page in flight lands nowhere (the rows it was asked for are about to change); rows,
    // page index and flag stay, so the next trigger asks that page again.
    void dropInFlight()
    {
        m_inFlight.reset();
        ++m_generation;
    }
    // Sign-out: a page that still holds `list` sees it empty and gets none of its pages on
    // the way; `list` then points at a new list of the same paging, which is returned.
    static Pointer retire(Pointer &list)
    {
        list->begin();
        list = create(list->paging());
        return list;
    }

    // The page the next load-more may ask for; nothing while a page is in flight, after the
    // last page, or when the listing has only its first page.
    std::optional<int> nextPage() const
    {
        if (m_inFlight)
            return std::nullopt;
        if (m_paging == Paging::singlePage)
            return m_pagesLoaded == 0 ? std::optional<int>(0) : std::nullopt;
        if (!m_hasMore)
            return std::nullopt;
        return m_pagesLoaded;
    }
    // A follow-up call given `offset` (callers pass the page index plus 1): a page already
    // held is not asked again; otherwise the next page missing is asked, so a page lost to a
    // failure is asked again rather than skipped.
    std::optional<int> followUpPage(int offset) const
    {
        if (offset < m_pagesLoaded)
            return std::nullopt;
        return nextPage();
    }

    // Marks `page` as in flight and returns its ticket; nullptr while another page is in flight.
    std::shared_ptr<Ticket> claim(int page)
    {
        if (m_inFlight)
            return nullptr;
        m_inFlight = page;
        return std::make_shared<Ticket>(this->weak_from_this(), m_generation, page);
    }

    // Adds the rows of the ticket's page (or, replacing, makes them the rows) and takes the
    // flag from "next". False, and nothing changes, when the ticket is no longer awaited.
    bool apply(Ticket &ticket, Rows rows, bool next)
    {
        if (ticket.m_settled || ticket.m_list.lock().get() != this || !isWaitingFor(ticket))
            return false;
        ticket.m_settled = true;
        m_inFlight.reset();
        if (m_paging == Paging::replacing)
            m_rows = std::move(rows);
        else
            m_rows.append(std::move(rows));
        m_hasMore = next;
        m_lastPage = ticket.m_page;
        m_pagesLoaded = ticket.m_page + 1;
        return true;
    }

    // Claims `page`, starts its request through `start` (given the success callback) and, when
    // the reply arrives and still belongs here, decodes it whole, applies it and runs
    // `onApplied`. False when a page is already in flight (nothing is started).
    bool fetch(int page, const std::function<void(ApiSuccess)> &start, std::function<void()> onApplied)
    {
        std::shared_ptr<Ticket> ticket = claim(page);
        if (!ticket)
            return false;
        QString listing = m_listing;
        start([ticket, listing = std::move(listing), onApplied = std::move(onApplied)](const ApiResponse &response) {
            const Pointer list = ticket->target();
            if (!list)
                return; // cleared, restarted or gone since it was asked
            PagedReply<Item> reply;
            try {
                reply = PagedReply<Item>::fromJson(response.body);
            } catch (const std::exception &e) {
                qCWarning(lcTavlion).noquote() << "Dropped a page of" << listing << "-" << e.what();
                ticket->release();
                return;
            }
            if (list->apply(*ticket, std::move(reply.rows), reply.next) && onApplied)
                onApplied();
        });
        return true;
    }

private:
    bool isWaitingFor(const Ticket &ticket) const
    {
        return ticket.m_generation == m_generation && m_inFlight == ticket.m_page;
    }
    void restart()
    {
        m_rows.clear();
        m_inFlight.reset();
        ++m_generation;
    }

    const Paging m_paging;
    const QString m_listing;
    const QString m_key;
    Rows m_rows;
    int m_lastPage = 0;
    int m_pagesLoaded = 0;
    bool m_hasMore = true;
    std::optional<int> m_inFlight;
    quint64 m_generation = 0;
};

// How the store operations with an initial and a follow-up form are called: the initial call
// gives `isInitCall`; a follow-up gives `offset` and the list of its page (the store's newest
// listing when none is given).
template <typename Item>
struct PageCall
{
    bool isInitCall = false;
    std::optional<int> offset;
    std::shared_ptr<PagedRowList<Item>> list;
};

// Where a paged operation goes: a new list for an initial call (which becomes the store's
// newest listing, `newest`), or for a follow-up or load-more the page's list (the newest when
// none is given) with the page it may ask for, if any. A follow-up naming another listing
// than its list holds asks for nothing.
template <typename Item>
struct PageStep
{
    std::shared_ptr<PagedRowList<Item>> list;
    std::optional<int> page;
};

template <typename Item>
PageStep<Item> pageStep(std::shared_ptr<PagedRowList<Item>> &newest, const PageCall<Item> &call, Paging paging,
                        const QString &listing, const QString &key)
{
    if (call.isInitCall) {
        newest = PagedRowList<Item>::create(paging, listing, key);
        return {newest, 0};
    }
    std::shared_ptr<PagedRowList<Item>> list = call.list ? call.list : newest;
    if (!list->isFor(listing, key)) {
        qCInfo(lcTavlion).noquote() << "No page of" << listing << "asked: the list holds another listing";
        return {list, std::nullopt};
    }
    return {list, call.offset ? list->followUpPage(*call.offset) : list->nextPage()};
}
