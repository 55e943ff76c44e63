#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"

// Every series as a page pushed above the dashboard (a home row's See More), under "Series".
class SeriesAdvanceSearch : public PosterRowBrowser
{
    Q_OBJECT
public:
    SeriesAdvanceSearch(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }

private:
    ArgumentMap m_argumentMap;
};
