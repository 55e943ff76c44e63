#pragma once

#include "screens/auth/form/form_screen.h"

#include <QString>

class FormTextField;
class OutlinedFormButton;
class QLineEdit;
class RecoveryTopBar;
class RemoteFocusContainer;
class ShowPasswordToggle;

// The last step of password recovery: the new password twice, sent with the verify token of the
// code check to AppProvider::resetPasswrod, which leads back to the login screen. Its fields are
// typed on the computer's keyboard.
class UpdatePassword : public FormScreen
{
    Q_OBJECT
public:
    UpdatePassword(AppStores &stores, const QString &verifyToken, QWidget *parent = nullptr);

    const QString &verifyToken() const { return m_verifyToken; }
    // Both fields show their text or dots together.
    bool obscureRePassword() const { return obscurePassword(); }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void submit();

    QString m_verifyToken;
    RecoveryTopBar *m_backFocus = nullptr;
    FormTextField *m_passwordField = nullptr;
    FormTextField *m_rePasswordField = nullptr;
    QLineEdit *m_passwordController = nullptr;
    QLineEdit *m_rePasswordController = nullptr;
    ShowPasswordToggle *m_showReEnterPwdFocus = nullptr;
    RemoteFocusContainer *m_submitContainer = nullptr;
    OutlinedFormButton *m_submit = nullptr;
    OutlinedFormButton *m_btnFocus = nullptr;
    QWidget *m_fieldsBox = nullptr;
};
