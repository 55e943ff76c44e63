/*
 * Lays out the first recovery step: a wave background, a top bar that pops back, and a scrolling
 * column with the picture, the prompt, the e-mail field and the Submit and Login buttons. Enter in
 * the field moves the focus to Submit, which passes the trimmed text to AppProvider::confirmEmail;
 * Login and the bar pop the screen. refresh restyles the field and the buttons according to which
 * one holds the focus, and resizeEvent places the background, bar and scroll area by hand. When
 * the member prefers the on-screen keyboard, the keyboard sheet opens once, after the first show.
 */
#include "screens/reset_password/confirm_email.h"

#include "provider/app_provider.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/reset_password/recovery_top_bar.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/wave_background.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr char32_t kEnvelopeIcon = 0xF0E0;
constexpr int kBarTop = 30;
// The scroll area begins 100 pixels down, leaving room above it for the top bar placed at y 30.
constexpr int kContentTop = 100;
} // namespace

ConfirmEmail::ConfirmEmail(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("ConfirmEmail"), parent)
{
    m_background = buildBackground(this);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("confirmEmailColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FormLabels::mailPicture(), 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto *prompt
        = FormLabels::text(QStringLiteral("Please enter your registered email"),
                           Themes::current().textTheme.bodyMedium.copyWith(QColor(Qt::white)),
                           QStringLiteral("prompt"));
    prompt->setAlignment(Qt::AlignCenter);
    layout->addWidget(prompt);
    layout->addSpacing(20);

    m_emailField = new FormTextField(QStringLiteral("Email"), kEnvelopeIcon);
    m_emailField->setObjectName(QStringLiteral("emailBox"));
    m_emailController = m_emailField->lineEdit();
    m_emailController->setObjectName(QStringLiteral("emailField"));
    // Hints for input methods: e-mail characters only and no automatic capital letter.
    m_emailController->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(m_emailField, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    // The factor matches the selected look that refresh gives this button: 1.1 for Submit and 1.3
    // for Login.
    m_submit = new OutlinedFormButton(QStringLiteral(" Submit "), 1.1);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    layout->addWidget(m_submit, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    m_login = new OutlinedFormButton(QStringLiteral(" Login "), 1.3);
    m_login->setObjectName(QStringLiteral("loginButton"));
    layout->addWidget(m_login, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    createScrollArea(column);
    // Created after the scroll area, so as the later sibling it is stacked above it wherever the
    // two overlap.
    m_backFocus = new RecoveryTopBar(this);

    connect(m_backFocus, &QAbstractButton::clicked, this, [this] { pop(); });
    // Enter completes the address; the member then submits it from the button.
    connect(m_emailController, &QLineEdit::returnPressed, this,
            [this] { m_submit->setFocus(Qt::OtherFocusReason); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });
    connect(m_login, &QAbstractButton::clicked, this, [this] { pop(); });

    // Chains the bar, the field, Submit and Login so that Tab steps through them in screen order.
    QWidget::setTabOrder(m_backFocus, m_emailController);
    QWidget::setTabOrder(m_emailController, m_submit);
    QWidget::setTabOrder(m_submit, m_login);

    // The preference is read once. The field takes typing either way; with the on-screen
    // keyboard the sheet opens above it by itself and gives the focus back to it when closed.
    m_usedSystemKeyboard = app().getUsedSystemKeyboard();
    setInitialFocus(m_emailController);
    // One refresh now, so the first frame already shows the focus look.
    refresh();
}

void ConfirmEmail::showEvent(QShowEvent *event)
{
    FormScreen::showEvent(event);
    // m_sheetOpened limits this to the first show, however often the screen is shown again
    // afterwards.
    if (!m_usedSystemKeyboard && !m_sheetOpened) {
        m_sheetOpened = true;
        // After the first frame, so the sheet slides over a screen that is already there.
        QTimer::singleShot(0, this, [this] { openKeyboardOnce(); });
    }
}

void ConfirmEmail::openKeyboardOnce()
{
    // The column scrolls to 50 before the sheet opens; the sheet's close result is only logged.
    animateScrollTo(kSheetScroll);
    KeyboardSheet::open(this, m_emailController, [](bool) { qCInfo(lcTavlion, "#h"); });
}

void ConfirmEmail::submit()
{
    // An address of blanks is no address; AppProvider says so.
    app().confirmEmail(m_emailController->text().trimmed(), this);
}

void ConfirmEmail::refresh()
{
    // Each look is recomputed from the live focus, and both unfocused buttons share the plain 0.9
    // look.
    m_emailField->setHighlighted(m_emailController->hasFocus());
    m_submit->setLook(m_submit->hasFocus() ? OutlinedFormButton::selected(1.1)
                                           : OutlinedFormButton::plain(0.9));
    m_login->setLook(m_login->hasFocus() ? OutlinedFormButton::selected(1.3)
                                         : OutlinedFormButton::plain(0.9));
    m_backFocus->update();
}

void ConfirmEmail::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    const int w = width();
    m_background->setGeometry(rect());
    // Lowered after each resize, so the background stays behind the bar and the scroll area.
    m_background->lower();
    m_backFocus->setGeometry(0, kBarTop, w, RecoveryTopBar::kHeight);
    // The height is clamped at zero for windows shorter than 100 pixels.
    scrollArea()->setGeometry(0, kContentTop, w, qMax(0, height() - kContentTop));
    // The field takes half the width but never less than 260 pixels, e.g. 260 at 400 wide and 400
    // at 800 wide.
    m_emailField->setFixedWidth(qMax(260, w / 2));
}
