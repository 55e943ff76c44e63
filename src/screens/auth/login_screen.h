#pragma once

#include "screens/placeholder_page.h"

class LoginScreen : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit LoginScreen(AppStores &stores, QWidget *parent = nullptr);
};
