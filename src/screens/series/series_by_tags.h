#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_listing.h"

// The series of one tag ({"tag"}) or one series category ({"category"}), under "title".
class SeriesByTags : public PosterRowBrowser
{
    Q_OBJECT
public:
    SeriesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    const ListingSubject &subject() const { return m_subject; }

private:
    SeriesByTags(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent);

    ArgumentMap m_argumentMap;
    ListingSubject m_subject;
};
