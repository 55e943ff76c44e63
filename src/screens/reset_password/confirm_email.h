#pragma once

#include "screens/auth/form/form_screen.h"

class FormTextField;
class OutlinedFormButton;
class QLineEdit;
class RecoveryTopBar;
class WaveBackground;

// The first step of password recovery: the member gives the registered e-mail address, to which
// AppProvider::confirmEmail sends a one-time code before the code step takes this screen's place.
// Back, the top bar and Login return to the login screen beneath.
class ConfirmEmail : public FormScreen
{
    Q_OBJECT
public:
    static constexpr int kSheetScroll = 50;

    explicit ConfirmEmail(AppStores &stores, QWidget *parent = nullptr);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void openKeyboardOnce();

    WaveBackground *m_background = nullptr;
    RecoveryTopBar *m_backFocus = nullptr;
    FormTextField *m_emailField = nullptr;
    QLineEdit *m_emailController = nullptr;
    OutlinedFormButton *m_submit = nullptr;
    OutlinedFormButton *m_login = nullptr;
    bool m_usedSystemKeyboard = true;
    bool m_sheetOpened = false;
};
