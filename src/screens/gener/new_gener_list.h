#pragma once

#include "screens/placeholder_page.h"

class NewGenerList : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewGenerList(AppStores &stores, QWidget *parent = nullptr);
};
