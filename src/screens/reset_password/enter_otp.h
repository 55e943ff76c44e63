#pragma once

#include "screens/auth/form/form_screen.h"

#include <QPointer>
#include <QString>

class CountdownTimer;
class FormLink;
class PinCodeField;
class QLineEdit;
class RecoveryTopBar;
class WaveBackground;

// The code step of password recovery: the member types the six-digit code from the e-mail, and
// the sixth digit sends it to AppProvider::confirmOtp at once. "Resend code" asks for a new code;
// once the request has been accepted, the link gives way to "Try again" with a five-minute
// countdown until it returns.
class EnterOtp : public FormScreen
{
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static constexpr int kCountdownSeconds = 300;

    EnterOtp(AppStores &stores, const QString &email, QWidget *parent = nullptr);

    const QString &email() const { return m_email; }
    bool showCountdown() const { return m_showCountdown; }
    // True while a resend waits for its outcome.
    bool isResending() const { return m_resending; }

    // Called by the countdown when it has run out (with true): the link comes back.
    void endTimer(bool value);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void submitCode(const QString &code);
    void resendCode();
    void onResendOutcome(bool accepted);
    void showLinkOrCountdown();

    QString m_email;
    WaveBackground *m_background = nullptr;
    RecoveryTopBar *m_backFocus = nullptr;
    PinCodeField *m_codeField = nullptr;
    QLineEdit *m_otpController = nullptr;
    FormLink *m_resendFocus = nullptr;
    QWidget *m_countdownLine = nullptr;
    QPointer<CountdownTimer> m_countdown;
    bool m_showCountdown = false;
    bool m_resending = false;
    int m_countdownSeconds = kCountdownSeconds;
};
