#include "screens/auth/login_screen.h"

LoginScreen::LoginScreen(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Login"), true, parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
}
