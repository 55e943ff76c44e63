#include "screens/reset_password/update_password.h"

UpdatePassword::UpdatePassword(AppStores &stores, const QString &verifyToken, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Forgotten password"), true, parent)
    , m_verifyToken(verifyToken)
{
    setObjectName(QStringLiteral("UpdatePassword"));
}
