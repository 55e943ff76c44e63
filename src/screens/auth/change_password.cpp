#include "screens/auth/change_password.h"

ChangePassword::ChangePassword(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Change Password"), true, parent)
{
    setObjectName(QStringLiteral("ChangePassword"));
}
