/*
 * Drives the carousel from one real position measured in pages. setPosition places the views and
 * reports the page whose slot is nearest the middle. Every move goes through slideTo, which
 * animates the position with m_slide or, while hidden, sets it at once; animateToPage,
 * animateToView, nextPage and the auto-play timer all end there. placePages keeps one view per
 * slot near the position, building missing ones with the factory and deleting far ones, so the
 * slot map is the record of which views exist. Auto-play runs only with pages, while visible and
 * with the focus outside, rechecked on focus changes, show and hide.
 */
#include "screens/home/banner_carousel.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kEntranceMs = 800;
constexpr int kEntranceOffset = 100;
constexpr int kPanelRadius = 6;

// Fast out, slow in: the slide of a page.
QEasingCurve slideCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

BannerCarousel::BannerCarousel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bannerCarousel"));
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(slideCurve());
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setPosition(v.toReal()); });

    m_autoPlay.setInterval(kAutoPlayIntervalMs);
    connect(&m_autoPlay, &QTimer::timeout, this, [this] {
        // Checked again on each tick, since visibility and focus can change between the timer's
        // updates.
        if (m_count > 0 && isVisible() && !focusInside())
            nextPage();
    });
    // Focus entering or leaving the carousel pauses or resumes auto-play.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateAutoPlay(); });
}

BannerCarousel::~BannerCarousel()
{
    // Deleting the page views may move the focus; the members that reaction reads are gone.
    disconnect(qApp, nullptr, this, nullptr);
}

int BannerCarousel::wrap(int slot) const
{
    // Maps any slot, negative ones included, onto a page: with 5 pages, slot -1 gives (-1 + 5) % 5
    // = 4.
    return m_count > 0 ? ((slot % m_count) + m_count) % m_count : 0;
}

void BannerCarousel::setPageCount(int count)
{
    m_slide->stop();
    clearPages();
    m_count = qMax(0, count);
    m_position = m_target = 0;
    // pageChanged is emitted only when the current page was not already 0.
    const bool changed = m_current != 0;
    m_current = 0;
    placePages();
    updateAutoPlay();
    if (changed)
        Q_EMIT pageChanged(0);
}

void BannerCarousel::clearPages()
{
    for (auto &[slot, view] : m_views)
        delete view.data();
    m_views.clear();
}

QList<QWidget *> BannerCarousel::pageViews() const
{
    QList<QWidget *> out;
    for (const auto &[slot, view] : m_views) {
        if (view)
            out << view.data();
    }
    return out;
}

int BannerCarousel::pageOf(const QWidget *view) const
{
    for (const auto &[slot, v] : m_views) {
        if (v == view)
            return wrap(slot);
    }
    return -1;
}

QSize BannerCarousel::pageSize() const
{
    // For a width of 900, the slot is 301.5 and the page 293.5 wide by about 165 high. If the
    // height were only 150, the page would become 142 high and about 252 wide; it is never smaller
    // than 1×1.
    const qreal slot = width() * kViewportFraction;
    // A 16:9 page as large as the slot allows, with a little air around it.
    QSizeF page(slot - 8, (slot - 8) * 9.0 / 16.0);
    const qreal maxHeight = height() - 8;
    if (page.height() > maxHeight)
        page = QSizeF(maxHeight * 16.0 / 9.0, maxHeight);
    return page.toSize().expandedTo(QSize(1, 1));
}

bool BannerCarousel::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void BannerCarousel::animateToPage(int index)
{
    if (m_count <= 0)
        return;
    // While sliding, the move starts from the target, so repeated presses add up instead of
    // restarting from where the slide is.
    const int base = qRound(isSliding() ? m_target : m_position);
    int delta = wrap(index - wrap(base));
    // Takes the shorter way round: with 5 pages, from slot 7 (page 2) to page 0 the raw delta 3
    // becomes -2, so it slides to slot 5.
    if (delta > m_count / 2)
        delta -= m_count;
    slideTo(base + delta);
}

void BannerCarousel::animateToView(const QWidget *page)
{
    // A view that is no longer in the map leaves the carousel where it is.
    for (const auto &[slot, view] : m_views) {
        if (view == page) {
            slideTo(slot);
            return;
        }
    }
}

void BannerCarousel::nextPage()
{
    if (m_count <= 0)
        return;
    slideTo(qRound(isSliding() ? m_target : m_position) + 1);
}

void BannerCarousel::slideTo(qreal target)
{
    // Moving by hand starts the wait for the next automatic slide again.
    if (m_autoPlay.isActive())
        m_autoPlay.start();
    // Adding 1 to both sides lets qFuzzyCompare work when the position is 0. A target equal to a
    // resting position does nothing.
    if (qFuzzyCompare(target + 1.0, m_position + 1.0) && !isSliding())
        return;
    m_target = target;
    m_slide->stop();
    // While hidden there is nothing to animate, so the position jumps and placement still happens.
    if (!isVisible()) {
        setPosition(target);
        return;
    }
    {
        // A finished animation reports its new end value at once; that is no position.
        const QSignalBlocker quiet(m_slide);
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(target);
    }
    m_slide->start();
}

void BannerCarousel::setPosition(qreal position)
{
    m_position = position;
    placePages();
    if (m_count <= 0)
        return;
    // The page changes as soon as the new one is nearer the middle than the old one.
    const int current = wrap(qRound(position));
    if (current != m_current) {
        m_current = current;
        Q_EMIT pageChanged(current);
    }
}

void BannerCarousel::placePages()
{
    // Without pages or width, no view is kept.
    if (m_count <= 0 || width() <= 0) {
        clearPages();
        return;
    }
    const qreal slotWidth = width() * kViewportFraction;
    const QSize page = pageSize();
    // The slots that can show any part of a page, and one more either side.
    const qreal reach = 0.5 / kViewportFraction + 1.0;
    const int lo = int(std::floor(m_position - reach));
    const int hi = int(std::ceil(m_position + reach));

    for (auto it = m_views.begin(); it != m_views.end();) {
        // Views deleted elsewhere turn their QPointer null and are dropped from the map here too.
        if (!it->second || it->first < lo || it->first > hi) {
            delete it->second.data();
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
    for (int slot = lo; slot <= hi; ++slot) {
        QPointer<QWidget> &view = m_views[slot];
        if (!view) {
            // Without a factory, each slot gets an empty placeholder widget.
            view = m_factory ? m_factory(wrap(slot)) : new QWidget;
            view->setParent(this);
            view->setProperty("carouselSlot", slot);
        }
        // Slot 1 at position 0 in a 900-wide carousel is centred at 450 + 301.5 = 751.5, shifted
        // right by the entrance offset while that runs.
        const qreal centre = width() / 2.0 + (slot - m_position) * slotWidth + m_entranceOffset;
        const QRect r(qRound(centre - page.width() / 2.0), (height() - page.height()) / 2, page.width(),
                      page.height());
        view->setGeometry(r);
        // Pages outside the panel are hidden, so the keyboard focus never lands on one.
        view->setVisible(r.intersects(rect()) && r.left() < width() && r.right() > 0);
    }
}

bool BannerCarousel::focusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus);
}

void BannerCarousel::setAutoPlayInterval(int ms)
{
    // Clamped to at least 1 ms.
    m_autoPlay.setInterval(qMax(1, ms));
    updateAutoPlay();
}

void BannerCarousel::updateAutoPlay()
{
    const bool play = m_count > 0 && isVisible() && !focusInside();
    if (play && !m_autoPlay.isActive())
        m_autoPlay.start();
    else if (!play)
        m_autoPlay.stop();
}

void BannerCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void BannerCarousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placePages();
    updateAutoPlay();
    // The fade and slide-in run only on the first show; later shows just place the pages and
    // update auto-play.
    if (m_entered)
        return;
    m_entered = true;
    // Fades in from the right the first time it is shown.
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(0.0);
    setGraphicsEffect(m_fade);
    auto *entrance = new QVariantAnimation(this);
    entrance->setStartValue(0.0);
    entrance->setEndValue(1.0);
    entrance->setDuration(kEntranceMs);
    const QEasingCurve ease(QEasingCurve::OutCubic);
    connect(entrance, &QVariantAnimation::valueChanged, this, [this, ease](const QVariant &v) {
        const qreal t = v.toReal();
        // The offset falls from 100 to 0 along an out-cubic curve while the opacity rises linearly
        // with progress.
        m_entranceOffset = kEntranceOffset * (1.0 - ease.valueForProgress(t));
        if (m_fade)
            m_fade->setOpacity(t);
        placePages();
        update();
    });
    // At the end, the offset is reset exactly and the effect removed, which also turns m_fade
    // null.
    connect(entrance, &QVariantAnimation::finished, this, [this] {
        m_entranceOffset = 0;
        setGraphicsEffect(nullptr); // deletes the effect
        placePages();
    });
    m_entranceOffset = kEntranceOffset;
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

void BannerCarousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateAutoPlay();
}

void BannerCarousel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x27, 0x30, 230));
    // The panel shifts with the entrance offset so it slides in together with its pages.
    p.drawRoundedRect(QRectF(rect()).translated(m_entranceOffset, 0), kPanelRadius, kPanelRadius);
}
