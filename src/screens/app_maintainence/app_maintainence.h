#pragma once

#include "screens/placeholder_page.h"

class AppMaintainence : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit AppMaintainence(AppStores &stores, QWidget *parent = nullptr);
};
