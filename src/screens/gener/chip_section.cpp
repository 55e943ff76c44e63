/*
 * Implements the chip and the section that lays chips out. A ChipWidget keeps its label tile
 * hidden and paints it itself, scaled about the tile's centre by the look's factor for the current
 * highlight. It turns a left press and release inside it, the pointer's entry and focus changes
 * into its callbacks. A ChipSection owns its chips and computes one rectangle per chip for a width
 * with cells(), which heightForWidth uses too. place() applies those rectangles whenever the
 * chips, the column count or the size change.
 */
#include "screens/gener/chip_section.h"

#include "utils/widgets/radial_gradient_new_container.h"
#include "utils/widgets/focus_look.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// ChipWidget

ChipWidget::ChipWidget(const MovieCategory &entry, const QString &key, const ChipLook &look,
                       QWidget *parent)
    : RemoteFocusContainer(nullptr, parent)
    , m_entry(entry)
    , m_key(key)
    , m_look(look)
{
    FocusLook::set(this, false);
    setObjectName(QStringLiteral("chip_") + key);
    setCursor(Qt::PointingHandCursor);
    m_tile = new RadialGradientNewContainer(entry.name.value_or(QString()), look.baseColor,
                                            look.gradientColors, look.compact, false);
    setChild(m_tile);
    // The tile fills the cell and is drawn by the chip, scaled about the cell's centre (label
    // included), so a scaled chip still takes its whole cell and moves no neighbour. Its own
    // fixed size gives way to the cell's.
    layout()->removeWidget(m_tile);
    m_tile->setMinimumSize(0, 0);
    m_tile->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Hidden because paintEvent renders it; a visible tile would also paint itself unscaled over
    // the chip.
    m_tile->hide();
    // Clicks and hovers belong to the chip as a whole.
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_tile->labelText());
}

bool ChipWidget::isHighlighted() const
{
    return m_tile->isHighlighted();
}

void ChipWidget::setHighlighted(bool highlighted)
{
    FocusLook::set(this, highlighted);
    // The focus look is set on every call, but the tile and the repaint only change when the
    // highlight really flips.
    if (highlighted == m_tile->isHighlighted())
        return;
    m_tile->setHighlighted(highlighted);
    update();
}

QSize ChipWidget::sizeHint() const
{
    return m_tile->sizeHint();
}

QSizeF ChipWidget::scale() const
{
    return isHighlighted() ? m_look.scaleHighlighted : m_look.scaleOtherwise;
}

QRectF ChipWidget::drawnRect() const
{
    const QSizeF factors = scale();
    const qreal w = width() * factors.width();
    const qreal h = height() * factors.height();
    // With a 200×75 chip and factors 0.88×0.87, this gives 176×65.25 at (12, 4.875), centred in
    // the chip.
    return {(width() - w) / 2.0, (height() - h) / 2.0, w, h};
}

void ChipWidget::resizeEvent(QResizeEvent *event)
{
    RemoteFocusContainer::resizeEvent(event);
    m_tile->setGeometry(rect());
}

void ChipWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF factors = scale();
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    // Translating to the centre, scaling, then translating back makes the scale act about the
    // centre rather than the top-left corner.
    painter.scale(factors.width(), factors.height());
    painter.translate(-centre);
    // Renders the hidden tile and its children into the scaled painter, without the window
    // background.
    m_tile->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void ChipWidget::enterEvent(QEnterEvent *event)
{
    RemoteFocusContainer::enterEvent(event);
    if (onHover)
        onHover();
}

void ChipWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        RemoteFocusContainer::mousePressEvent(event);
        return;
    }
    // Remembering the press means a release only counts as a click when the press also began on
    // this chip.
    m_pressed = true;
    event->accept();
}

void ChipWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons, and releases without a press here, go to the base class untouched.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        RemoteFocusContainer::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (rect().contains(event->position().toPoint()) && onClick) {
        // The click may push a page over this one; nothing of the chip is read afterwards.
        const auto click = onClick;
        click();
    }
}

void ChipWidget::focusInEvent(QFocusEvent *event)
{
    RemoteFocusContainer::focusInEvent(event);
    if (onFocusChanged)
        onFocusChanged(true);
}

void ChipWidget::focusOutEvent(QFocusEvent *event)
{
    RemoteFocusContainer::focusOutEvent(event);
    if (onFocusChanged)
        onFocusChanged(false);
}

// ---------------------------------------------------------------------------------------------
// ChipSection

ChipSection::ChipSection(const ChipLook &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipSection::setChips(const QList<ChipWidget *> &chips)
{
    // The previous chips are deleted before the new list is adopted and reparented.
    qDeleteAll(m_chips);
    m_chips = chips;
    for (ChipWidget *chip : std::as_const(m_chips)) {
        chip->setParent(this);
        chip->show();
    }
    updateGeometry();
    place();
}

void ChipSection::setColumns(int columns)
{
    // Clamped to at least 1 because cells() divides by the column count.
    columns = qMax(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateGeometry();
    place();
}

QList<QRect> ChipSection::cells(int width) const
{
    QList<QRect> out;
    if (m_chips.isEmpty() || width <= 0)
        return out;
    if (m_look.layout == ChipLook::Layout::Grid) {
        // For width 1000 and 3 columns, each cell is 333.33. Flooring both edges gives 0–333,
        // 333–666 and 666–1000, so the cells tile the width with no gap and end exactly at it.
        const qreal cell = qreal(width) / m_columns;
        for (int i = 0; i < m_chips.size(); ++i) {
            const int row = i / m_columns;
            const int column = i % m_columns;
            const int left = int(std::floor(column * cell));
            const int right = int(std::floor((column + 1) * cell));
            out.append(QRect(left, row * kCellHeight, right - left, kCellHeight));
        }
        return out;
    }

    // A wrap: lines of chips side by side, nothing between them, lines kLineSpacing apart.
    int y = 0;
    int i = 0;
    while (i < m_chips.size()) {
        QList<QSize> line;
        int lineWidth = 0;
        int lineHeight = 0;
        while (i < m_chips.size()) {
            const QSize size = m_chips.at(i)->sizeHint();
            // The first chip of a line is always taken, even if wider than the section, so each
            // pass of the outer loop makes progress.
            if (!line.isEmpty() && lineWidth + size.width() > width)
                break;
            line.append(size);
            lineWidth += size.width();
            lineHeight = qMax(lineHeight, size.height());
            ++i;
        }
        int x = 0;
        for (const QSize &size : std::as_const(line)) {
            out.append(QRect(QPoint(x, y), size));
            x += size.width();
        }
        // Chips of 120, 120 and 120 at width 300 give a line of two, then a line holding the third
        // one lineHeight + 10 lower.
        y += lineHeight + kLineSpacing;
    }
    return out;
}

int ChipSection::heightForWidth(int width) const
{
    const QList<QRect> all = cells(width);
    int bottom = 0;
    for (const QRect &r : all)
        bottom = qMax(bottom, r.bottom() + 1);
    return bottom;
}

QSize ChipSection::sizeHint() const
{
    // Before the section has a width, the height is estimated for 600 pixels.
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

void ChipSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ChipSection::place()
{
    const QList<QRect> all = cells(width());
    // Both bounds are checked, though cells() gives one rectangle per chip, or none for a zero
    // width.
    for (int i = 0; i < all.size() && i < m_chips.size(); ++i)
        m_chips.at(i)->setGeometry(all.at(i));
}
