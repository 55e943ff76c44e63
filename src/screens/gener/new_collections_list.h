#pragma once

#include "screens/placeholder_page.h"

class NewCollectionsList : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewCollectionsList(AppStores &stores, QWidget *parent = nullptr);
};
