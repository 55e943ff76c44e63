#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_listing.h"

// The movies of a movie page's category chip ({"category"}, or a {"tag"}), under "title".
class MoviesTagsByDetailCate : public PosterRowBrowser
{
    Q_OBJECT
public:
    MoviesTagsByDetailCate(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    const ListingSubject &subject() const { return m_subject; }

private:
    MoviesTagsByDetailCate(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent);

    ArgumentMap m_argumentMap;
    ListingSubject m_subject;
};
