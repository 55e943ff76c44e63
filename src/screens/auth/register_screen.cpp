#include "screens/auth/register_screen.h"

#include "provider/app_provider.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/form/form_validation.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/focus_base_widget.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr char32_t kPersonIcon = 0xF007;
constexpr char32_t kEnvelopeIcon = 0xF0E0;
constexpr char32_t kLockIcon = 0xF023;
constexpr char32_t kArrowLeft = 0xF060;
constexpr qreal kFormShare = 0.6;
const QString kRegisterKey = QStringLiteral("reg");

QColor white(qreal alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

RegisterScreen::RegisterScreen(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("RegisterScreen"), parent)
{
    const TextTheme &text = Themes::current().textTheme;
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("registerColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(FormLabels::logo(40), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto *appName
        = FormLabels::text(QStringLiteral("TL App for Window"),
                           text.bodyMedium.copyWith(QColor(Qt::white)), QStringLiteral("appName"));
    appName->setAlignment(Qt::AlignCenter);
    layout->addWidget(appName);
    layout->addSpacing(40);

    m_formBox = new QWidget;
    m_formBox->setObjectName(QStringLiteral("formBox"));
    auto *form = new QVBoxLayout(m_formBox);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_rawKeyNameFocus
        = FieldWrapper::create(QStringLiteral("Username"), kPersonIcon, QStringLiteral("name"));
    form->addWidget(m_rawKeyNameFocus);
    form->addSpacing(16);
    m_rawKeyEmailFc
        = FieldWrapper::create(QStringLiteral("Email"), kEnvelopeIcon, QStringLiteral("email"));
    m_rawKeyEmailFc->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly
                                                     | Qt::ImhNoAutoUppercase);
    form->addWidget(m_rawKeyEmailFc);
    form->addSpacing(20);
    m_rawKeyPasswordFc = FieldWrapper::create(QStringLiteral("Password"), kLockIcon,
                                              QStringLiteral("password"), true);
    form->addWidget(m_rawKeyPasswordFc);
    form->addSpacing(16);
    m_rawKeyRePasswordFc = FieldWrapper::create(QStringLiteral("Re-enter Password"), kLockIcon,
                                                QStringLiteral("rePassword"), true);
    form->addWidget(m_rawKeyRePasswordFc);
    form->addSpacing(26);

    m_register = new OutlinedFormButton(QStringLiteral("Register"), 1.2);
    m_register->setObjectName(QStringLiteral("registerButton"));
    m_register->setFocusPolicy(Qt::NoFocus);
    m_register->setTrigger(FormButton::Trigger::None);
    m_registerContainer = new RemoteFocusContainer(m_register);
    m_registerContainer->setObjectName(QStringLiteral("registerContainer"));
    form->addWidget(m_registerContainer, 0, Qt::AlignHCenter);

    m_showReEnterPwdFocus
        = new ShowPasswordToggle(ShowPasswordToggle::filledBox(Qt::white, AppColors::background));
    m_showReEnterPwdFocus->setObjectName(QStringLiteral("showPassword"));
    m_showReEnterPwdFocus->setTrigger(FormButton::Trigger::Release);
    form->addWidget(m_showReEnterPwdFocus, 0, Qt::AlignLeft);
    form->addSpacing(8);
    layout->addWidget(m_formBox, 0, Qt::AlignHCenter);

    m_btnFocus = new FormLink(QStringLiteral("Back"));
    m_btnFocus->setObjectName(QStringLiteral("backLink"));
    m_btnFocus->setAlignment(Qt::AlignCenter);
    m_btnFocus->setColors(Qt::white, AppColors::accent);
    layout->addWidget(m_btnFocus);
    // Room to scroll the lower fields above the on-screen keyboard.
    layout->addSpacing(200);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(createScrollArea(column));

    // ---- keys ----
    const auto scrollAndFocus = [this](int offset, QWidget *target) {
        animateScrollTo(offset);
        target->setFocus(Qt::OtherFocusReason);
        return true;
    };
    m_rawKeyNameFocus->setOnActivate([this] { activateField(m_rawKeyNameFocus, 50); });
    m_rawKeyNameFocus->setOnDown([this] {
        m_rawKeyEmailFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyNameFocus->setOnUp([this] {
        animateScrollTo(0);
        return true;
    });
    m_rawKeyEmailFc->setOnActivate([this] { activateField(m_rawKeyEmailFc, 100); });
    m_rawKeyEmailFc->setOnDown([this] {
        m_rawKeyPasswordFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyEmailFc->setOnUp(
        [this, scrollAndFocus] { return scrollAndFocus(0, m_rawKeyNameFocus); });
    m_rawKeyPasswordFc->setOnActivate([this] { activateField(m_rawKeyPasswordFc, 160); });
    m_rawKeyPasswordFc->setOnDown([this] {
        m_rawKeyRePasswordFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyPasswordFc->setOnUp(
        [this, scrollAndFocus] { return scrollAndFocus(100, m_rawKeyEmailFc); });
    m_rawKeyRePasswordFc->setOnActivate([this] { activateField(m_rawKeyRePasswordFc, 220); });
    // Down is the traversal's: the Register button lies below.
    m_rawKeyRePasswordFc->setOnUp(
        [this, scrollAndFocus] { return scrollAndFocus(150, m_rawKeyPasswordFc); });
    for (FieldWrapper *wrapper :
         {m_rawKeyNameFocus, m_rawKeyEmailFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->setOnClick([wrapper] { wrapper->lineEdit()->setFocus(Qt::MouseFocusReason); });

    m_registerContainer->setOnFocus([this](bool) { setSelectionKey(kRegisterKey); });
    m_registerContainer->setOnActivate([this] { submit(); });
    connect(m_register, &QAbstractButton::clicked, this, [this] { submit(); });

    connect(m_showReEnterPwdFocus, &QAbstractButton::clicked, this, [this] { toggleObscure(); });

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

    if (app().getUsedSystemKeyboard())
        setInitialFocus(m_rawKeyNameFocus->lineEdit());
    else
        setInitialFocus(m_rawKeyNameFocus);
    refresh();
}

QWidget *RegisterScreen::buildTopBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(50);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *arrow = FormLabels::text(WidgetFonts::glyph(kArrowLeft),
                                   TextStyle{WidgetFonts::icons(30 * 0.9), Qt::white},
                                   QStringLiteral("backArrow"));
    arrow->setAlignment(Qt::AlignCenter);
    auto *arrowContainer = new RemoteFocusContainer(arrow);
    // The raised button around it is the one focus stop; the container only answers clicks.
    arrowContainer->setFocusPolicy(Qt::NoFocus);
    arrowContainer->setOnActivate([this] { pop(); });
    m_backButton = new FocusBaseWidget(
        arrowContainer, [this] { pop(); }, [](bool) {});
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setAccessibleName(QStringLiteral("Back"));
    row->addWidget(m_backButton);
    row->addSpacing(16);
    row->addWidget(FormLabels::text(QStringLiteral("Register"), FormLabels::titleStyle(),
                                    QStringLiteral("title")));
    row->addStretch(1);
    return bar;
}

void RegisterScreen::activateField(FieldWrapper *wrapper, int scrollOffset)
{
    if (app().getUsedSystemKeyboard()) {
        wrapper->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    animateScrollTo(scrollOffset);
    // The focus comes back to the wrapper when the sheet closes.
    KeyboardSheet::open(this, wrapper->lineEdit(), [](bool) { qCInfo(lcTavlion, "#h"); });
}

void RegisterScreen::submit()
{
    const QString name = m_rawKeyNameFocus->lineEdit()->text().trimmed();
    const QString email = m_rawKeyEmailFc->lineEdit()->text().trimmed();
    const QString password = m_rawKeyPasswordFc->lineEdit()->text();
    const QString rePassword = m_rawKeyRePasswordFc->lineEdit()->text();
    const QList<QPair<FieldWrapper *, QString>> checks{
        {m_rawKeyNameFocus, FormValidation::required(name, QStringLiteral("Enter username"), true)},
        {m_rawKeyEmailFc, FormValidation::required(email, QStringLiteral("Enter email"), true)},
        {m_rawKeyPasswordFc,
         FormValidation::required(password, QStringLiteral("Enter password"), false)},
        {m_rawKeyRePasswordFc, FormValidation::repeatedPassword(password, rePassword)},
    };
    bool valid = true;
    for (const auto &[wrapper, message] : checks) {
        wrapper->field()->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    if (!valid)
        return;
    // Name and address go trimmed, the passwords exactly as typed.
    app().registerUser(name, email, password, rePassword, this);
}

void RegisterScreen::toggleObscure()
{
    m_obscurePassword = !m_obscurePassword;
    m_rawKeyPasswordFc->field()->setObscured(m_obscurePassword);
    m_rawKeyRePasswordFc->field()->setObscured(m_obscurePassword);
    refresh();
}

void RegisterScreen::setSelectionKey(const QString &key)
{
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    refresh();
}

void RegisterScreen::focusMoved(QWidget *old, QWidget *now)
{
    if (crossed(m_showReEnterPwdFocus, old, now) || crossed(m_rawKeyRePasswordFc, old, now))
        m_selectionKey.clear();
}

void RegisterScreen::refresh()
{
    for (FieldWrapper *wrapper :
         {m_rawKeyNameFocus, m_rawKeyEmailFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->field()->setHighlighted(wrapper->containsFocus());
    const bool selected = m_selectionKey == kRegisterKey;
    m_register->setLook(
        {selected ? AppColors::accent : white(0.5), white(0.7), selected ? 1.2 : 1.0});
    m_showReEnterPwdFocus->setShown(!m_obscurePassword);
    m_showReEnterPwdFocus->setHighlighted(m_showReEnterPwdFocus->hasFocus());
    m_btnFocus->setHighlighted(m_btnFocus->hasFocus());
}

void RegisterScreen::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    m_formBox->setFixedWidth(qMax(280, qRound(width() * kFormShare)));
}
