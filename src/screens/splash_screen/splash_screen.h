#pragma once

#include "screens/placeholder_page.h"

class SplashScreen : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit SplashScreen(AppStores &stores, QWidget *parent = nullptr);
};
