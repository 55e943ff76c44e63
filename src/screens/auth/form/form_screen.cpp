/*
 * Base for the full-screen sign-in forms: page background, a scroll area with animated scrolling,
 * the keyboard chaining of field wrappers and highlight updates on focus changes. setContent
 * builds the scroll area; until then m_scroll stays null and the scroll methods do nothing.
 * chainFields wires each wrapper's callbacks to the neighbouring fields, typeInto and
 * animateScrollTo. onFocusChanged, connected to the application's focusChanged for the screen's
 * lifetime, calls focusMoved and then refresh whenever the focus enters, leaves or moves within
 * the screen.
 */
#include "screens/auth/form/form_screen.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_text_field.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// A form's box of fields takes this share of the screen's width, and never less than the minimum.
constexpr qreal kFormBoxShare = 0.6;
constexpr int kFormBoxMinWidth = 280;
} // namespace

FormScreen::FormScreen(AppStores &stores, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Themes::current().scaffoldBackground);
    setPalette(pal);
    // The screen can hold the focus itself, which keyPressEvent uses to send the first arrow to
    // the entry control.
    setFocusPolicy(Qt::StrongFocus);
    DirectionalFocus::install(this);
    // The connection is kept so the destructor can cut it before the children are destroyed.
    m_focusConnection
        = connect(qApp, &QApplication::focusChanged, this, &FormScreen::onFocusChanged);
}

FormScreen::~FormScreen()
{
    // The children still to be destroyed move the focus as they go; this screen has stopped
    // drawing highlights by then.
    disconnect(m_focusConnection);
}

AppProvider &FormScreen::app() const
{
    return m_stores.get<AppProvider>();
}

QScrollArea *FormScreen::createScrollArea(QWidget *content, int inset)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("formScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is never a focus stop, so traversal moves only between the form's controls.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_scroll);

    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("formContent"));
    holder->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    // The two stretches centre the content vertically when it is shorter than the viewport.
    column->addStretch(1);
    column->addWidget(content);
    column->addStretch(1);
    m_scroll->setWidget(holder);
    // setWidget() fills the content's background; the page's own background (a wave) shows through.
    holder->setAutoFillBackground(false);

    // The animation drives the vertical scroll bar's value and is owned by the screen.
    m_scrollAnimation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(kScrollAnimationMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InBounce);
    return m_scroll;
}

void FormScreen::setContent(QWidget *content)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(createScrollArea(content));
}

void FormScreen::setFormBox(QWidget *box)
{
    m_formBox = box;
}

void FormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An 800-px screen gives a 480-px box; a 400-px screen gives 240, raised to 280.
    if (m_formBox)
        m_formBox->setFixedWidth(qMax(kFormBoxMinWidth, qRound(width() * kFormBoxShare)));
}

void FormScreen::chainFields(const QList<FieldStop> &fields, QWidget *below)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        FieldWrapper *wrapper = fields[i].wrapper;
        const int typingScroll = fields[i].typingScroll;
        const int upScroll = fields[i].upScroll;
        FieldWrapper *above = i > 0 ? fields[i - 1].wrapper : nullptr;
        // The last field's next stop is `below`; when that is null the last field gets no Down
        // handler and its Down arrow goes to the traversal.
        QWidget *next = i + 1 < fields.size() ? fields[i + 1].wrapper : below;
        wrapper->setOnActivate([this, wrapper, typingScroll] { typeInto(wrapper, typingScroll); });
        if (next) {
            wrapper->setOnDown([next] {
                next->setFocus(Qt::OtherFocusReason);
                return true;
            });
        }
        // Up is always consumed: it scrolls to upScroll, and on the first field that is all it
        // does.
        wrapper->setOnUp([this, above, upScroll] {
            animateScrollTo(upScroll);
            if (above)
                above->setFocus(Qt::OtherFocusReason);
            return true;
        });
        wrapper->setOnClick([wrapper] { wrapper->lineEdit()->setFocus(Qt::MouseFocusReason); });
    }
}

void FormScreen::typeInto(FieldWrapper *wrapper, int scrollOffset)
{
    // With the system keyboard the line edit takes the focus directly and nothing scrolls;
    // otherwise the form scrolls first and the on-screen sheet opens on the line edit.
    if (app().getUsedSystemKeyboard()) {
        wrapper->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    animateScrollTo(scrollOffset);
    // The focus comes back to the wrapper when the sheet closes.
    KeyboardSheet::open(this, wrapper->lineEdit(), [](bool) { qCInfo(lcTavlion, "#h"); });
}

int FormScreen::scrollOffset() const
{
    return m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
}

int FormScreen::scrollTarget() const
{
    // While an animation runs, the end value is returned, so callers build on where scrolling will
    // stop rather than a passing position.
    if (m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running)
        return m_scrollAnimation->endValue().toInt();
    return scrollOffset();
}

void FormScreen::animateScrollTo(int offset)
{
    if (!m_scroll)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Clamped to the bar's range: asking for 500 with a maximum of 320 scrolls to 320. Stopping
    // first keeps two animations from fighting; at the target nothing restarts.
    const int target = qBound(bar->minimum(), offset, bar->maximum());
    m_scrollAnimation->stop();
    if (bar->value() == target)
        return;
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

void FormScreen::pop()
{
    Navigator *navigator = Navigator::of(this);
    // Removes the screen only when a navigator exists, can pop, and has this screen itself as its
    // entry.
    if (!navigator || !navigator->canPop() || navigator->entryOf(this) != this)
        return;
    navigator->remove(this);
}

void FormScreen::toggleObscure(const QList<FormTextField *> &fields)
{
    // One flag is flipped and applied to every listed field, so all of them stay shown or hidden
    // together.
    m_obscurePassword = !m_obscurePassword;
    for (FormTextField *field : fields)
        field->setObscured(m_obscurePassword);
    refresh();
}

void FormScreen::setSelectionKey(const QString &key)
{
    // std::exchange stores the new key and returns the old one, so refresh runs only when the key
    // changes.
    if (std::exchange(m_selectionKey, key) != key)
        refresh();
}

void FormScreen::setEntryControl(QWidget *control)
{
    m_entry = control;
    Navigator::setDefaultFocus(this, control);
}

void FormScreen::setInitialFocus(QWidget *control)
{
    m_initialFocus = control;
    // Also what the navigator gives the focus to whenever the screen is left without it.
    Navigator::setDefaultFocus(this, control);
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void FormScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs only on the first show, and moves the focus only when none is inside the screen, so
    // focus already placed in it is kept.
    if (std::exchange(m_shownOnce, true) || !m_initialFocus)
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus))
        m_initialFocus->setFocus(Qt::OtherFocusReason);
}

void FormScreen::keyPressEvent(QKeyEvent *event)
{
    DirectionalFocus::Direction direction;
    // Only keys for the screen itself: nothing inside it holds the focus.
    if (hasFocus() && m_entry && DirectionalFocus::directionOf(event, &direction)) {
        event->accept();
        m_entry->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormScreen::onFocusChanged(QWidget *old, QWidget *now)
{
    // Changes wholly outside the screen are ignored; entering, leaving or moving within it all
    // update.
    const auto inside = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    if (!inside(old) && !inside(now))
        return;
    focusMoved(old, now);
    refresh();
}

bool FormScreen::crossed(const QWidget *area, const QWidget *old, const QWidget *now)
{
    // True when exactly one of old and now lies in `area`: leaving or entering it counts, moving
    // within or outside it does not, and a null area always gives false.
    const auto within
        = [area](const QWidget *w) { return w && area && (w == area || area->isAncestorOf(w)); };
    return within(old) != within(now);
}
