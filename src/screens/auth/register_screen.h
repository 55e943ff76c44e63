#pragma once

#include "screens/placeholder_page.h"

class RegisterScreen : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit RegisterScreen(AppStores &stores, QWidget *parent = nullptr);
};
