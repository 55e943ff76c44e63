#pragma once

#include "screens/auth/form/form_screen.h"

class FieldWrapper;
class FocusBaseWidget;
class FormLink;
class OutlinedFormButton;
class RemoteFocusContainer;
class ShowPasswordToggle;

// Creating an account: user name, e-mail and the password twice. A valid form goes to
// AppProvider::register, which signs the new member in; the back controls return to the login.
class RegisterScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit RegisterScreen(AppStores &stores, QWidget *parent = nullptr);

protected:
    void refresh() override;
    void focusMoved(QWidget *old, QWidget *now) override;

private:
    FocusBaseWidget *buildBackButton();
    void submit();

    FieldWrapper *m_rawKeyNameFocus = nullptr;
    FieldWrapper *m_rawKeyEmailFc = nullptr;
    FieldWrapper *m_rawKeyPasswordFc = nullptr;
    FieldWrapper *m_rawKeyRePasswordFc = nullptr;
    RemoteFocusContainer *m_registerContainer = nullptr;
    OutlinedFormButton *m_register = nullptr;
    ShowPasswordToggle *m_showReEnterPwdFocus = nullptr;
    FormLink *m_btnFocus = nullptr;
    FocusBaseWidget *m_backButton = nullptr;
};
