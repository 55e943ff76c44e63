#pragma once

#include "screens/placeholder_page.h"

class ProfileScreen : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit ProfileScreen(AppStores &stores, QWidget *parent = nullptr);
};
