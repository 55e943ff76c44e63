#pragma once

#include "screens/placeholder_page.h"

class ContactUs : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit ContactUs(AppStores &stores, QWidget *parent = nullptr);
};
