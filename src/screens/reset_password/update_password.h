#pragma once

#include "screens/placeholder_page.h"

// The new-password step of password recovery, holding the token the code check gave.
class UpdatePassword : public PlaceholderPage
{
    Q_OBJECT
public:
    UpdatePassword(AppStores &stores, const QString &verifyToken, QWidget *parent = nullptr);

    const QString &verifyToken() const { return m_verifyToken; }

private:
    QString m_verifyToken;
};
