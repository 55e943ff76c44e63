/*
 * Builds the registration form. It has a top bar with a back button, four fields in a box that
 * FormScreen keeps at a share of the width, a Register button in a remote-focus container, a
 * show-password row and a Back link. chainFields wires the fields' keys. The Register button is
 * drawn selected through the selection key rather than the focus: the container's focus sets the
 * key, and focusMoved or any key on the Back link clears it. submit validates every field and
 * passes the values to the provider only when showErrors reports them valid.
 */
#include "screens/auth/register_screen.h"

#include "provider/app_provider.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_parts.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/form/form_validation.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/focus_base_widget.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr char32_t kPersonIcon = 0xF007;
constexpr char32_t kEnvelopeIcon = 0xF0E0;
constexpr char32_t kLockIcon = 0xF023;
constexpr char32_t kArrowLeft = 0xF060;
// refresh draws the Register button selected while the selection key equals this value.
const QString kRegisterKey = QStringLiteral("reg");
} // namespace

RegisterScreen::RegisterScreen(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("RegisterScreen"), parent)
{
    auto *column = new QWidget;
    QVBoxLayout *layout = FormParts::column(column, QStringLiteral("registerColumn"));
    layout->addWidget(FormParts::topBar(buildBackButton(), QStringLiteral("Register")));
    layout->addWidget(FormLabels::logo(40), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(FormLabels::appName());
    layout->addSpacing(40);

    auto *formBox = new QWidget;
    QVBoxLayout *form = FormParts::column(formBox, QStringLiteral("formBox"));
    m_rawKeyNameFocus = FormParts::addField(form, QStringLiteral("Username"), kPersonIcon, QStringLiteral("name"),
                                            false, 16);
    m_rawKeyEmailFc = FormParts::addField(form, QStringLiteral("Email"), kEnvelopeIcon, QStringLiteral("email"),
                                          false, 20);
    // The same hints as on the sign-in form: e-mail characters, no automatic capitals.
    m_rawKeyEmailFc->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_rawKeyPasswordFc = FormParts::addField(form, QStringLiteral("Password"), kLockIcon,
                                             QStringLiteral("password"), true, 16);
    m_rawKeyRePasswordFc = FormParts::addField(form, QStringLiteral("Re-enter Password"), kLockIcon,
                                               QStringLiteral("rePassword"), true, 26);

    m_register = new OutlinedFormButton(QStringLiteral("Register"), 1.2);
    m_register->setObjectName(QStringLiteral("registerButton"));
    // The container's focus and activation, not the button's own, set the selection key and
    // submit.
    m_registerContainer = FormParts::remoteButton(m_register, QStringLiteral("registerContainer"));
    form->addWidget(m_registerContainer, 0, Qt::AlignHCenter);

    // One toggle shows or hides both password fields together.
    m_showReEnterPwdFocus
        = FormParts::showPasswordRow(ShowPasswordToggle::filledBox(Qt::white, AppColors::background));
    form->addWidget(m_showReEnterPwdFocus, 0, Qt::AlignLeft);
    form->addSpacing(8);
    layout->addWidget(formBox, 0, Qt::AlignHCenter);
    // FormScreen keeps this box at 60 % of the screen's width, and never narrower than 280 pixels.
    setFormBox(formBox);

    m_btnFocus = new FormLink(QStringLiteral("Back"));
    m_btnFocus->setObjectName(QStringLiteral("backLink"));
    m_btnFocus->setAlignment(Qt::AlignCenter);
    m_btnFocus->setColors(Qt::white, AppColors::accent);
    layout->addWidget(m_btnFocus);
    // Room to scroll the lower fields above the on-screen keyboard.
    layout->addSpacing(200);
    setContent(column);

    // ---- keys ----
    // Down from the last field is the traversal's: the Register button lies below.
    chainFields({{m_rawKeyNameFocus, 50, 0},
                 {m_rawKeyEmailFc, 100, 0},
                 {m_rawKeyPasswordFc, 160, 100},
                 {m_rawKeyRePasswordFc, 220, 150}},
                nullptr);

    // Focus entering or leaving the container sets the key, since the bool is ignored. The key
    // then stays until focusMoved or the Back link clears it.
    m_registerContainer->setOnFocus([this](bool) { setSelectionKey(kRegisterKey); });
    m_registerContainer->setOnActivate([this] { submit(); });
    connect(m_register, &QAbstractButton::clicked, this, [this] { submit(); });

    connect(m_showReEnterPwdFocus, &QAbstractButton::clicked, this,
            [this] { toggleObscure({m_rawKeyPasswordFc->field(), m_rawKeyRePasswordFc->field()}); });

    // Any key on the Back link drops the Register selection.
    m_btnFocus->setOnKeyEvent([this](QKeyEvent *) { setSelectionKey(QString()); });
    m_btnFocus->setOnArrow([this](Qt::Key key) {
        if (key != Qt::Key_Down)
            return false;
        // The form wraps round to its first field.
        m_rawKeyNameFocus->setFocus(Qt::OtherFocusReason);
        return true;
    });
    connect(m_btnFocus, &QAbstractButton::clicked, this, [this] {
        qCInfo(lcTavlion, "Navigate to Registration pressed!");
        pop();
    });

    // With the computer's keyboard, the name's line edit takes the focus so typing can start at
    // once; otherwise the wrapper does, and activating it opens the sheet.
    if (app().getUsedSystemKeyboard())
        setInitialFocus(m_rawKeyNameFocus->lineEdit());
    else
        setInitialFocus(m_rawKeyNameFocus);
    refresh();
}

FocusBaseWidget *RegisterScreen::buildBackButton()
{
    auto *arrow = FormLabels::text(WidgetFonts::glyph(kArrowLeft),
                                   TextStyle{WidgetFonts::icons(30 * 0.9), Qt::white},
                                   QStringLiteral("backArrow"));
    arrow->setAlignment(Qt::AlignCenter);
    auto *arrowContainer = new RemoteFocusContainer(arrow);
    // The raised button around it is the one focus stop; the container only answers clicks.
    arrowContainer->setFocusPolicy(Qt::NoFocus);
    // Both the container's activation and the raised button's own action leave the screen; the
    // button's focus callback does nothing.
    arrowContainer->setOnActivate([this] { pop(); });
    m_backButton = new FocusBaseWidget(
        arrowContainer, [this] { pop(); }, [](bool) {});
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setAccessibleName(QStringLiteral("Back"));
    return m_backButton;
}

void RegisterScreen::submit()
{
    const QString name = m_rawKeyNameFocus->lineEdit()->text().trimmed();
    const QString email = m_rawKeyEmailFc->lineEdit()->text().trimmed();
    const QString password = m_rawKeyPasswordFc->lineEdit()->text();
    const QString rePassword = m_rawKeyRePasswordFc->lineEdit()->text();
    // All four validators run before showErrors sees their results. For example, a name of only
    // blanks gives "Enter username", and a repeated "abc" against "abd" gives "Password did not
    // match".
    const bool valid = FieldWrapper::showErrors({
        {m_rawKeyNameFocus, FormValidation::required(name, QStringLiteral("Enter username"), true)},
        {m_rawKeyEmailFc, FormValidation::required(email, QStringLiteral("Enter email"), true)},
        {m_rawKeyPasswordFc, FormValidation::required(password, QStringLiteral("Enter password"), false)},
        {m_rawKeyRePasswordFc, FormValidation::repeatedPassword(password, rePassword)},
    });
    if (!valid)
        return;
    // Name and address go trimmed, the passwords exactly as typed.
    app().registerUser(name, email, password, rePassword, this);
}

void RegisterScreen::focusMoved(QWidget *old, QWidget *now)
{
    // Moving the focus into or out of the show-password row or the re-enter field clears the
    // Register selection, so the button does not stay drawn selected.
    if (crossed(m_showReEnterPwdFocus, old, now) || crossed(m_rawKeyRePasswordFc, old, now))
        setSelectionKey(QString());
}

void RegisterScreen::refresh()
{
    for (FieldWrapper *wrapper :
         {m_rawKeyNameFocus, m_rawKeyEmailFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->field()->setHighlighted(wrapper->containsFocus());
    // The selection key, not the focus, decides the Register button's look: an accent outline when
    // selected, otherwise half-transparent white.
    const bool selected = selectionKey() == kRegisterKey;
    m_register->setLook({selected ? AppColors::accent : FormParts::white(0.5), FormParts::white(0.7),
                         selected ? 1.2 : 1.0});
    m_showReEnterPwdFocus->setShown(!obscurePassword());
    m_showReEnterPwdFocus->setHighlighted(m_showReEnterPwdFocus->hasFocus());
    m_btnFocus->setHighlighted(m_btnFocus->hasFocus());
}
