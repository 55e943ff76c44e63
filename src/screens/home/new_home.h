#pragma once

#include "screens/placeholder_page.h"

class NewHome : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewHome(AppStores &stores, QWidget *parent = nullptr);
};
