#pragma once

#include "screens/auth/form/form_screen.h"

class FieldWrapper;
class FormLink;
class OutlinedFormButton;
class RemoteFocusContainer;
class ShowPasswordToggle;

// A signed-in member replaces the password: the old one and the new one twice. A valid form goes
// to AppProvider::changePasswrod, whose success leads back to the dashboard.
class ChangePassword : public FormScreen
{
    Q_OBJECT
public:
    explicit ChangePassword(AppStores &stores, QWidget *parent = nullptr);

protected:
    void refresh() override;
    void focusMoved(QWidget *old, QWidget *now) override;

private:
    RemoteFocusContainer *buildBackArrow();
    void submit();

    FieldWrapper *m_rawKeyOldPasswordFc = nullptr;
    FieldWrapper *m_rawKeyPasswordFc = nullptr;
    FieldWrapper *m_rawKeyRePasswordFc = nullptr;
    ShowPasswordToggle *m_showReEnterPwdFocus = nullptr;
    RemoteFocusContainer *m_submitContainer = nullptr;
    OutlinedFormButton *m_submit = nullptr;
    RemoteFocusContainer *m_backContainer = nullptr;
    FormLink *m_backLink = nullptr;
    RemoteFocusContainer *m_backArrow = nullptr;
};
