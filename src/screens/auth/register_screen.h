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

    bool obscurePassword() const { return m_obscurePassword; }
    QString selectionKey() const { return m_selectionKey; }

protected:
    void refresh() override;
    void focusMoved(QWidget *old, QWidget *now) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBar();
    void activateField(FieldWrapper *wrapper, int scrollOffset);
    void submit();
    void toggleObscure();
    void setSelectionKey(const QString &key);

    FieldWrapper *m_rawKeyNameFocus = nullptr;
    FieldWrapper *m_rawKeyEmailFc = nullptr;
    FieldWrapper *m_rawKeyPasswordFc = nullptr;
    FieldWrapper *m_rawKeyRePasswordFc = nullptr;
    RemoteFocusContainer *m_registerContainer = nullptr;
    OutlinedFormButton *m_register = nullptr;
    ShowPasswordToggle *m_showReEnterPwdFocus = nullptr;
    FormLink *m_btnFocus = nullptr;
    FocusBaseWidget *m_backButton = nullptr;
    QWidget *m_formBox = nullptr;
    bool m_obscurePassword = true;
    QString m_selectionKey;
};
