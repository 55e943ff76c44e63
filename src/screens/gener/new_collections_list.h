#pragma once

#include "screens/gener/chip_page.h"

// The dashboard page of the movie and the series collections, as chips.
class NewCollectionsList : public ChipPage
{
    Q_OBJECT
public:
    explicit NewCollectionsList(AppStores &stores, QWidget *parent = nullptr);
};
