/*
 * Shows a fixed row of cells for a PIN whose text lives in a QLineEdit: either the one passed in,
 * or a hidden one the field creates. keyPressEvent filters typed and pasted characters through
 * accepted and writes them into that controller. The controller's textChanged signal then drives
 * onTextChanged, which starts the pop-in animation, runs the change callback and, once every cell
 * is filled, drops focus and runs the completion callback. paintEvent asks lookOf for each cell's
 * state, which depends on focus, the enabled state and the error flag.
 */
#include "utils/widgets/pin_code_field.h"

#include "utils/app_colors.h"
#include "utils/crash_guard.h"
#include "utils/widgets/widget_fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVariantAnimation>

namespace {

const QColor kErrorColour(0xF9, 0x00, 0x00);

} // namespace

PinCodeField::PinCodeField(int cellCount, QLineEdit *controller, QWidget *parent)
    : QWidget(parent)
    , m_cellCount(qMax(1, cellCount))
    , m_controller(controller)
{
    setFocusPolicy(Qt::StrongFocus);
    // Input method events are switched off, so text arrives only through the key events handled
    // below.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (!m_controller) {
        m_controller = new QLineEdit(this);
        m_controller->hide();
        m_controller->setFocusPolicy(Qt::NoFocus);
    }
    // Seeding m_lastText with the controller's current text keeps the first textChanged from
    // counting that text as newly typed.
    m_lastText = m_controller->text();
    applyLimits();
    connect(m_controller, &QLineEdit::textChanged, this, &PinCodeField::onTextChanged);

    m_scale = new QVariantAnimation(this);
    m_scale->setStartValue(0.0);
    m_scale->setEndValue(1.0);
    m_scale->setEasingCurve(QEasingCurve::InCubic);
    connect(m_scale, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // setStyle reads m_scale for the duration, so it must run after the animation exists.
    setStyle(Style());
}

void PinCodeField::applyLimits()
{
    if (!m_controller)
        return;
    m_controller->setMaxLength(m_cellCount);
    // With 4 cells the validator's pattern becomes \d{0,4}; each call replaces the previous
    // validator.
    if (m_digitsOnly)
        m_controller->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(m_cellCount)), m_controller));
    else
        m_controller->setValidator(nullptr);
}

void PinCodeField::setStyle(const Style &style)
{
    m_style = style;
    m_scale->setDuration(m_style.animationMs);
    setFont(WidgetFonts::poppins(m_style.textSize, QFont::Medium));
    updateGeometry();
    update();
}

void PinCodeField::setDigitsOnly(bool digitsOnly)
{
    if (digitsOnly == m_digitsOnly)
        return;
    m_digitsOnly = digitsOnly;
    applyLimits();
}

QString PinCodeField::text() const
{
    return m_controller ? m_controller->text() : QString();
}

void PinCodeField::setText(const QString &text)
{
    if (m_controller)
        m_controller->setText(accepted(text));
}

void PinCodeField::clear()
{
    if (m_controller)
        m_controller->clear();
}

void PinCodeField::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    update();
}

QString PinCodeField::accepted(const QString &typed) const
{
    QString out;
    for (const QChar c : typed) {
        // The check against 128 keeps only ASCII digits. For example, with digits only and 4
        // cells, "12 a3" yields "123".
        if (m_digitsOnly ? c.isDigit() && c.unicode() < 128 : c.isPrint() && !c.isSpace())
            out.append(c);
    }
    return out.left(m_cellCount);
}

void PinCodeField::onTextChanged(const QString &text)
{
    // Only growth by appending animates, and only the last cell. Going from "12" to "1234" by
    // paste animates cell 3, while a backspace animates nothing.
    if (text.size() > m_lastText.size() && text.startsWith(m_lastText)) {
        m_animatedCell = int(text.size()) - 1;
        m_scale->stop();
        m_scale->start();
    }
    m_lastText = text;
    update();
    // The callbacks are copied first, so one that replaces m_onChanged or m_onCompleted does not
    // destroy the function that is running.
    const ChangeCallback changed = m_onChanged;
    if (changed)
        guarded("PinCodeField change", [&] { changed(text); });
    if (text.size() < m_cellCount)
        return;
    // Focus is cleared before completion, so the full row paints without the Next look. Completion
    // runs each time the text reaches the full length.
    clearFocus();
    const CompletionCallback completed = m_onCompleted;
    if (completed)
        guarded("PinCodeField completion", [&] { completed(text); });
}

PinCodeField::CellLook PinCodeField::lookOf(int cell) const
{
    // Error wins over everything, and a disabled field shows only Focused or Plain.
    if (m_error)
        return CellLook::Error;
    const bool focused = hasFocus();
    if (!isEnabled())
        return focused ? CellLook::Focused : CellLook::Plain;
    const int length = int(text().size());
    const int next = qMin(length, m_cellCount - 1);
    // With 4 cells, 2 characters and focus, cells 0 and 1 are Filled, cell 2 is Next and cell 3 is
    // Focused. With all 4 filled and no focus, every cell is Filled.
    if (cell == next && focused)
        return CellLook::Next;
    if (cell < next || (cell == next && length == m_cellCount))
        return CellLook::Filled;
    return focused ? CellLook::Focused : CellLook::Plain;
}

QSize PinCodeField::sizeHint() const
{
    // For example, 4 cells 48 wide with spacing 8 give a width of 4*48 + 3*8 = 216.
    return {m_cellCount * m_style.cellSize.width() + (m_cellCount - 1) * m_style.spacing,
            m_style.cellSize.height()};
}

QRect PinCodeField::cellsArea() const
{
    const QSize hint = sizeHint();
    // The row is centred, and its left edge goes negative when the widget is narrower than the
    // hint.
    return QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint);
}

QRect PinCodeField::cellRect(int cell) const
{
    const QRect area = cellsArea();
    return QRect(area.left() + cell * (m_style.cellSize.width() + m_style.spacing), area.top(),
                 m_style.cellSize.width(), m_style.cellSize.height());
}

void PinCodeField::setMasked(bool masked)
{
    if (masked == m_masked)
        return;
    m_masked = masked;
    update();
}

void PinCodeField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString current = text();
    for (int i = 0; i < m_cellCount; ++i) {
        // The half-pixel inset keeps the 1-pixel border on pixel centres inside the cell.
        const QRectF cell = QRectF(cellRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        const CellLook look = lookOf(i);
        QColor border = Qt::white;
        qreal radius = m_style.radius;
        switch (look) {
        case CellLook::Plain: break;
        case CellLook::Focused:
        case CellLook::Filled: border = AppColors::accent; break;
        case CellLook::Next:
            border = AppColors::accent;
            radius = m_style.nextRadius;
            break;
        case CellLook::Error: border = kErrorColour; break;
        }
        p.setPen(QPen(border, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cell, radius, radius);

        if (i < current.size()) {
            p.save();
            // Only the newest cell is scaled about its centre, and only while the animation runs.
            if (i == m_animatedCell && m_scale->state() == QAbstractAnimation::Running) {
                const qreal s = m_scale->currentValue().toReal();
                p.translate(cell.center());
                p.scale(s, s);
                p.translate(-cell.center());
            }
            if (m_masked) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(cell.center(), 6.0, 6.0);
            } else {
                p.setPen(Qt::white);
                p.setFont(font());
                p.drawText(cell, Qt::AlignCenter, current.mid(i, 1));
            }
            p.restore();
        } else if (look == CellLook::Next) {
            const QRectF cursor(cell.center().x() - m_style.cursorWidth / 2.0,
                                cell.bottom() - m_style.cursorBottom - m_style.cursorHeight,
                                m_style.cursorWidth, m_style.cursorHeight);
            p.fillRect(cursor, AppColors::accent);
        }
    }
}

void PinCodeField::keyPressEvent(QKeyEvent *event)
{
    if (!m_controller || !isEnabled())
        return QWidget::keyPressEvent(event);
    if (event->matches(QKeySequence::Paste)) {
        // The paste is filtered, appended, then filtered again to cut it to length. For example,
        // "12" plus a clipboard of "3a45" with 4 digit cells becomes "1234".
        const QString pasted = accepted(QGuiApplication::clipboard()->text());
        if (!pasted.isEmpty())
            m_controller->setText(accepted(text() + pasted));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!text().isEmpty()) {
            // The cursor is moved to the end without a selection, so backspace always removes the
            // last character.
            m_controller->end(false);
            m_controller->backspace();
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    // A rejected character falls through to QWidget, while an accepted one is swallowed even when
    // the row is already full.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QString character = accepted(typed);
        if (!character.isEmpty()) {
            if (text().size() < m_cellCount) {
                m_controller->end(false);
                m_controller->insert(character);
            }
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Repaints because lookOf depends on focus.
void PinCodeField::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PinCodeField::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PinCodeField::changeEvent(QEvent *event)
{
    // Repaints because lookOf depends on isEnabled.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
