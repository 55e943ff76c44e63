/*
 * Shared look and small controls of the payment screens. PaymentLook holds free helpers for the
 * status colour, fonts with Myanmar-script fallbacks, plain-text labels, style sheets and the
 * amount text. OutlinedBox draws a rounded outline around one child, in a colour set with
 * setOutlineColor. The back control and the filled button read activation keys themselves, click
 * once per press, and report every key press and release through their m_onKeyEvent callback.
 */
#include "screens/payment_form/payment_widgets.h"

#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace PaymentLook {

QColor getColors(const std::optional<QString> &status)
{
    // Compared in lower case, so "Approved" and "APPROVED" both give green. An absent status, or
    // any other text, gives white.
    const QString lower = status.value_or(QString()).toLower();
    if (lower == QLatin1String("approved"))
        return QColor(0x4C, 0xAF, 0x50);
    if (lower == QLatin1String("rejected"))
        return QColor(0xF4, 0x43, 0x36);
    return Qt::white;
}

QFont withMyanmar(QFont font)
{
    // The font's own family stays first; the three Myanmar fonts are fallbacks for characters it
    // lacks.
    font.setFamilies({font.family(), QStringLiteral("Noto Sans Myanmar"), QStringLiteral("Myanmar Text"),
                      QStringLiteral("Padauk")});
    return font;
}

QLabel *label(const QString &text, const QFont &font, const QColor &color, const QString &name)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    // Plain text, so a status or package name that contains markup characters shows as typed.
    l->setTextFormat(Qt::PlainText);
    l->setFont(withMyanmar(font));
    // Inside a button a label would take the button-text colour; it keeps its own.
    l->setForegroundRole(QPalette::WindowText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QLabel *sectionTitle(const QString &text, const QString &name)
{
    QLabel *l = label(text, WidgetFonts::poppins(15, QFont::DemiBold), Qt::white, name);
    l->setWordWrap(true);
    return l;
}

QString scrollAreaStyle()
{
    // The second selector reaches the viewport and the content widget set into it, so the page
    // background shows through. The zero-height add and sub lines remove the arrow buttons.
    return QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: #5A5C63; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

QString entryStyle()
{
    // No colour here: a style sheet's colour also repaints the placeholder (white at half
    // strength), so the entries take their text and placeholder colours from their palettes.
    return QStringLiteral("QLineEdit { background: transparent; border: none; }");
}

QString amountText(const std::optional<qint64> &amount)
{
    // An absent amount still gives the unit, as " MMK" with a leading space; 5000 gives "5000
    // MMK".
    return (amount ? QString::number(*amount) : QString()) + QStringLiteral(" MMK");
}

} // namespace PaymentLook

OutlinedBox::OutlinedBox(QWidget *child, const QColor &outline, QWidget *parent)
    : QWidget(parent), m_outline(outline)
{
    auto *layout = new QVBoxLayout(this);
    // The margins keep the child clear of the outline drawn at the box's edge.
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(child);
}

void OutlinedBox::setOutlineColor(const QColor &color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    update();
}

void OutlinedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_outline, 1.5));
    p.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 1.5-pixel stroke is not clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

PaymentBackButton::PaymentBackButton(Look look, QWidget *parent) : QAbstractButton(parent), m_look(look)
{
    setObjectName(QStringLiteral("backButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Back"));
    setFixedSize(sizeHint());
    // The keys are read here; the application's activation binding must not click it again.
    ActivationKeys::markHandled(this);
}

QSize PaymentBackButton::sizeHint() const
{
    // Room for the larger look, so the header never moves.
    return {qRound(kSize * 1.2) + 2, qRound(kSize * 1.2) + 2};
}

void PaymentBackButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void PaymentBackButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_look == Look::Arrow) {
        p.setFont(WidgetFonts::icons(20));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, WidgetFonts::glyph(0xF060)); // arrow-left
        return;
    }
    // Only the Round look reacts to selection: the circle grows from 0.9 to 1.2 times kSize, turns
    // accent and takes a dark chevron.
    const qreal scale = m_selected ? 1.2 : 0.9;
    const qreal d = kSize * scale;
    // The circle is centred in the widget, which sizeHint made large enough for the 1.2 scale.
    const QRectF circle(QPointF(width() - d, height() - d) / 2.0, QSizeF(d, d));
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? AppColors::accent : QColor(Qt::black));
    p.drawEllipse(circle);
    p.setFont(WidgetFonts::icons(16 * scale));
    p.setPen(m_selected ? AppColors::darkerGrey : QColor(Qt::white));
    p.drawText(circle, Qt::AlignCenter, WidgetFonts::glyph(0xF053)); // chevron-left
}

void PaymentBackButton::keyPressEvent(QKeyEvent *event)
{
    // The callback runs for every key, activation or not, before the key is judged; the history
    // page uses it to make the back control its selection.
    if (m_onKeyEvent)
        m_onKeyEvent();
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        // A held key clicks once: its repeats are accepted but do nothing.
        if (!event->isAutoRepeat()) {
            qCInfo(lcTavlion, "dpadbb");
            click();
        }
        return;
    }
    event->ignore();
}

void PaymentBackButton::keyReleaseEvent(QKeyEvent *event)
{
    if (m_onKeyEvent)
        m_onKeyEvent();
    event->ignore();
}

PaymentButton::PaymentButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(WidgetFonts::poppins(15, QFont::DemiBold));
    ActivationKeys::markHandled(this);
}

QColor PaymentButton::fillColor() const
{
    // The fill colour is the only sign of focus, so the focus handlers below repaint.
    return hasFocus() ? AppColors::accent : QColor(Qt::white);
}

QSize PaymentButton::sizeHint() const
{
    // At least 160 wide: a text 150 pixels wide gives 198, and one 80 wide gives 160.
    return {qMax(160, fontMetrics().horizontalAdvance(text()) + 48), 44};
}

void PaymentButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(AppColors::darkerGrey);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void PaymentButton::keyPressEvent(QKeyEvent *event)
{
    if (m_onKeyEvent)
        m_onKeyEvent();
    // Same as the back control: the callback fires first, and only the first press of a held
    // activation key clicks.
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    event->ignore();
}

void PaymentButton::keyReleaseEvent(QKeyEvent *event)
{
    if (m_onKeyEvent)
        m_onKeyEvent();
    event->ignore();
}

void PaymentButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void PaymentButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}
