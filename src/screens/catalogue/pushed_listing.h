#pragma once

// What a pushed listing (the titles of one tag, category, collection or cast member) is of,
// read once from the argumentMap it was opened with, and the paged source it binds the
// poster-row browser to.
//
// - Every page of a listing is asked by the same key as page 0: the category for a category
//   listing, the tag for a tag listing, the cast name. A collection is the exception: the
//   collection serves page 0 only, and the later pages are the tag named like the header title
//   (see collectionListing). Otherwise the header title never becomes a request.
// - A listing with nothing to ask for (no key, a null or empty one, a category that is not a
//   whole number) shows its header over an empty list and sends nothing.
// - Each listing pages its own list (the store hands it back from the first call), so a
//   listing of the same kind opened above it never changes its rows.

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_options.h"

#include <QString>

enum class ListingKind { None, Tag, Category, Collection, Cast };

// Which keys a listing reads: "category" over "tag"; the collection's "tag"; "castName".
enum class ListingArguments { TagOrCategory, Collection, Cast };

// The header when "title" is missing or null (cast listings read no "title"): the key the
// listing asks by, the "tag" whatever the listing asks by, or nothing.
enum class UntitledHeader { Key, Tag, Empty };

struct ListingSubject
{
    ListingKind kind = ListingKind::None;
    QString key;
    QString title;

    // A key to ask by: not empty, and for a category a whole number.
    bool canAsk() const;

    static ListingSubject read(const ArgumentMap &arguments, ListingArguments reads, UntitledHeader untitled);
};

// A listing's rows from one paged store operation `op`(key, call): the first call starts the
// page's own list, every later page is asked with that list at the page after the last held.
// Nothing is asked when the subject has no key to ask by.
template <typename StoreT>
PosterRowSource pagedListing(StoreT &store, const ListingSubject &subject,
                             PosterRowSource::RowListPtr (StoreT::*op)(const QString &, const typename StoreT::Call &))
{
    PosterRowSource source;
    source.store = &store;
    if (!subject.canAsk())
        return source;
    StoreT *s = &store;
    const QString key = subject.key;
    source.firstPage = [s, key, op] { return (s->*op)(key, {.isInitCall = true}); };
    source.nextPage = [s, key, op](const PosterRowSource::RowListPtr &list) {
        (s->*op)(key, {.offset = list->pageIndex() + 1, .list = list});
    };
    return source;
}

// A collection listing's rows: page 0 from the collection by its key (`first`), every later page
// from the tag whose name is the listing's title (`later`), into the same list. A listing
// without a title ends after page 0.
template <typename StoreT>
PosterRowSource collectionListing(StoreT &store, const ListingSubject &subject,
                                  PosterRowSource::RowListPtr (StoreT::*first)(const QString &, const QString &),
                                  PosterRowSource::RowListPtr (StoreT::*later)(const QString &,
                                                                               const typename StoreT::Call &))
{
    PosterRowSource source;
    source.store = &store;
    if (!subject.canAsk())
        return source;
    StoreT *s = &store;
    const QString key = subject.key;
    const QString tag = subject.title;
    source.firstPage = [s, key, tag, first] { return (s->*first)(key, tag); };
    source.nextPage = [s, tag, later](const PosterRowSource::RowListPtr &list) {
        if (!tag.isEmpty())
            (s->*later)(tag, {.offset = list->pageIndex() + 1, .list = list});
    };
    return source;
}
