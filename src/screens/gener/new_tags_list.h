#pragma once

#include "screens/placeholder_page.h"

class NewTagsList : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewTagsList(AppStores &stores, QWidget *parent = nullptr);
};
