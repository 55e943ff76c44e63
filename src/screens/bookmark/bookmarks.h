#pragma once

#include "screens/placeholder_page.h"

class Bookmarks : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Bookmarks(AppStores &stores, QWidget *parent = nullptr);
};
