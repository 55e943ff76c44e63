#include "screens/reset_password/confirm_email.h"

ConfirmEmail::ConfirmEmail(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Forgotten password"), true, parent)
{
    setObjectName(QStringLiteral("ConfirmEmail"));
}
