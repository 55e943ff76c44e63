#pragma once

#include "screens/gener/chip_page.h"

// The dashboard page of the movie and the series categories, as chips.
class NewGenerList : public ChipPage
{
    Q_OBJECT
public:
    explicit NewGenerList(AppStores &stores, QWidget *parent = nullptr);
};
