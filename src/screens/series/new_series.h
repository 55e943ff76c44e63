#pragma once

#include "screens/catalogue/poster_row_browser.h"

// The Series tab of the dashboard: every series, page by page, beside the side menu.
class NewSeries : public PosterRowBrowser
{
    Q_OBJECT
public:
    explicit NewSeries(AppStores &stores, QWidget *parent = nullptr);
};
