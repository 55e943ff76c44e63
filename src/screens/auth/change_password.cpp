#include "screens/auth/change_password.h"

#include "provider/app_provider.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/form/form_validation.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr char32_t kLockIcon = 0xF023;
constexpr char32_t kArrowLeft = 0xF060;
constexpr qreal kFormShare = 0.6;
const QString kSubmitKey = QStringLiteral("submitBtn");
const QString kBackKey = QStringLiteral("btn");
const QString kShowKey = QStringLiteral("btnShow");
const QString kReEnterKey = QStringLiteral("reenter");

QColor white(qreal alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

// The top bar's arrow, drawn in the accent colour while its container holds the focus.
class BackArrow : public QLabel
{
public:
    BackArrow() : QLabel(WidgetFonts::glyph(kArrowLeft))
    {
        setObjectName(QStringLiteral("backArrow"));
        setFont(WidgetFonts::icons(30 * 0.9));
        setAlignment(Qt::AlignCenter);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setHighlighted(false);
    }
    void setHighlighted(bool highlighted)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, highlighted ? AppColors::accent : QColor(Qt::white));
        setPalette(pal);
    }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};
} // namespace

ChangePassword::ChangePassword(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("ChangePassword"), parent)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("changePasswordColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addSpacing(20);
    layout->addWidget(FormLabels::logo(70), 0, Qt::AlignHCenter);
    layout->addSpacing(16 + 20 + 20);

    m_formBox = new QWidget;
    m_formBox->setObjectName(QStringLiteral("formBox"));
    auto *form = new QVBoxLayout(m_formBox);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_rawKeyOldPasswordFc = FieldWrapper::create(QStringLiteral("Old Password"), kLockIcon,
                                                 QStringLiteral("oldPassword"), true);
    form->addWidget(m_rawKeyOldPasswordFc);
    form->addSpacing(20);
    m_rawKeyPasswordFc = FieldWrapper::create(QStringLiteral("Password"), kLockIcon,
                                              QStringLiteral("password"), true);
    form->addWidget(m_rawKeyPasswordFc);
    form->addSpacing(20);
    m_rawKeyRePasswordFc = FieldWrapper::create(QStringLiteral("Re-enter Password"), kLockIcon,
                                                QStringLiteral("rePassword"), true);
    form->addWidget(m_rawKeyRePasswordFc);
    form->addSpacing(16);
    m_showReEnterPwdFocus
        = new ShowPasswordToggle(ShowPasswordToggle::filledBox(white(0.8), Qt::black));
    m_showReEnterPwdFocus->setObjectName(QStringLiteral("showPassword"));
    m_showReEnterPwdFocus->setTrigger(FormButton::Trigger::Release);
    form->addWidget(m_showReEnterPwdFocus, 0, Qt::AlignLeft);
    form->addSpacing(20);

    m_submit = new OutlinedFormButton(QStringLiteral("Change Password"), 1.0);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setFocusPolicy(Qt::NoFocus);
    m_submit->setTrigger(FormButton::Trigger::None);
    m_submitContainer = new RemoteFocusContainer(m_submit);
    m_submitContainer->setObjectName(QStringLiteral("submitContainer"));
    form->addWidget(m_submitContainer, 0, Qt::AlignHCenter);
    form->addSpacing(20);
    layout->addWidget(m_formBox, 0, Qt::AlignHCenter);

    m_backLink = new FormLink(QStringLiteral("Back"));
    m_backLink->setObjectName(QStringLiteral("backLink"));
    m_backLink->setFocusPolicy(Qt::NoFocus);
    m_backLink->setTrigger(FormButton::Trigger::None);
    m_backLink->setColors(Qt::white, AppColors::accent);
    m_backLink->setHighlightScale(1.2);
    m_backContainer = new RemoteFocusContainer(m_backLink);
    m_backContainer->setObjectName(QStringLiteral("backContainer"));
    auto *backLinkFocus = new KeyListener(m_backContainer, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Down || event->isAutoRepeat())
            return false;
        // Down wraps round into the first field, ready for typing.
        refresh();
        m_rawKeyOldPasswordFc->lineEdit()->setFocus(Qt::OtherFocusReason);
        return true;
    });
    backLinkFocus->setObjectName(QStringLiteral("backLinkFocus"));
    layout->addWidget(backLinkFocus, 0, Qt::AlignHCenter);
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
    m_rawKeyOldPasswordFc->setOnActivate([this] { activateField(m_rawKeyOldPasswordFc, 100); });
    m_rawKeyOldPasswordFc->setOnDown([this] {
        m_rawKeyPasswordFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyOldPasswordFc->setOnUp([this] {
        animateScrollTo(0);
        return true;
    });
    m_rawKeyPasswordFc->setOnActivate([this] { activateField(m_rawKeyPasswordFc, 100); });
    m_rawKeyPasswordFc->setOnDown([this] {
        m_rawKeyRePasswordFc->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyPasswordFc->setOnUp(
        [this, scrollAndFocus] { return scrollAndFocus(0, m_rawKeyOldPasswordFc); });
    m_rawKeyRePasswordFc->setOnActivate([this] { activateField(m_rawKeyRePasswordFc, 180); });
    m_rawKeyRePasswordFc->setOnDown([this] {
        m_showReEnterPwdFocus->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_rawKeyRePasswordFc->setOnUp(
        [this, scrollAndFocus] { return scrollAndFocus(0, m_rawKeyPasswordFc); });
    for (FieldWrapper *wrapper : {m_rawKeyOldPasswordFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->setOnClick([wrapper] { wrapper->lineEdit()->setFocus(Qt::MouseFocusReason); });

    connect(m_showReEnterPwdFocus, &QAbstractButton::clicked, this, [this] { toggleObscure(); });

    m_submitContainer->setOnFocus([this](bool) { setSelectionKey(kSubmitKey); });
    m_submitContainer->setOnActivate([this] { submit(); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });

    m_backContainer->setOnFocus([this](bool) { setSelectionKey(kBackKey); });
    m_backContainer->setOnActivate([this] { pop(); });
    connect(m_backLink, &QAbstractButton::clicked, this, [this] {
        qCInfo(lcTavlion, "Navigate to Registration pressed!");
        pop();
    });

    if (app().getUsedSystemKeyboard())
        setInitialFocus(m_rawKeyOldPasswordFc->lineEdit());
    else
        setEntryControl(m_rawKeyOldPasswordFc); // the screen starts without a focused control
    refresh();
}

QWidget *ChangePassword::buildTopBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(50);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *arrow = new BackArrow;
    arrow->onClick = [this] { pop(); };
    m_backArrow = new RemoteFocusContainer(arrow);
    m_backArrow->setObjectName(QStringLiteral("backArrowContainer"));
    m_backArrow->setOnActivate([this] { pop(); });
    row->addWidget(m_backArrow);
    row->addSpacing(16);
    row->addWidget(FormLabels::text(QStringLiteral("Change Password"), FormLabels::titleStyle(),
                                    QStringLiteral("title")));
    row->addStretch(1);
    return bar;
}

void ChangePassword::activateField(FieldWrapper *wrapper, int scrollOffset)
{
    if (app().getUsedSystemKeyboard()) {
        wrapper->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    animateScrollTo(scrollOffset);
    KeyboardSheet::open(this, wrapper->lineEdit(), [](bool) { qCInfo(lcTavlion, "#h"); });
}

void ChangePassword::submit()
{
    const QString oldPassword = m_rawKeyOldPasswordFc->lineEdit()->text();
    const QString password = m_rawKeyPasswordFc->lineEdit()->text();
    const QString rePassword = m_rawKeyRePasswordFc->lineEdit()->text();
    const QList<QPair<FieldWrapper *, QString>> checks{
        {m_rawKeyOldPasswordFc,
         FormValidation::required(oldPassword, QStringLiteral("Enter Old Password"), false)},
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
    // Passwords go exactly as typed.
    app().changePasswrod(oldPassword, password, rePassword, this);
}

void ChangePassword::toggleObscure()
{
    m_obscurePassword = !m_obscurePassword;
    for (FieldWrapper *wrapper : {m_rawKeyOldPasswordFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->field()->setObscured(m_obscurePassword);
    refresh();
}

void ChangePassword::setSelectionKey(const QString &key)
{
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    refresh();
}

void ChangePassword::focusMoved(QWidget *old, QWidget *now)
{
    // What lost the focus speaks first, what gained it last, as the focus itself moves.
    const QList<QPair<QWidget *, QString>> areas{{m_showReEnterPwdFocus, kShowKey},
                                                 {m_rawKeyRePasswordFc, kReEnterKey}};
    for (bool gained : {false, true}) {
        for (const auto &[area, key] : areas) {
            const bool inside = now && (now == area || area->isAncestorOf(now));
            if (crossed(area, old, now) && inside == gained)
                m_selectionKey = key;
        }
    }
}

void ChangePassword::refresh()
{
    for (FieldWrapper *wrapper : {m_rawKeyOldPasswordFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->field()->setHighlighted(wrapper->containsFocus());
    m_showReEnterPwdFocus->setShown(!m_obscurePassword);
    m_showReEnterPwdFocus->setHighlighted(m_selectionKey == kShowKey);
    m_submit->setLook(m_selectionKey == kSubmitKey
                          ? OutlinedFormButton::selected(1.0)
                          : OutlinedFormButton::Look{white(0.5), white(0.8), 0.9});
    m_backLink->setHighlighted(m_selectionKey == kBackKey);
    if (auto *arrow = m_backArrow->findChild<QLabel *>(QStringLiteral("backArrow")))
        static_cast<BackArrow *>(arrow)->setHighlighted(m_backArrow->containsFocus());
}

void ChangePassword::resizeEvent(QResizeEvent *event)
{
    FormScreen::resizeEvent(event);
    m_formBox->setFixedWidth(qMax(280, qRound(width() * kFormShare)));
}
