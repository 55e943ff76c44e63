#pragma once

#include "screens/catalogue/poster_row_browser.h"

// The Movies tab of the dashboard: every movie, page by page, beside the side menu.
class Movies : public PosterRowBrowser
{
    Q_OBJECT
public:
    explicit Movies(AppStores &stores, QWidget *parent = nullptr);
};
