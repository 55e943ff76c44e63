/*
 * Builds the sign-in form as one scrolled column and wires its keys, clicks and keyboard sheet.
 * The constructor runs four steps in order. buildForm creates the widgets and callbacks;
 * startCheckPwd fills in a remembered member and picks the initial focus; applyKeyboardMode
 * enables the line edits only for the computer's keyboard; refresh draws the highlights. After
 * that, FormScreen calls refresh on each focus move. Activating a field asks the provider's stored
 * preference each time whether to focus the line edit or open the sheet, while the enabled state
 * and box borders follow m_usedSystemKeyboard.
 */
#include "screens/auth/login_screen.h"

#include "provider/app_provider.h"
#include "routes/app_router.h"
#include "routes/navigator.h"
#include "screens/auth/form/delayed_step.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_parts.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/reset_password/confirm_email.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/entrance_animation.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr char32_t kPersonIcon = 0xF007;
constexpr char32_t kLockIcon = 0xF023;
constexpr qreal kFieldShare = 0.6; // the fields span the middle 60 % of the window
constexpr qreal kLinkShare = 0.55; // the row and the links sit in boxes of 55 %
// activatePassword scrolls the view to this offset. The 180 pixels of spacing at the end of the
// column give the view room to reach it.
constexpr int kPasswordScroll = 100;

// This 80 % white is the resting colour of the show-password toggle and the links.
QColor softWhite()
{
    QColor c(Qt::white);
    c.setAlphaF(0.8f);
    return c;
}

// A box of a share of the window's width holding `child` at its left.
QWidget *leftAlignedBox(QWidget *child, const QString &name)
{
    // The box has no margins or spacing; resizeEvent fixes its width, and the trailing stretch
    // takes up what the child leaves.
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(child);
    row->addStretch(1);
    return box;
}
} // namespace

LoginScreen::LoginScreen(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("LoginScreen"), parent)
{
    // The order matters: startCheckPwd needs the line edits that buildForm creates, and
    // applyKeyboardMode then sets their enabled state.
    buildForm();
    startCheckPwd();
    applyKeyboardMode();
    refresh();
}

void LoginScreen::buildForm()
{
    auto *column = new QWidget;
    QVBoxLayout *layout = FormParts::column(column, QStringLiteral("loginColumn"));

    auto *title = FormLabels::text(QStringLiteral("Login"), FormLabels::titleStyle(),
                                   QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);
    layout->addWidget(title);
    layout->addWidget(FormLabels::logo(40), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(FormLabels::appName());
    layout->addSpacing(20);

    m_rawKeyEmailFc
        = FieldWrapper::create(QStringLiteral("Email"), kPersonIcon, QStringLiteral("email"));
    m_rawKeyEmailFc->setBoxMargin(5);
    m_emailController = m_rawKeyEmailFc->lineEdit();
    // The hints ask input methods for e-mail characters and no automatic capitals.
    m_emailController->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(m_rawKeyEmailFc, 0, Qt::AlignHCenter);
    layout->addSpacing(15);

    m_rawKeyPasswordFc = FieldWrapper::create(QStringLiteral("Password"), kLockIcon,
                                              QStringLiteral("password"), true);
    m_rawKeyPasswordFc->setBoxMargin(5);
    m_passwordController = m_rawKeyPasswordFc->lineEdit();
    layout->addWidget(m_rawKeyPasswordFc, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    m_btn = new OutlinedFormButton(QStringLiteral("Login"), 1.3);
    m_btn->setObjectName(QStringLiteral("loginButton"));
    layout->addWidget(m_btn, 0, Qt::AlignHCenter);
    layout->addSpacing(10);

    m_showCheck = new ShowPasswordToggle(ShowPasswordToggle::accentBox());
    m_showCheck->setObjectName(QStringLiteral("showPassword"));
    m_showCheck->setTextColors(softWhite(), AppColors::accent);
    m_showCheck->setFixedSize(200, 50);
    m_showBox = leftAlignedBox(m_showCheck, QStringLiteral("showPasswordBox"));
    layout->addWidget(m_showBox, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    m_forgot = new FormLink(QStringLiteral("Forgotten password?"));
    m_forgot->setObjectName(QStringLiteral("forgotPassword"));
    m_forgot->setColors(softWhite(), AppColors::accent);
    m_forgotBox = leftAlignedBox(m_forgot, QStringLiteral("forgotBox"));
    layout->addWidget(m_forgotBox, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    m_register = new FormLink(QStringLiteral("New User? Register"));
    m_register->setObjectName(QStringLiteral("registerLink"));
    m_register->setColors(softWhite(), AppColors::accent);
    m_registerBox = leftAlignedBox(m_register, QStringLiteral("registerBox"));
    layout->addWidget(m_registerBox, 0, Qt::AlignHCenter);
    // Room to scroll the password field above the on-screen keyboard.
    layout->addSpacing(180);

    setContent(column);

    // ---- keys, clicks and the keyboard sheet ----
    // Enter or Select while typing completes the field: after a pause the e-mail moves on to
    // the password, the password to Login. On the wrapper itself they start typing.
    m_rawKeyEmailFc->setOnActivate([this] {
        // The line edit holding the focus means typing is under way in that field.
        if (m_emailController->hasFocus())
            DelayedStep::focusLater(this, m_passwordController, kDelayMs);
        else
            activateEmail();
    });
    // Down always lands on the password wrapper rather than its line edit; returning true stops
    // the traversal from moving as well.
    m_rawKeyEmailFc->setOnDown([this] {
        m_rawKeyPasswordFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    // Nothing lies above the e-mail field worth going to; the key stops here.
    m_rawKeyEmailFc->setOnUp([] { return true; });
    // An explicit redraw is needed only when the sheet types, because the box borders then show
    // the selection.
    m_rawKeyEmailFc->setOnClick([this] {
        activateEmail();
        if (!app().getUsedSystemKeyboard())
            refresh();
    });

    m_rawKeyPasswordFc->setOnActivate([this] {
        if (m_passwordController->hasFocus())
            DelayedStep::focusLater(this, m_btn, kDelayMs);
        else
            activatePassword();
    });
    m_rawKeyPasswordFc->setOnDown([this] {
        m_btn->setFocus(Qt::OtherFocusReason);
        return true;
    });
    // Up undoes the scroll that activatePassword made before moving to the e-mail field.
    m_rawKeyPasswordFc->setOnUp([this] {
        animateScrollTo(0);
        m_rawKeyEmailFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyPasswordFc->setOnClick([this] { activatePassword(); });

    connect(m_btn, &QAbstractButton::clicked, this, [this] { signIn(); });
    connect(m_showCheck, &QAbstractButton::clicked, this, [this] {
        toggleObscure({m_rawKeyPasswordFc->field()});
        qCInfo(lcTavlion).noquote() << "obsure" << obscurePassword();
    });
    connect(m_forgot, &QAbstractButton::clicked, this, [this] { openRecovery(); });
    // Down from this link schedules the register link to take the focus kDelayMs later, whatever
    // the traversal picks in the meantime.
    m_forgot->setOnArrow([this](Qt::Key key) {
        if (key == Qt::Key_Down)
            DelayedStep::focusLater(this, m_register, kDelayMs);
        return false; // the traversal moves on as well
    });
    connect(m_register, &QAbstractButton::clicked, this, [this] { openRegistration(); });
}

void LoginScreen::startCheckPwd()
{
    // A non-empty remembered name means an earlier sign-in. Both fields are filled in and Login
    // gets the initial focus; otherwise the e-mail edit does.
    const QString userName = app().getUserName();
    if (userName.isEmpty()) {
        setInitialFocus(m_emailController);
        return;
    }
    m_emailController->setText(userName);
    m_passwordController->setText(app().getUserPwd());
    setInitialFocus(m_btn);
    // Only after a prefill does the stored preference replace m_usedSystemKeyboard, kDelayMs
    // later. Without a remembered name it keeps its initial true, so the fields stay enabled and
    // show no box borders.
    DelayedStep::later(this, kDelayMs, [this] {
        m_usedSystemKeyboard = app().getUsedSystemKeyboard();
        applyKeyboardMode();
        refresh();
    });
}

void LoginScreen::applyKeyboardMode()
{
    // Typing on the computer's keyboard needs the fields; otherwise the sheet types for them.
    m_emailController->setEnabled(m_usedSystemKeyboard);
    m_passwordController->setEnabled(m_usedSystemKeyboard);
}

void LoginScreen::activateEmail()
{
    // This asks the provider each time rather than reading m_usedSystemKeyboard.
    if (app().getUsedSystemKeyboard())
        m_emailController->setFocus(Qt::OtherFocusReason);
    else
        openKeyboardSheet(m_emailController);
}

void LoginScreen::activatePassword()
{
    const bool systemKeyboard = app().getUsedSystemKeyboard();
    qCInfo(lcTavlion).noquote() << "#statusssss" << systemKeyboard;
    // The scroll to 100 happens in either keyboard mode, before typing starts.
    animateScrollTo(kPasswordScroll);
    if (systemKeyboard)
        m_passwordController->setFocus(Qt::OtherFocusReason);
    else
        openKeyboardSheet(m_passwordController);
}

void LoginScreen::openKeyboardSheet(QLineEdit *field)
{
    // The sheet's callback can run after the screen is destroyed; the QPointer is null then and
    // the callback does nothing. The bool argument is ignored.
    QPointer<LoginScreen> self(this);
    KeyboardSheet::open(this, field, [self](bool) {
        // Done with either field, the member goes on to sign in.
        if (self)
            self->m_btn->setFocus(Qt::OtherFocusReason);
    });
}

void LoginScreen::signIn()
{
    qCInfo(lcTavlion, "Login button pressed!");
    // The address is trimmed; the password goes exactly as typed, blanks included.
    app().login(m_emailController->text().trimmed(), m_passwordController->text(), this);
}

void LoginScreen::openRecovery()
{
    // Without a navigator above the screen, the link does nothing.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    auto *page = new ConfirmEmail(stores());
    navigator->push(page);
    slideInFromLeft(page);
}

void LoginScreen::openRegistration()
{
    qCInfo(lcTavlion, "Navigate to Registration pressed!");
    AppRouter::navigateTo(this, QStringLiteral("/register"));
}

void LoginScreen::refresh()
{
    // A field's outline is highlighted while the focus is anywhere inside its wrapper.
    for (FieldWrapper *wrapper : {m_rawKeyEmailFc, m_rawKeyPasswordFc}) {
        const bool focused = wrapper->containsFocus();
        wrapper->field()->setHighlighted(focused);
        // The box shows where the focus is only while the on-screen keyboard types.
        if (m_usedSystemKeyboard)
            wrapper->setBoxBorder(std::nullopt);
        else
            wrapper->setBoxBorder(focused ? AppColors::accent : QColor(Qt::white));
    }
    m_btn->setLook(m_btn->hasFocus() ? OutlinedFormButton::selected(1.3)
                                     : OutlinedFormButton::plain(0.9));
    // The toggle shows as ticked while the passwords are shown as text.
    m_showCheck->setShown(!obscurePassword());
    m_showCheck->setHighlighted(m_showCheck->hasFocus());
    m_forgot->setHighlighted(m_forgot->hasFocus());
    m_register->setHighlighted(m_register->hasFocus());
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    const int w = width();
    // For example, a 1000-pixel window gives fields 600 pixels wide and boxes 550. At 400 pixels
    // the computed 240 and 220 are raised to the minimums, 260 and 240.
    const int fieldWidth = qMax(260, qRound(w * kFieldShare));
    const int boxWidth = qMax(240, qRound(w * kLinkShare));
    m_rawKeyEmailFc->setFixedWidth(fieldWidth);
    m_rawKeyPasswordFc->setFixedWidth(fieldWidth);
    for (QWidget *box : {m_showBox, m_forgotBox, m_registerBox})
        box->setFixedWidth(boxWidth);
}
