/*
 * Builds the new-password step inside a scroll area and sends it on. Enter in the password field
 * moves the focus to the second field, and Enter there moves it to the show-password toggle, which
 * flips the obscuring of both fields together. The submit button takes clicks only, and a
 * RemoteFocusContainer around it takes the keys. Both paths call submit, which validates both
 * texts and calls app().resetPasswrod with the verify token only when no error is left. refresh
 * restyles the controls from the focus and the selection key, and resizeEvent keeps the side
 * margins proportional to the width.
 */
#include "screens/reset_password/update_password.h"

#include "provider/app_provider.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/form/form_validation.h"
#include "screens/reset_password/recovery_top_bar.h"
#include "utils/log.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr char32_t kLockIcon = 0xF023;
constexpr qreal kSideMargin = 0.1; // of the window's width, on each side
// Selection keys recorded when a control is reached. refresh draws the submit button selected only
// while kSubmitKey is current.
const QString kSubmitKey = QStringLiteral("submitBtn");
const QString kLoginKey = QStringLiteral("_backunder");
} // namespace

UpdatePassword::UpdatePassword(AppStores &stores, const QString &verifyToken, QWidget *parent)
    : FormScreen(stores, QStringLiteral("UpdatePassword"), parent)
    , m_verifyToken(verifyToken)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("updatePasswordColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_backFocus = new RecoveryTopBar;
    layout->addWidget(m_backFocus);
    layout->addSpacing(8);
    layout->addWidget(FormLabels::mailPicture(), 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    m_fieldsBox = new QWidget;
    m_fieldsBox->setObjectName(QStringLiteral("fieldsBox"));
    auto *fields = new QVBoxLayout(m_fieldsBox);
    fields->setSpacing(0);
    m_passwordField = new FormTextField(QStringLiteral("Password"), kLockIcon);
    m_passwordField->setObscured(true);
    m_passwordController = m_passwordField->lineEdit();
    m_passwordController->setObjectName(QStringLiteral("passwordField"));
    fields->addWidget(m_passwordField);
    fields->addSpacing(16);
    m_rePasswordField = new FormTextField(QStringLiteral("Re-enter Password"), kLockIcon);
    m_rePasswordField->setObscured(true);
    m_rePasswordController = m_rePasswordField->lineEdit();
    m_rePasswordController->setObjectName(QStringLiteral("rePasswordField"));
    fields->addWidget(m_rePasswordField);
    fields->addSpacing(8);
    m_showReEnterPwdFocus
        = new ShowPasswordToggle(ShowPasswordToggle::filledBox(Qt::white, Qt::black));
    m_showReEnterPwdFocus->setObjectName(QStringLiteral("showPassword"));
    m_showReEnterPwdFocus->setTrigger(FormButton::Trigger::Release);
    fields->addWidget(m_showReEnterPwdFocus, 0, Qt::AlignLeft);
    fields->addSpacing(16);

    m_submit = new OutlinedFormButton(QStringLiteral("Update Password"), 1.0);
    m_submit->setObjectName(QStringLiteral("updateButton"));
    // The container answers the keys; the button inside takes clicks only.
    m_submit->setFocusPolicy(Qt::NoFocus);
    m_submit->setTrigger(FormButton::Trigger::None);
    m_submitContainer = new RemoteFocusContainer(m_submit);
    m_submitContainer->setObjectName(QStringLiteral("updateContainer"));
    fields->addWidget(m_submitContainer, 0, Qt::AlignHCenter);
    fields->addSpacing(8);
    m_btnFocus = new OutlinedFormButton(QStringLiteral(" Login "), 1.1);
    m_btnFocus->setObjectName(QStringLiteral("loginButton"));
    fields->addWidget(m_btnFocus, 0, Qt::AlignHCenter);
    layout->addWidget(m_fieldsBox);
    layout->addSpacing(24);

    createScrollArea(column);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scrollArea());

    // The back arrow and the Login button both pop this screen.
    connect(m_backFocus, &QAbstractButton::clicked, this, [this] { pop(); });
    connect(m_passwordController, &QLineEdit::returnPressed, this,
            [this] { m_rePasswordController->setFocus(Qt::OtherFocusReason); });
    connect(m_rePasswordController, &QLineEdit::returnPressed, this,
            [this] { m_showReEnterPwdFocus->setFocus(Qt::OtherFocusReason); });
    connect(m_showReEnterPwdFocus, &QAbstractButton::clicked, this,
            [this] { toggleObscure({m_passwordField, m_rePasswordField}); });

    // The submit button never holds the focus itself, so the container records the selection key
    // when it gains focus. That key is what refresh reads for the button's look.
    m_submitContainer->setOnFocus([this](bool) { setSelectionKey(kSubmitKey); });
    // Select or Enter on the container, or a click on the button: each submits exactly once.
    m_submitContainer->setOnActivate([this] { submit(); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });

    m_btnFocus->setOnKeyEvent([this](QKeyEvent *) { setSelectionKey(kLoginKey); });
    connect(m_btnFocus, &QAbstractButton::clicked, this, [this] {
        qCInfo(lcTavlion, "Login button pressed!");
        pop();
    });

    // The password field takes the focus first. refresh runs once here so the looks match the
    // state before any focus event arrives.
    setInitialFocus(m_passwordController);
    refresh();
}

void UpdatePassword::submit()
{
    // Both texts are checked and sent exactly as typed: blanks belong to a password.
    const QString password = m_passwordController->text();
    const QString rePassword = m_rePasswordController->text();
    const QString message
        = FormValidation::required(password, QStringLiteral("Enter password"), false);
    // Compares the second entry with the first and returns an empty text when they agree.
    const QString reMessage = FormValidation::repeatedPassword(password, rePassword);
    // Both error texts are set even when empty, so an earlier error disappears once the input is
    // corrected.
    m_passwordField->setErrorText(message);
    m_rePasswordField->setErrorText(reMessage);
    // Any message stops the request, so the provider sees only a filled and matching pair.
    if (!message.isEmpty() || !reMessage.isEmpty())
        return;
    app().resetPasswrod(m_verifyToken, password, rePassword, this);
}

void UpdatePassword::refresh()
{
    m_passwordField->setHighlighted(m_passwordController->hasFocus());
    m_rePasswordField->setHighlighted(m_rePasswordController->hasFocus());
    // The toggle is drawn in its shown state while the texts are readable. obscureRePassword
    // mirrors obscurePassword, so one flag governs both fields.
    m_showReEnterPwdFocus->setShown(!obscureRePassword());
    m_showReEnterPwdFocus->setHighlighted(m_showReEnterPwdFocus->hasFocus());
    // The submit look follows the selection key instead of hasFocus, because the button has no
    // focus policy and would never report focus.
    m_submit->setLook(selectionKey() == kSubmitKey ? OutlinedFormButton::selected(1.0)
                                                   : OutlinedFormButton::plain(0.9));
    m_btnFocus->setLook(m_btnFocus->hasFocus() ? OutlinedFormButton::selected(1.1)
                                               : OutlinedFormButton::plain(0.9));
    // The top bar reads hasFocus in color(), so it is repainted here to switch between the accent
    // and white.
    m_backFocus->update();
}

void UpdatePassword::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    // A margin of a tenth of the width on each side. A window 1000 pixels wide leaves 800 pixels
    // for the fields and buttons.
    const int margin = qRound(width() * kSideMargin);
    m_fieldsBox->layout()->setContentsMargins(margin, 0, margin, 0);
}
