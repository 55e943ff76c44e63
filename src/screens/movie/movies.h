#pragma once

#include "screens/placeholder_page.h"

class Movies : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Movies(AppStores &stores, QWidget *parent = nullptr);
};
