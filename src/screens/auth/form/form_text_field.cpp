/*
 * Paints a labelled, outlined text field around a borderless QLineEdit child and keeps that child
 * placed inside the outline. The widget itself never takes the focus. Clicks, the line edit's
 * focus changes (caught by an event filter) and its text changes all lead to a repaint. paintEvent
 * works out the floated label, the outline colour and the error line from the current focus, text,
 * highlight flag and error text. The height follows sizeHint, which grows by one line while an
 * error message is set, so setErrorText fixes the height again.
 */
#include "screens/auth/form/form_text_field.h"

#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/widget_fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The floated label is centred on the outline's top edge, so it needs half its height of room
// above; sizeHint adds this to the widget's height.
constexpr int kLabelTop = 9; // room above the outline for the floated label
constexpr int kIconLeft = 16;
// The line edit and the resting label start here. The icon fills the space from kIconLeft to 8
// pixels short of this, and the floated label's gap starts 8 pixels before it.
constexpr int kTextLeft = 50;
constexpr int kTextRight = 16;
constexpr int kIconSize = 17;
constexpr int kFloatedLabelSize = 12;
constexpr int kErrorGap = 6;
constexpr int kErrorSize = 12;

const QColor kErrorColor(0xFF, 0x6B, 0x6B);

// The colour is taken by value, so the caller's colour is untouched; `alpha` (0 to 1) replaces the
// colour's own alpha.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

FormTextField::FormTextField(const QString &label, char32_t iconGlyph, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_icon(WidgetFonts::glyph(iconGlyph))
{
    // The line edit is the only focus stop, which labelFloats and the event filter rely on.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(Themes::current().textTheme.bodyMedium.font);
    m_edit->setAccessibleName(label);
    QPalette pal = m_edit->palette();
    // All three colour groups get the same colours, so the look does not change when the window
    // loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::transparent);
        // White text also while the field is disabled (the on-screen keyboard types into it).
        pal.setColor(group, QPalette::Text, Qt::white);
        pal.setColor(group, QPalette::Highlight, AppColors::accent);
        pal.setColor(group, QPalette::HighlightedText, AppColors::darkerGrey);
    }
    m_edit->setPalette(pal);
    // The line edit's focus events do not repaint this widget on their own; eventFilter repaints
    // so the label can float up or settle back.
    m_edit->installEventFilter(this);
    // A non-empty text keeps the label floated, so each edit repaints.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { update(); });
    // No error is set yet, so this is 9 + 52 = 61 pixels.
    setFixedHeight(sizeHint().height());
    layoutEdit();
}

void FormTextField::setObscured(bool obscured)
{
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
}

void FormTextField::setHighlighted(bool highlighted)
{
    // refresh sets every field on each focus move, so an unchanged value skips the repaint.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void FormTextField::setErrorText(const QString &message)
{
    if (message == m_error)
        return;
    m_error = message;
    updateGeometry();
    // The layout grows the field by the message line; keep the outline where it is meanwhile.
    setFixedHeight(sizeHint().height());
    update();
}

QColor FormTextField::outlineColor() const
{
    return m_highlighted ? AppColors::accent : QColor(Qt::white);
}

QRect FormTextField::outlineRect() const
{
    // The rectangle runs from y = 9 to y = 60 at full width; the error line lies below it.
    return QRect(0, kLabelTop, width(), kOutlineHeight);
}

int FormTextField::errorHeight() const
{
    // With a message set, the height grows by the 6-pixel gap plus one line of the 12-point font,
    // on top of 61.
    return m_error.isEmpty() ? 0
                             : kErrorGap + QFontMetrics(WidgetFonts::poppins(kErrorSize)).height();
}

QSize FormTextField::sizeHint() const
{
    return {320, kLabelTop + kOutlineHeight + errorHeight()};
}

QSize FormTextField::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

bool FormTextField::labelFloats() const
{
    // The label sits on the outline while the edit has the focus or holds text; when empty and
    // unfocused, it rests inside.
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

void FormTextField::layoutEdit()
{
    const QRect outline = outlineRect();
    // The edit is at least 28 pixels tall and centred one pixel below the outline's middle. For
    // example, the centre y is (9 + 60) / 2 = 34, so y = 34 - 14 + 1 = 21. The width never goes
    // below 0.
    const int h = qMax(m_edit->sizeHint().height(), 28);
    m_edit->setGeometry(kTextLeft, outline.center().y() - h / 2 + 1,
                        qMax(0, width() - kTextLeft - kTextRight), h);
}

void FormTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEdit();
}

void FormTextField::mousePressEvent(QMouseEvent *event)
{
    // Anywhere on the field types into it, as long as typing is possible; otherwise the click
    // belongs to what holds the field (the field wrapper opens the on-screen keyboard).
    if (m_edit->isEnabled() && event->button() == Qt::LeftButton) {
        m_edit->setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // Ignoring the event passes it on to the parent.
    event->ignore();
}

bool FormTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(); // the label floats up while the field has the focus
    return QWidget::eventFilter(watched, event);
}

void FormTextField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The three-quarter-pixel inset keeps the stroke, which is centred on the path, from being cut
    // off at the widget's edges.
    const QRectF outline = QRectF(outlineRect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QColor line = outlineColor();
    const bool floats = labelFloats();

    const QFont floatedFont = WidgetFonts::poppins(kFloatedLabelSize, QFont::Medium);
    const QFontMetrics floatedMetrics(floatedFont);
    QRectF labelGap;
    if (floats) {
        // The gap is the label's advance plus 8 pixels wide. It starts 8 pixels before kTextLeft
        // and is centred on the outline's top edge.
        const qreal w = floatedMetrics.horizontalAdvance(m_label) + 8;
        labelGap = QRectF(kTextLeft - 8, outline.top() - floatedMetrics.height() / 2.0, w,
                          floatedMetrics.height());
    }

    // The outline breaks where the floated label sits on it.
    p.save();
    if (floats) {
        QPainterPath clip;
        clip.addRect(QRectF(rect()));
        QPainterPath gap;
        gap.addRect(labelGap);
        // The clip keeps both the stroke and the fill out of the label's gap; save and restore
        // limit the clip to the outline.
        p.setClipPath(clip.subtracted(gap));
    }
    p.setPen(QPen(line, m_highlighted ? 1.75 : 1.0));
    // The fill is white at 6 % while highlighted and 3 % otherwise.
    p.setBrush(withAlpha(Qt::white, m_highlighted ? 0.06 : 0.03));
    p.drawRoundedRect(outline, kRadius, kRadius);
    p.restore();

    p.setPen(m_highlighted ? AppColors::accent : withAlpha(Qt::white, 0.85));
    p.setFont(WidgetFonts::icons(kIconSize));
    // The icon box spans x 16 to 42 (50 - 16 - 8 = 26 pixels wide) over the outline's height.
    p.drawText(QRectF(kIconLeft, outline.top(), kTextLeft - kIconLeft - 8, outline.height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_icon);

    if (floats) {
        p.setFont(floatedFont);
        p.setPen(m_highlighted ? AppColors::accent : QColor(Qt::white));
        p.drawText(labelGap, Qt::AlignCenter, m_label);
    } else {
        p.setFont(Themes::current().textTheme.bodyMedium.font);
        p.setPen(withAlpha(Qt::white, 0.75));
        // The resting label uses the body font at 75 % white, 2 pixels right of where the text
        // starts.
        p.drawText(QRectF(kTextLeft + 2, outline.top(), outline.width() - kTextLeft - kTextRight,
                          outline.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

    if (!m_error.isEmpty()) {
        p.setFont(WidgetFonts::poppins(kErrorSize));
        p.setPen(kErrorColor);
        // The message starts at the outline's bottom plus the gap, aligned with the icon, with 2
        // pixels of extra height.
        p.drawText(QRectF(kIconLeft, outlineRect().bottom() + kErrorGap, width() - kIconLeft,
                          errorHeight() - kErrorGap + 2),
                   Qt::AlignLeft | Qt::AlignTop, m_error);
    }
}
