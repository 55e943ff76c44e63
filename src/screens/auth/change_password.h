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

    FieldWrapper *m_rawKeyOldPasswordFc = nullptr;
    FieldWrapper *m_rawKeyPasswordFc = nullptr;
    FieldWrapper *m_rawKeyRePasswordFc = nullptr;
    ShowPasswordToggle *m_showReEnterPwdFocus = nullptr;
    RemoteFocusContainer *m_submitContainer = nullptr;
    OutlinedFormButton *m_submit = nullptr;
    RemoteFocusContainer *m_backContainer = nullptr;
    FormLink *m_backLink = nullptr;
    RemoteFocusContainer *m_backArrow = nullptr;
    QWidget *m_formBox = nullptr;
    bool m_obscurePassword = true;
    QString m_selectionKey;
};
