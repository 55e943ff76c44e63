#pragma once

#include "screens/gener/chip_page.h"

// The dashboard page of every tag twice, leading to its movies and to its series, as chips.
class NewTagsList : public ChipPage
{
    Q_OBJECT
public:
    explicit NewTagsList(AppStores &stores, QWidget *parent = nullptr);
};
