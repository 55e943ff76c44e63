#pragma once

#include "screens/placeholder_page.h"

// The code step of password recovery, for the address the code went to.
class EnterOtp : public PlaceholderPage
{
    Q_OBJECT
public:
    EnterOtp(AppStores &stores, const QString &email, QWidget *parent = nullptr);

    const QString &email() const { return m_email; }

private:
    QString m_email;
};
