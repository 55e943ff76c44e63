/*
 * Builds the change-password form: a top bar with a back arrow, three obscured password fields, a
 * show-password toggle, a submit button and a back link, each wrapped so a remote can focus and
 * activate it. The constructor wires keys and callbacks. submit validates all three fields at
 * once, and only a valid form reaches the provider. A selection key kept through FormScreen names
 * the control drawn as selected. focusMoved updates that key as the focus crosses the toggle or
 * the re-enter field, and refresh repaints every highlight from it and from where the focus is.
 */
#include "screens/auth/change_password.h"

#include "provider/app_provider.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_labels.h"
#include "screens/auth/form/form_parts.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/form/form_validation.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr char32_t kLockIcon = 0xF023;
constexpr char32_t kArrowLeft = 0xF060;
// Selection keys stored through setSelectionKey; refresh compares selectionKey() against them to
// choose which control is drawn selected.
const QString kSubmitKey = QStringLiteral("submitBtn");
const QString kBackKey = QStringLiteral("btn");
const QString kShowKey = QStringLiteral("btnShow");
const QString kReEnterKey = QStringLiteral("reenter");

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
        // Starts white; refresh turns it to the accent colour while its container holds the focus.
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
        // A click counts only when the release lands inside the label, so dragging off before
        // releasing cancels it.
        if (rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};
} // namespace

ChangePassword::ChangePassword(AppStores &stores, QWidget *parent)
    : FormScreen(stores, QStringLiteral("ChangePassword"), parent)
{
    auto *column = new QWidget;
    QVBoxLayout *layout = FormParts::column(column, QStringLiteral("changePasswordColumn"));
    layout->addWidget(FormParts::topBar(buildBackArrow(), QStringLiteral("Change Password")));
    layout->addSpacing(20);
    layout->addWidget(FormLabels::logo(70), 0, Qt::AlignHCenter);
    // 16 + 20 + 20 = 56 pixels between the logo and the form.
    layout->addSpacing(16 + 20 + 20);

    auto *formBox = new QWidget;
    QVBoxLayout *form = FormParts::column(formBox, QStringLiteral("formBox"));
    m_rawKeyOldPasswordFc = FormParts::addField(form, QStringLiteral("Old Password"), kLockIcon,
                                                QStringLiteral("oldPassword"), true, 20);
    m_rawKeyPasswordFc = FormParts::addField(form, QStringLiteral("Password"), kLockIcon,
                                             QStringLiteral("password"), true, 20);
    m_rawKeyRePasswordFc = FormParts::addField(form, QStringLiteral("Re-enter Password"), kLockIcon,
                                               QStringLiteral("rePassword"), true, 16);
    m_showReEnterPwdFocus
        = FormParts::showPasswordRow(ShowPasswordToggle::filledBox(FormParts::white(0.8), Qt::black));
    form->addWidget(m_showReEnterPwdFocus, 0, Qt::AlignLeft);
    form->addSpacing(20);

    m_submit = new OutlinedFormButton(QStringLiteral("Change Password"), 1.0);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submitContainer = FormParts::remoteButton(m_submit, QStringLiteral("submitContainer"));
    form->addWidget(m_submitContainer, 0, Qt::AlignHCenter);
    form->addSpacing(20);
    layout->addWidget(formBox, 0, Qt::AlignHCenter);
    setFormBox(formBox);

    m_backLink = new FormLink(QStringLiteral("Back"));
    m_backLink->setObjectName(QStringLiteral("backLink"));
    m_backLink->setColors(Qt::white, AppColors::accent);
    m_backLink->setHighlightScale(1.2);
    m_backContainer = FormParts::remoteButton(m_backLink, QStringLiteral("backContainer"));
    // Returns true only for a fresh Down press, which it consumes; held Down and every other key
    // return false and pass on.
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
    setContent(column);

    // ---- keys ----
    chainFields({{m_rawKeyOldPasswordFc, 100, 0}, {m_rawKeyPasswordFc, 100, 0}, {m_rawKeyRePasswordFc, 180, 0}},
                m_showReEnterPwdFocus);

    // The one toggle flips obscuring for all three fields together.
    connect(m_showReEnterPwdFocus, &QAbstractButton::clicked, this, [this] {
        toggleObscure({m_rawKeyOldPasswordFc->field(), m_rawKeyPasswordFc->field(), m_rawKeyRePasswordFc->field()});
    });

    // Focusing the submit container records the submit key so refresh draws the button selected;
    // remote activation and a mouse click both end in submit().
    m_submitContainer->setOnFocus([this](bool) { setSelectionKey(kSubmitKey); });
    m_submitContainer->setOnActivate([this] { submit(); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });

    // The back link follows the same pattern: focus records the back key, and activation or a
    // click pops the page.
    m_backContainer->setOnFocus([this](bool) { setSelectionKey(kBackKey); });
    m_backContainer->setOnActivate([this] { pop(); });
    connect(m_backLink, &QAbstractButton::clicked, this, [this] {
        qCInfo(lcTavlion, "Navigate to Registration pressed!");
        pop();
    });

    // With the system keyboard in use, the old-password line edit takes the initial focus so
    // typing can start at once.
    if (app().getUsedSystemKeyboard())
        setInitialFocus(m_rawKeyOldPasswordFc->lineEdit());
    else
        setEntryControl(m_rawKeyOldPasswordFc); // the screen starts without a focused control
    // Paints the starting look of every control from the current selection key and focus.
    refresh();
}

RemoteFocusContainer *ChangePassword::buildBackArrow()
{
    // The arrow takes mouse clicks itself and its container takes remote activation, and both pop.
    // m_backArrow is kept so refresh can find the label again.
    auto *arrow = new BackArrow;
    arrow->onClick = [this] { pop(); };
    m_backArrow = new RemoteFocusContainer(arrow);
    m_backArrow->setObjectName(QStringLiteral("backArrowContainer"));
    m_backArrow->setOnActivate([this] { pop(); });
    return m_backArrow;
}

void ChangePassword::submit()
{
    const QString oldPassword = m_rawKeyOldPasswordFc->lineEdit()->text();
    const QString password = m_rawKeyPasswordFc->lineEdit()->text();
    const QString rePassword = m_rawKeyRePasswordFc->lineEdit()->text();
    // Every field's error text is set in the same pass, so all faults show at once; an empty
    // message clears a stale one. For example, an empty old password alone marks that field,
    // clears the other two, and returns false.
    const bool valid = FieldWrapper::showErrors({
        {m_rawKeyOldPasswordFc, FormValidation::required(oldPassword, QStringLiteral("Enter Old Password"), false)},
        {m_rawKeyPasswordFc, FormValidation::required(password, QStringLiteral("Enter password"), false)},
        {m_rawKeyRePasswordFc, FormValidation::repeatedPassword(password, rePassword)},
    });
    if (!valid)
        return;
    // Passwords go exactly as typed.
    app().changePasswrod(oldPassword, password, rePassword, this);
}

void ChangePassword::focusMoved(QWidget *old, QWidget *now)
{
    // What lost the focus speaks first, what gained it last, as the focus itself moves.
    const QList<QPair<QWidget *, QString>> areas{{m_showReEnterPwdFocus, kShowKey},
                                                 {m_rawKeyRePasswordFc, kReEnterKey}};
    // Two passes: first areas the focus left, then areas it entered. For a move from the re-enter
    // field into the toggle, with both areas crossed, the first pass can set only the re-enter key
    // and the second the show key, so the show key is the one that stays.
    for (bool gained : {false, true}) {
        for (const auto &[area, key] : areas) {
            // An area holds the focus when it is the new focus widget or an ancestor of it; a null
            // new focus counts as outside.
            const bool inside = now && (now == area || area->isAncestorOf(now));
            if (crossed(area, old, now) && inside == gained)
                setSelectionKey(key);
        }
    }
}

// Repaints from state only: each field is highlighted while its wrapper holds the focus, and the
// toggle shows its mark while the passwords are not obscured.
void ChangePassword::refresh()
{
    for (FieldWrapper *wrapper : {m_rawKeyOldPasswordFc, m_rawKeyPasswordFc, m_rawKeyRePasswordFc})
        wrapper->field()->setHighlighted(wrapper->containsFocus());
    m_showReEnterPwdFocus->setShown(!obscurePassword());
    m_showReEnterPwdFocus->setHighlighted(selectionKey() == kShowKey);
    m_submit->setLook(selectionKey() == kSubmitKey
                          ? OutlinedFormButton::selected(1.0)
                          : OutlinedFormButton::Look{FormParts::white(0.5), FormParts::white(0.8), 0.9});
    m_backLink->setHighlighted(selectionKey() == kBackKey);
    // The label is found by object name and cast; buildBackArrow is what creates that label as a
    // BackArrow.
    if (auto *arrow = m_backArrow->findChild<QLabel *>(QStringLiteral("backArrow")))
        static_cast<BackArrow *>(arrow)->setHighlighted(m_backArrow->containsFocus());
}
