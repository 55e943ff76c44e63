#pragma once

#include "screens/placeholder_page.h"

class Dashboard : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Dashboard(AppStores &stores, QWidget *parent = nullptr);
};
