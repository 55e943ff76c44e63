#pragma once

#include "screens/placeholder_page.h"

class RecentHistory : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit RecentHistory(AppStores &stores, QWidget *parent = nullptr);
};
