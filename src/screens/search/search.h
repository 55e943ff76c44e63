#pragma once

#include "screens/placeholder_page.h"

class Search : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Search(AppStores &stores, QWidget *parent = nullptr);
};
