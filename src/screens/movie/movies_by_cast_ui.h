#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_listing.h"

// The movies of one cast member ({"castName"}), under the name; pushed by a movie page's cast tile.
class MoviesByCastUI : public PosterRowBrowser
{
    Q_OBJECT
public:
    MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    const ListingSubject &subject() const { return m_subject; }

private:
    MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent);

    ArgumentMap m_argumentMap;
    ListingSubject m_subject;
};
