#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_listing.h"

// The series of one cast member ({"castName"}), as movie cards under an empty title; pushed by a series page's cast tile.
class SeriesByCasts : public PosterRowBrowser
{
    Q_OBJECT
public:
    SeriesByCasts(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    const ListingSubject &subject() const { return m_subject; }

private:
    SeriesByCasts(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent);

    ArgumentMap m_argumentMap;
    ListingSubject m_subject;
};
