#pragma once

#include "screens/placeholder_page.h"

class NewSeries : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewSeries(AppStores &stores, QWidget *parent = nullptr);
};
