#pragma once

#include "screens/placeholder_page.h"

class ChangePassword : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit ChangePassword(AppStores &stores, QWidget *parent = nullptr);
};
