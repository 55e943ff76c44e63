#pragma once

#include "screens/auth/form/form_screen.h"

class FieldWrapper;
class FormLink;
class OutlinedFormButton;
class QLineEdit;
class ShowPasswordToggle;

// The sign-in form: e-mail and password, the remembered member of the last sign-in, the
// computer's keyboard or the on-screen keyboard sheet as the "kboard" preference says, and the
// ways to password recovery and registration. Signing in itself is AppProvider::login's.
class LoginScreen : public FormScreen
{
    Q_OBJECT
public:
    // The wait before the keyboard preference is read after a prefill, and before the delayed
    // focus moves.
    static constexpr int kDelayMs = 300;

    explicit LoginScreen(AppStores &stores, QWidget *parent = nullptr);

    bool usedSystemKeyboard() const { return m_usedSystemKeyboard; }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void startCheckPwd();
    void activateEmail();
    void activatePassword();
    void openKeyboardSheet(QLineEdit *field);
    void applyKeyboardMode();
    void signIn();
    void openRecovery();
    void openRegistration();

    QLineEdit *m_emailController = nullptr;
    QLineEdit *m_passwordController = nullptr;
    FieldWrapper *m_rawKeyEmailFc = nullptr;
    FieldWrapper *m_rawKeyPasswordFc = nullptr;
    OutlinedFormButton *m_btn = nullptr;
    ShowPasswordToggle *m_showCheck = nullptr;
    FormLink *m_forgot = nullptr;
    FormLink *m_register = nullptr;
    QWidget *m_showBox = nullptr;
    QWidget *m_forgotBox = nullptr;
    QWidget *m_registerBox = nullptr;
    bool m_usedSystemKeyboard = true;
};
