#include "screens/auth/register_screen.h"

RegisterScreen::RegisterScreen(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Register"), true, parent)
{
    setObjectName(QStringLiteral("RegisterScreen"));
}
