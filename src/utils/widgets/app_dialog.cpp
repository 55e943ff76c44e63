/*
 * Implements the application's dialog layer and its buttons. AppDialog paints the dimming barrier
 * and the card itself, and relayout places the title, the scroll area and the action row by hand;
 * it runs on resize, on show and on every change of title or content. Buttons join through
 * registerButton: the first becomes primary and the navigator's default focus, and setSelectionKey
 * decides which one is drawn highlighted. DialogButton offers Up and Down to its nearest
 * AppDialog's scrollContent before handling them. The dialog cycles focus through focusChain with
 * wrap-around, and Back reaches dismiss through the navigator's back hook.
 */
#include "utils/widgets/app_dialog.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Card geometry of a standard alert: padding around title and content, the actions row below.
constexpr int kInsetH = 40;
// The card always keeps at least kInsetH and kInsetV of window around it; relayout uses both
// values when it caps the card.
constexpr int kInsetV = 24;
// The card's preferred width is never below 280. The result is further capped at 560 and at the
// window width less the insets.
constexpr int kMinCardWidth = 280;
constexpr int kMaxCardWidth = 560;
constexpr int kPad = 24;
constexpr int kContentTop = 20;
constexpr int kActionsPad = 8;
constexpr int kCardRadius = 4;

// The text colour of an unselected Text-look button; a selected one uses darkerGrey on the accent
// fill.
const QColor kUnselectedText(0x80, 0x82, 0x84);
} // namespace

// StrongFocus lets both Tab and a click focus the button. Text-look buttons use the titleSmall
// font and outlined ones use bodyMedium.
DialogButton::DialogButton(const QString &text, const QString &key, Look look, QWidget *parent)
    : QAbstractButton(parent), m_key(key), m_look(look)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const ThemeData &theme = Themes::current();
    setFont(look == Look::Text ? theme.textTheme.titleSmall.font : theme.textTheme.bodyMedium.font);
}

void DialogButton::setSelected(bool selected)
{
    // Skipping an unchanged state avoids a needless repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// A Text-look button is 36 px high and at least 64 px wide, with 32 px of padding around the text.
// Text 20 px wide gives 64, and text 50 px wide gives 82. An outlined button is 40 px high with 40
// px of padding.
QSize DialogButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    if (m_look == Look::Text)
        return QSize(qMax(64, textWidth + 32), 36);
    return QSize(textWidth + 40, 40);
}

void DialogButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels, so it is neither blurred nor
    // clipped by the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor textColor;
    if (m_look == Look::Text) {
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::accent);
            p.drawRoundedRect(box, 3, 3);
            textColor = AppColors::darkerGrey;
        } else {
            textColor = kUnselectedText;
        }
    } else {
        QColor line = Qt::white;
        if (m_selected) {
            line = AppColors::accent;
            textColor = Qt::white;
        } else {
            // Unselected outlined buttons draw both their outline and their text in white at 70 %
            // opacity.
            line.setAlphaF(0.7f);
            textColor = line;
        }
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 5, 5);
    }
    p.setPen(textColor);
    p.setFont(font());
    // The 8 px side inset keeps the text clear of the rounded border; longer text is clipped.
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, text());
}

void DialogButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // The signal fires after the base handling, so receivers already see the new focus state.
    Q_EMIT focusChanged(true);
}

void DialogButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void DialogButton::keyPressEvent(QKeyEvent *event)
{
    // Only unmodified Up and Down are offered to the nearest enclosing AppDialog. When that dialog
    // scrolls, the key is consumed; otherwise the search stops at the first dialog found and the
    // key goes to the button's default handling.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::NoModifier) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *dialog = qobject_cast<AppDialog *>(w)) {
                if (dialog->scrollContent(event->key() == Qt::Key_Down))
                    return;
                break;
            }
        }
    }
    QAbstractButton::keyPressEvent(event);
}

AppDialog::AppDialog(QWidget *parent) : QWidget(parent)
{
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("dialogCard"));

    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("dialogBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With NoFocus the scroll area never enters focusChain, so arrow keys move only between the
    // dialog's buttons.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The backgrounds stay transparent so that the card colour painted by AppDialog::paintEvent
    // shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_scroll);

    m_actions = new QWidget(m_card);
    m_actions->setObjectName(QStringLiteral("dialogActions"));
    m_actionsLayout = new QHBoxLayout(m_actions);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setSpacing(8);
    // The leading stretch pushes every action added later to the right end of the row.
    m_actionsLayout->addStretch(1);

    Navigator::setBackHook(this, [this] { return dismiss(); });
}

void AppDialog::setTitleWidget(QWidget *title)
{
    // m_title is a QPointer, so an already destroyed title reads as null here and the delete does
    // nothing.
    delete m_title;
    m_title = title;
    if (title)
        title->setParent(m_card);
    relayout();
}

void AppDialog::setContentWidget(QWidget *content)
{
    // takeWidget gives up the scroll area's ownership of the old content, which is then deleted
    // once control returns to the event loop. The new content must be non-null.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    content->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    relayout();
}

void AppDialog::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    // Buttons that were already destroyed read as null and are skipped; an empty key deselects
    // every button.
    for (const QPointer<DialogButton> &button : std::as_const(m_buttons)) {
        if (button)
            button->setSelected(!key.isEmpty() && button->key() == key);
    }
}

void AppDialog::registerButton(DialogButton *button)
{
    m_buttons.append(button);
    button->setSelected(!m_selectionKey.isEmpty() && button->key() == m_selectionKey);
    // Only the first registered button becomes primary automatically; setPrimaryButton can name
    // another one later.
    if (!m_primary)
        setPrimaryButton(button);
}

void AppDialog::setPrimaryButton(DialogButton *button)
{
    m_primary = button;
    Navigator::setDefaultFocus(this, button);
}

void AppDialog::setDismissButton(DialogButton *button)
{
    m_dismiss = button;
}

// Checks its choices in this order: a dismissible dialog closes; otherwise the named dismiss
// button is used, else the only live button. With OK and Cancel and no named dismiss button,
// nothing is clicked, but true is still returned, so Back never falls through to the screen
// beneath.
bool AppDialog::dismiss()
{
    if (m_dismissible) {
        closeDialog();
        return true;
    }
    DialogButton *button = m_dismiss;
    if (!button) {
        QList<DialogButton *> live;
        for (const QPointer<DialogButton> &b : std::as_const(m_buttons)) {
            if (b)
                live.append(b);
        }
        if (live.size() == 1)
            button = live.first();
    }
    if (button && button->isEnabled())
        button->click();
    // Handled either way: a dialog that has no way out by a button is left to its owner.
    return true;
}

void AppDialog::closeDialog()
{
    // When the navigator removes the dialog, that removal is the whole close.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->remove(this))
        return;
    // Not on a navigator (a test holds it alone): just go.
    hide();
    deleteLater();
}

void AppDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ThemeData &theme = Themes::current();
    // The barrier is drawn over the entire widget first, then the card's rounded rectangle on top,
    // beneath the card's transparent children.
    p.fillRect(rect(), theme.barrierColor);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.dialogBackground);
    p.drawRoundedRect(QRectF(m_card->geometry()), kCardRadius, kCardRadius);
}

void AppDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card's size and position depend on the dialog's size, so every resize lays it out again.
    relayout();
}

void AppDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Layout runs again when the dialog is shown, in case its size or children changed while it
    // was hidden.
    relayout();
}

void AppDialog::mousePressEvent(QMouseEvent *event)
{
    // The barrier takes the click so the screen beneath never gets it; only a dismissible
    // dialog closes on it (press and release both outside the card).
    m_pressedOutside = !m_card->geometry().contains(event->position().toPoint());
    event->accept();
}

void AppDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool outside = !m_card->geometry().contains(event->position().toPoint());
    // The exchange clears the flag on every release, so a later release cannot pair with an old
    // press. A press inside the card that ends outside it closes nothing.
    if (std::exchange(m_pressedOutside, false) && outside && m_dismissible)
        closeDialog();
}

bool AppDialog::scrollContent(bool down)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Returns false when there is no content, or when the content has no scroll range because it
    // shows whole.
    if (!m_scroll->widget() || bar->maximum() <= bar->minimum())
        return false;
    if (down ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum())
        return false;
    // A third of what shows: the lines read last stay in sight.
    const int step = qMax(bar->singleStep(), m_scroll->viewport()->height() / 3);
    bar->setValue(bar->value() + (down ? step : -step));
    return true;
}

// Left and Right always move focus. Up and Down scroll first and move focus only at the content's
// end.
void AppDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Up:
        if (!scrollContent(false))
            focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Down:
        if (!scrollContent(true))
            focusNextPrevChild(true);
        return;
    default:
        // Keys stay inside the dialog: nothing beneath it may react while it is open.
        event->accept();
        return;
    }
}

// Qt routes Tab and Backtab here as well, so every focus move stays inside the dialog. Returning
// true on an empty chain keeps Qt from moving focus out of the dialog.
bool AppDialog::focusNextPrevChild(bool next)
{
    const QList<QWidget *> chain = focusChain();
    if (chain.isEmpty())
        return true;
    QWidget *current = focusWidget();
    qsizetype i = chain.indexOf(current);
    // A focus outside the chain starts at the first or last entry. Otherwise the index wraps: with
    // 3 entries, next from index 2 gives 0, and previous from 0 gives (0 + 2) % 3 = 2.
    if (i < 0)
        i = next ? 0 : chain.size() - 1;
    else
        i = (i + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (QWidget *content = m_scroll->widget(); content && content->isAncestorOf(chain[i]))
        m_scroll->ensureWidgetVisible(chain[i]); // a button inside a long content comes into view
    return true;
}

QList<QWidget *> AppDialog::focusChain() const
{
    QList<QWidget *> chain;
    // Walks Qt's focus chain from the dialog round to itself. It keeps only descendants that
    // accept Tab focus and are visible and enabled.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled())
            chain.append(w);
    }
    return chain;
}

void AppDialog::relayout()
{
    const int w = width();
    const int h = height();
    // Layout is skipped while the dialog has no size yet; the resize and show events run it again
    // later.
    if (w <= 0 || h <= 0)
        return;

    // A worked case: a window 400 px wide gives min(560, 400 - 80) = 320. A preferred width of 280
    // then gives a card of 280 with an inner width of 232. The floor of 120 holds even in very
    // narrow windows.
    const int maxWidth = qMax(120, qMin(kMaxCardWidth, w - 2 * kInsetH));
    QWidget *content = m_scroll->widget();
    int wanted = kMinCardWidth;
    if (content)
        wanted = qMax(wanted, content->sizeHint().width() + 2 * kPad);
    if (m_title)
        wanted = qMax(wanted, m_title->sizeHint().width() + 2 * kPad);
    wanted = qMax(wanted, m_actions->sizeHint().width() + 2 * kActionsPad);
    const int cardWidth = qMin(wanted, maxWidth);
    const int inner = cardWidth - 2 * kPad;

    int y = 0;
    int titleHeight = 0;
    if (m_title) {
        // heightForWidth gives wrapping text its height at the card's actual inner width.
        titleHeight = m_title->hasHeightForWidth() ? m_title->heightForWidth(inner)
                                                    : m_title->sizeHint().height();
        y = kPad + titleHeight;
    }
    const int contentTop = y + kContentTop;
    int contentHeight = 0;
    if (content) {
        contentHeight = content->hasHeightForWidth() ? content->heightForWidth(inner)
                                                     : content->sizeHint().height();
    }
    const int actionsHeight = m_actions->sizeHint().height();
    const int chrome = contentTop + kPad + actionsHeight + 2 * kActionsPad;
    // A worked case with no title, a window 600 px high and a 36 px actions row: chrome = 20 + 24
    // + 36 + 16 = 96 and room = 600 - 48 - 96 = 456. Content 800 px high then shows 456 px and
    // scrolls, in a card 552 px high placed 24 px from the top.
    const int room = qMax(40, h - 2 * kInsetV - chrome);
    const int visibleContent = qMin(contentHeight, room);
    const int cardHeight = chrome + visibleContent;

    m_card->setGeometry((w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight);
    if (m_title)
        m_title->setGeometry(kPad, kPad, inner, titleHeight);
    m_scroll->setGeometry(kPad, contentTop, inner, visibleContent);
    // The scroll bar appears only when the content is cut.
    m_scroll->setVerticalScrollBarPolicy(contentHeight > visibleContent ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
    // The actions row sits at the card's bottom, kActionsPad from its edges.
    m_actions->setGeometry(kActionsPad, cardHeight - kActionsPad - actionsHeight,
                           cardWidth - 2 * kActionsPad, actionsHeight);
    update();
}
