#include "screens/reset_password/enter_otp.h"

EnterOtp::EnterOtp(AppStores &stores, const QString &email, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Forgotten password"), true, parent), m_email(email)
{
    setObjectName(QStringLiteral("EnterOtp"));
}
