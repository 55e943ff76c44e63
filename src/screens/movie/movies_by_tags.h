#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_listing.h"

// The movies of one tag ({"tag"}) or one movie category ({"category"}), under "title".
class MoviesByTags : public PosterRowBrowser
{
    Q_OBJECT
public:
    MoviesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    const ListingSubject &subject() const { return m_subject; }

private:
    MoviesByTags(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent);

    ArgumentMap m_argumentMap;
    ListingSubject m_subject;
};
