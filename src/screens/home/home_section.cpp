// A home row: its heading and its horizontal strip of tiles, with the strip's scrolling and the
// row's eased height.
#include "screens/home/home_widgets.h"

#include "screens/home/home_common.h"
#include "screens/home/layout_settler.h"
#include "screens/home/tile_row_layout.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/focus_look.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariantAnimation>


HomeSection::HomeSection(QWidget *parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
    ActivationKeys::markHandled(this);
    // The row never draws the highlight itself: its selected tile or card does.
    FocusLook::set(this, false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = HomeCommon::bareScrollArea(this, QStringLiteral("sectionStrip"));
    m_scroll->setWidgetResizable(true);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    m_layout = new TileRowLayout(m_strip);
    m_layout->setContentsMargins(12, 4, 12, 4);
    m_layout->setSpacing(14);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_scroll->setWidget(m_strip);
    outer->addWidget(m_scroll);

    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Moved with the rest of the frame's changes, after the page's own scroll.
        LayoutSettler::defer(m_animation, 0,
                             [this, offset = v.toInt()] { m_scroll->horizontalScrollBar()->setValue(offset); });
    });
}

QHBoxLayout *HomeSection::stripLayout() const
{
    return m_layout;
}

void HomeSection::setPlacesTiles(bool topAligned)
{
    m_layout->setPlacesTiles(true);
    m_layout->setTopAligned(topAligned);
    m_layout->invalidate();
    // Opaque on the page's background, which it covers: scrolling the strip then moves the pixels
    // already drawn and paints only the uncovered edge, and its tiles move the same way. Its
    // contents stand from its top left corner, so when the section grows or shrinks only what
    // comes into sight is painted.
    m_strip->setAutoFillBackground(true);
    m_strip->setAttribute(Qt::WA_StaticContents);
    // The same for the layers between the row and its strip: each of them is resized on every
    // frame while the row eases its height, and a layer that is not opaque and anchored is
    // painted again whole, with every tile it holds.
    for (QWidget *layer : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_scroll), m_scroll->viewport()}) {
        layer->setAutoFillBackground(true);
        layer->setAttribute(Qt::WA_StaticContents);
    }
}

QScrollBar *HomeSection::scrollBar() const
{
    return m_scroll->horizontalScrollBar();
}

int HomeSection::maximumOffset() const
{
    return m_scroll->horizontalScrollBar()->maximum();
}

void HomeSection::animateTo(int offset, int durationMs, QEasingCurve::Type easing)
{
    m_target = offset;
    m_animation->stop();
    LayoutSettler::cancel(m_animation, 0);
    const int from = scrollBar()->value();
    if (from == offset || !isVisible()) {
        scrollBar()->setValue(offset);
        return;
    }
    // A finished animation reports a new end value at once; the strip would jump there first.
    {
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(from);
        m_animation->setEndValue(offset);
        m_animation->setDuration(durationMs);
        m_animation->setEasingCurve(easing);
    }
    m_animation->start();
}

void HomeSection::setHeight(int height, int durationMs)
{
    if (height == m_targetHeight)
        return;
    m_targetHeight = height;
    if (!m_heightAnimation) {
        // Eased as a fraction and rounded as a difference: a section that shrinks while the next
        // one grows by as much keeps their sum, so the sections below them stay in place (two
        // heights interpolated and truncated on their own moved everything below by a pixel on
        // every other frame).
        m_heightAnimation = new QVariantAnimation(this);
        m_heightAnimation->setStartValue(0.0);
        m_heightAnimation->setEndValue(1.0);
        connect(m_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            LayoutSettler::defer(m_heightAnimation, 0, [this, progress = v.toReal()] {
                setFixedHeight(m_heightFrom + qRound((m_targetHeight - m_heightFrom) * progress));
                LayoutSettler::settleAbove(this);
            });
        });
    }
    m_heightAnimation->stop();
    LayoutSettler::cancel(m_heightAnimation, 0);
    if (durationMs <= 0 || !isVisible() || this->height() == height) {
        setFixedHeight(height);
        return;
    }
    m_heightFrom = this->height();
    {
        const QSignalBlocker quiet(m_heightAnimation);
        m_heightAnimation->setDuration(durationMs);
        m_heightAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    }
    m_heightAnimation->start();
}

void HomeSection::jumpTo(int offset)
{
    m_animation->stop();
    LayoutSettler::cancel(m_animation, 0);
    m_target = offset;
    scrollBar()->setValue(offset);
}

void HomeSection::keepInSight(QWidget *tile)
{
    if (!tile || tile->parentWidget() != m_strip || !isVisible())
        return;
    QScrollBar *bar = scrollBar();
    const int view = m_scroll->viewport()->width();
    const int value = bar->value();
    const int lowest = qMax(0, tile->x() + tile->width() - view);
    const int highest = qMin(bar->maximum(), tile->x());
    if (lowest > highest || (value >= lowest && value <= highest))
        return;
    const int inSight = qBound(lowest, value, highest);
    const bool easing = m_animation->state() == QAbstractAnimation::Running;
    const int remaining = easing ? m_animation->duration() - m_animation->currentTime() : 0;
    m_animation->stop();
    LayoutSettler::cancel(m_animation, 0);
    bar->setValue(inSight);
    if (!easing || inSight == m_target) {
        return;
    }
    {
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(inSight);
        m_animation->setEndValue(m_target);
        m_animation->setDuration(qMax(1, remaining));
    }
    m_animation->start();
}

void HomeSection::keyPressEvent(QKeyEvent *event)
{
    // Key-down only: a held key's repeats are not the page's.
    if (!event->isAutoRepeat() && onKey && onKey(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

// The section shows no focus of its own (its tiles show the selection), so a change of focus
// asks for no paint: QFrame's handler would repaint the whole section, every tile in it, on
// every Down and Up.
void HomeSection::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && onFocusChange)
        onFocusChange();
}

void HomeSection::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && onFocusChange)
        onFocusChange();
}

