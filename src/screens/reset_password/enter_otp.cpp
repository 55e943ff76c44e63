/*
 * Builds the code step of password recovery: a message naming the address, a PinCodeField of
 * kCodeLength digits, and one line holding either the Resend code link or a muted Try again label
 * with a countdown. A completed code is sent with the address to AppProvider::confirmOtp. The link
 * asks AppProvider::confirmEmail again; once the request is accepted, a CountdownTimer replaces
 * the link until its end callback brings the link back. m_showCountdown decides which half of the
 * line is visible, and m_resending blocks a second request while one is pending.
 */
#include "screens/reset_password/enter_otp.h"

#include "provider/app_provider.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/reset_password/countdown_timer.h"
#include "screens/reset_password/recovery_top_bar.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr char32_t kResendGlyph = 0xF2EA;
constexpr int kGlyphSize = 14;
constexpr int kBarTop = 30;
constexpr int kContentTop = 80;
constexpr int kFormMaxWidth = 500;
// A fixed height, so swapping the link and the countdown does not move the content below.
constexpr int kLineHeight = 50;
const QColor kMutedGrey(0x80, 0x82, 0x84);
} // namespace

EnterOtp::EnterOtp(AppStores &stores, const QString &email, QWidget *parent)
    : FormScreen(stores, QStringLiteral("EnterOtp"), parent)
    , m_email(email)
{
    m_background = buildBackground(this);
    m_backFocus = new RecoveryTopBar(this);
    const TextTheme &text = Themes::current().textTheme;

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("enterOtpColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FormLabels::mailPicture(), 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto *sentTo
        = FormLabels::text(QStringLiteral("We sent a verification code to ") + m_email
                               + QStringLiteral("\n Please enter this 6-digit code"),
                           text.bodyMedium.copyWith(QColor(Qt::white)), QStringLiteral("sentTo"));
    sentTo->setAlignment(Qt::AlignCenter);
    sentTo->setWordWrap(true);
    layout->addWidget(sentTo);
    layout->addSpacing(28);

    m_codeField = new PinCodeField(kCodeLength);
    m_codeField->setObjectName(QStringLiteral("codeField"));
    m_otpController = m_codeField->controller();
    m_otpController->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("codeForm"));
    // The form row is capped at 500 pixels wide, with the field centred in it.
    form->setMaximumWidth(kFormMaxWidth);
    auto *formRow = new QHBoxLayout(form);
    formRow->setContentsMargins(0, 0, 0, 0);
    formRow->addWidget(m_codeField, 0, Qt::AlignHCenter);
    layout->addWidget(form, 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("resendLine"));
    line->setFixedHeight(kLineHeight);
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(0);
    lineRow->addStretch(1);
    m_resendFocus = new FormLink(QStringLiteral("Resend code"));
    m_resendFocus->setObjectName(QStringLiteral("resendLink"));
    m_resendFocus->setGlyph(kResendGlyph, kGlyphSize, AppColors::accent);
    m_resendFocus->setColors(Qt::white, AppColors::accent);
    lineRow->addWidget(m_resendFocus);

    m_countdownLine = new QWidget;
    m_countdownLine->setObjectName(QStringLiteral("countdownLine"));
    auto *countdownRow = new QHBoxLayout(m_countdownLine);
    countdownRow->setContentsMargins(0, 0, 0, 0);
    countdownRow->setSpacing(8);
    auto *glyph = FormLabels::text(WidgetFonts::glyph(kResendGlyph),
                                   TextStyle{WidgetFonts::icons(kGlyphSize), kMutedGrey},
                                   QStringLiteral("tryAgainIcon"));
    countdownRow->addWidget(glyph);
    QFont tryAgainFont = text.bodyMedium.font;
    tryAgainFont.setWeight(QFont::Medium);
    countdownRow->addWidget(FormLabels::text(QStringLiteral("Try again"),
                                             TextStyle{tryAgainFont, kMutedGrey},
                                             QStringLiteral("tryAgain")));
    // The link and the countdown line share one row between two stretches, so whichever is visible
    // is centred.
    lineRow->addWidget(m_countdownLine);
    lineRow->addStretch(1);
    layout->addWidget(line);
    layout->addSpacing(24);
    createScrollArea(column);

    QWidget::setTabOrder(m_backFocus, m_codeField);
    QWidget::setTabOrder(m_codeField, m_resendFocus);

    connect(m_backFocus, &QAbstractButton::clicked, this, [this] { pop(); });
    connect(m_resendFocus, &QAbstractButton::clicked, this, [this] { resendCode(); });
    m_codeField->setOnChanged([](const QString &code) {
        // The code itself never reaches the console.
        qCInfo(lcTavlion).noquote() << "onChanged:" << code.size() << "digits";
    });
    // Completing the code submits it at once; there is no separate submit button.
    m_codeField->setOnCompleted([this](const QString &code) { submitCode(code); });

    // The screen opens without a focused control; an arrow key goes to the code.
    setEntryControl(m_codeField);
    // Sets the starting visibility of the link and the countdown line before the first show.
    showLinkOrCountdown();
    refresh();
}

void EnterOtp::submitCode(const QString &code)
{
    // Sent exactly as typed; the field gave up the focus already.
    app().confirmOtp(m_email, code, this);
}

void EnterOtp::resendCode()
{
    // Ignored while the countdown runs or while an earlier request is still unanswered.
    if (m_showCountdown || m_resending)
        return;
    m_resending = true;
    // The answer may arrive after the screen is gone; the QPointer drops it then.
    QPointer<EnterOtp> self(this);
    app().confirmEmail(m_email, this, true, [self](bool sent) {
        if (self)
            self->onResendOutcome(sent);
    });
}

void EnterOtp::onResendOutcome(bool accepted)
{
    m_resending = false;
    // A refused request has told the member already; the link stays for another try.
    if (!accepted)
        return;
    // Read before the link is hidden, because hiding a focused widget moves the focus elsewhere.
    const bool linkHadFocus = m_resendFocus->hasFocus();
    m_showCountdown = true;
    // Deletes any leftover countdown, so at most one is running; a removed countdown never calls
    // back.
    delete m_countdown;
    QPointer<EnterOtp> self(this);
    m_countdown = new CountdownTimer(m_countdownSeconds, [self](bool value) {
        if (self)
            self->endTimer(value);
    });
    // Appended after the glyph and the Try again label on the countdown line.
    m_countdownLine->layout()->addWidget(m_countdown);
    showLinkOrCountdown();
    // The link is gone for now; the new code is what comes next.
    if (linkHadFocus)
        m_codeField->setFocus(Qt::OtherFocusReason);
}

void EnterOtp::endTimer(bool value)
{
    // The countdown's end passes true here, which brings the link back.
    m_showCountdown = !value;
    if (!m_showCountdown && m_countdown) {
        // Removing the countdown cancels its timer; deleted later, as its own callback runs now.
        m_countdown->hide();
        m_countdown->deleteLater();
        // Cleared, so a later resend's delete does not touch the object already scheduled for
        // deletion.
        m_countdown = nullptr;
    }
    showLinkOrCountdown();
    refresh();
}

void EnterOtp::showLinkOrCountdown()
{
    m_resendFocus->setVisible(!m_showCountdown);
    m_countdownLine->setVisible(m_showCountdown);
}

void EnterOtp::refresh()
{
    // Only the link's highlight depends on the focus here; the bar is simply repainted.
    m_resendFocus->setHighlighted(m_resendFocus->hasFocus());
    m_backFocus->update();
}

void EnterOtp::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    m_backFocus->setGeometry(0, kBarTop, width(), RecoveryTopBar::kHeight);
    scrollArea()->setGeometry(0, kContentTop, width(), qMax(0, height() - kContentTop));
    // Raised after every resize, so the top bar stays above the scroll area wherever they overlap.
    m_backFocus->raise();
}
