#pragma once

#include "screens/placeholder_page.h"

class Home : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Home(AppStores &stores, QWidget *parent = nullptr);
};
