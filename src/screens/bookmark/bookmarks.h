#pragma once

#include "screens/catalogue/poster_row_browser.h"

// The dashboard's Bookmark page: the member's bookmarked movies and series, as the server groups
// them into rows, page by page. Bookmarks are added and removed on the title pages; this page
// only lists them and opens a chosen title. Every visit loads the list afresh.
class Bookmarks : public PosterRowBrowser
{
    Q_OBJECT
public:
    explicit Bookmarks(AppStores &stores, QWidget *parent = nullptr);
};
