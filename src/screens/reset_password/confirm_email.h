#pragma once

#include "screens/placeholder_page.h"

// The e-mail step of password recovery.
class ConfirmEmail : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit ConfirmEmail(AppStores &stores, QWidget *parent = nullptr);
};
