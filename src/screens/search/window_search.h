#pragma once

#include "screens/placeholder_page.h"

class WindowSearch : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit WindowSearch(AppStores &stores, QWidget *parent = nullptr);
};
