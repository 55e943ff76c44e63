#include "screens/catalogue/poster_strip.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Posted below the priority of the paints a change asks for (Qt posts them at low priority), so
// every frame a key asks for, even one asked for after this, goes out first.
const QEvent::Type kPrepareEvent = QEvent::Type(QEvent::registerEventType());
constexpr int kPreparePriority = Qt::LowEventPriority - 1;
// How far a card may draw beyond its box: it is drawn about the box's centre, at most slightly
// larger than the box, with its shadow's margin around it (the strip's height bounds it below
// and above).
constexpr int kCardReach = 32;

} // namespace

PosterStrip::PosterStrip(const PosterCardLook &look, QWidget *parent)
    : RowStrip(parent)
    , m_painter(look)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_images = new PosterImageRequests(this);
    m_images->onReady = [this](int column, const QImage &image) {
        if (image.isNull() || !m_cards.contains(column))
            return; // a failed picture leaves the fill
        m_cards[column].cache.setImage(image);
        update(shownCardBox(column).toAlignedRect().adjusted(-30, -30, 30, 30));
        // A look made ahead without the picture is made again with it.
        if (isAhead(column))
            postPrepare();
    };
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    m_animation->setDuration(qMax(1, look.animationMs));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // A start reports the start value, which the frame of the change itself shows already.
        const qreal t = v.toReal();
        if (t == m_t)
            return;
        m_t = t;
        updateEasing();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_t = 1;
        updateEasing();
        m_scaleFrom.clear();
        m_widenFrom.clear();
    });
}

void PosterStrip::setItems(const QList<MovieInfo> &items, const QStringList &keys)
{
    m_items = items;
    m_keys = keys;
    m_cards.clear();
    m_ahead.clear();
    m_images->clear();
    m_animation->stop();
    m_t = 1;
    m_scaleFrom.clear();
    m_widenFrom.clear();
    m_selected = -1;
    m_widened = false;
    updateWidth();
    update();
}

void PosterStrip::setSizes(qreal w, qreal cardWidth)
{
    if (qFuzzyCompare(w, m_w) && qFuzzyCompare(cardWidth, m_cardWidth))
        return;
    m_w = w;
    m_cardWidth = cardWidth;
    updateWidth();
    update();
}

void PosterStrip::updateWidth()
{
    // Room for the widened card is kept whether or not the row is current, so the row's width
    // never changes with the selection.
    const int width = qCeil(m_items.size() * m_cardWidth + m_painter.look().widen);
    setMinimumWidth(width);
    setMaximumWidth(width);
    updateGeometry();
}

QSize PosterStrip::sizeHint() const
{
    return {minimumWidth(), qMax(1, height())};
}

qreal PosterStrip::widenAt(int column) const
{
    const qreal target = column == m_selected && m_widened ? 1.0 : 0.0;
    const auto it = m_widenFrom.constFind(column);
    if (it == m_widenFrom.constEnd())
        return target;
    return it->first + (it->second - it->first) * m_t;
}

qreal PosterStrip::scaleAt(int column) const
{
    const qreal target = column == m_selected ? 1.0 : 0.0;
    const auto it = m_scaleFrom.constFind(column);
    if (it == m_scaleFrom.constEnd())
        return target;
    return it->first + (it->second - it->first) * m_t;
}

void PosterStrip::setSelection(int column, bool widened)
{
    if (column < 0 || column >= m_items.size()) {
        column = -1;
        widened = false;
    }
    if (column == m_selected && widened == m_widened)
        return;
    // Cards are where the last frame drew them unless a frame of an easing has moved them since
    // (a change made twice before its first frame, as Down makes it, moved nothing yet).
    const bool onTheirWay = m_t > 0 && m_t < 1;
    // Each card that moves eases from where it is now to its new look.
    QList<int> moving = m_scaleFrom.keys();
    for (int c : m_widenFrom.keys()) {
        if (!moving.contains(c))
            moving.append(c);
    }
    for (int c : {m_selected, column}) {
        if (c >= 0 && !moving.contains(c))
            moving.append(c);
    }
    QHash<int, qreal> scaleNow;
    QHash<int, qreal> widenNow;
    for (int c : moving) {
        scaleNow.insert(c, scaleAt(c));
        widenNow.insert(c, widenAt(c));
    }
    m_selected = column;
    m_widened = widened;
    m_scaleFrom.clear();
    m_widenFrom.clear();
    for (int c : moving) {
        m_scaleFrom.insert(c, {scaleNow.value(c), c == m_selected ? 1.0 : 0.0});
        m_widenFrom.insert(c, {widenNow.value(c), c == m_selected && m_widened ? 1.0 : 0.0});
    }
    m_animation->stop();
    if (isVisible() && m_painter.look().animationMs > 0) {
        m_t = 0;
        m_animation->start();
    } else {
        m_t = 1;
        m_scaleFrom.clear();
        m_widenFrom.clear();
    }
    // The inner sizes and the year's colour change in this very frame; every card is still
    // where it was, since the easing starts there. So that frame repaints only the cards whose
    // look changed (the one let go of and the one selected); the easing's own frames move the
    // cards after them. A strip with cards on their way repaints whole.
    if (onTheirWay || !isVisible()) {
        update();
    } else {
        for (int c : std::as_const(moving))
            updateCard(c);
    }
    // The cards the next key may select get their selected look made once this frame is out.
    if (m_selected >= 0)
        postPrepare();
}

void PosterStrip::prepareSelection(int column, bool widened, int endHeight)
{
    if (column < 0 || column >= m_items.size())
        return;
    m_ahead.removeIf([column](const Prepare &p) { return p.column == column; });
    m_ahead.append({column, widened, endHeight});
    postPrepare();
}

bool PosterStrip::isAhead(int column) const
{
    if (m_selected >= 0 && column != m_selected && (column == 0 || qAbs(column - m_selected) == 1))
        return true;
    return std::any_of(m_ahead.cbegin(), m_ahead.cend(), [column](const Prepare &p) { return p.column == column; });
}

void PosterStrip::postPrepare()
{
    if (m_preparePosted)
        return;
    m_preparePosted = true;
    QCoreApplication::postEvent(this, new QEvent(kPrepareEvent), kPreparePriority);
}

void PosterStrip::prepare(int column, bool widened, int height)
{
    if (column < 0 || column >= m_items.size())
        return;
    Card &made = card(column);
    m_painter.prepare(QSizeF(m_cardWidth + m_painter.look().widen, height), m_w, m_cardWidth, true, widened,
                      made.item, made.cache, devicePixelRatioF());
}

bool PosterStrip::event(QEvent *event)
{
    if (event->type() != kPrepareEvent)
        return RowStrip::event(event);
    m_preparePosted = false;
    if (!isVisible() || m_cardWidth <= 0)
        return true;
    // Around the strip's own selection as it stands now, which may have changed more than once
    // since. A look made already costs only the check.
    if (m_selected >= 0) {
        for (int c : {m_selected + 1, m_selected - 1, 0}) {
            if (c != m_selected)
                prepare(c, m_widened, qRound(endHeight()));
        }
    }
    for (const Prepare &a : std::as_const(m_ahead)) {
        if (a.column != m_selected)
            prepare(a.column, a.widened, a.endHeight > 0 ? a.endHeight : qRound(endHeight()));
    }
    return true;
}

void PosterStrip::setEndHeight(int height)
{
    height = qMax(0, height);
    if (height == m_endHeight)
        return;
    const qreal before = endHeight();
    m_endHeight = height;
    const qreal after = endHeight();
    // Cards are laid out for the end height and squeezed into a strip still lower than it: a
    // change of either redraws every card at once (a row becoming the current one squeezes its
    // cards in the very frame of the key). A change that neither squeezes nor clips a card's
    // content draws nothing new.
    const qreal shown = this->height();
    const auto squeeze = [shown](qreal end) { return shown < end ? shown / end : 1.0; };
    const PosterCardLook &look = m_painter.look();
    const qreal content = m_w * qMax(look.restContentHeight, m_selected >= 0 ? look.selectedContentHeight : 0.0);
    if (isVisible() && (squeeze(before) != squeeze(after) || content > qMin(before, after)))
        update();
}

void PosterStrip::updateCard(int column)
{
    if (column < 0 || column >= m_items.size())
        return;
    const QRectF box = shownCardBox(column);
    const int left = int(std::floor(box.left())) - kCardReach;
    const int right = int(std::ceil(box.right())) + kCardReach;
    update(QRect(left, 0, right - left, height()));
}

void PosterStrip::updateEasing()
{
    // The cards before the first one on its way neither move nor change: a frame of the easing
    // repaints from that card on.
    int first = int(m_items.size());
    for (auto it = m_scaleFrom.cbegin(); it != m_scaleFrom.cend(); ++it)
        first = qMin(first, it.key());
    for (auto it = m_widenFrom.cbegin(); it != m_widenFrom.cend(); ++it)
        first = qMin(first, it.key());
    if (first <= 0 || first >= m_items.size()) {
        update();
        return;
    }
    const int left = qMax(0, int(std::floor(shownCardBox(first).left())) - kCardReach);
    update(QRect(left, 0, width() - left, height()));
}

QRectF PosterStrip::cardBox(int column) const
{
    const qreal widen = m_painter.look().widen;
    const bool shifted = m_widened && m_selected >= 0 && m_selected < column;
    const qreal x = column * m_cardWidth + (shifted ? widen : 0);
    const qreal w = m_cardWidth + (column == m_selected && m_widened ? widen : 0);
    return {x, 0, w, qreal(height())};
}

QRectF PosterStrip::shownCardBox(int column) const
{
    const qreal widen = m_painter.look().widen;
    qreal shift = 0;
    // Only the cards that are or were widened add to the offset of the cards after them.
    QList<int> wide = m_widenFrom.keys();
    if (m_selected >= 0 && !wide.contains(m_selected))
        wide.append(m_selected);
    for (int c : std::as_const(wide)) {
        if (c < column)
            shift += widen * widenAt(c);
    }
    return {column * m_cardWidth + shift, 0, m_cardWidth + widen * widenAt(column), qreal(height())};
}

int PosterStrip::columnAt(const QPoint &pos) const
{
    if (m_items.isEmpty() || m_cardWidth <= 0)
        return -1;
    const int guess = qBound(0, int(pos.x() / m_cardWidth), int(m_items.size()) - 1);
    for (int c = qMax(0, guess - 1); c <= qMin(int(m_items.size()) - 1, guess + 1); ++c) {
        if (shownCardBox(c).contains(pos))
            return c;
    }
    return -1;
}

PosterStrip::Card &PosterStrip::card(int column)
{
    auto it = m_cards.find(column);
    if (it == m_cards.end()) {
        Card made;
        made.item = PosterCardItem::from(m_items.at(column));
        it = m_cards.insert(column, std::move(made));
    }
    return *it;
}

const PosterCardItem *PosterStrip::item(int column) const
{
    const auto it = m_cards.constFind(column);
    return it == m_cards.constEnd() ? nullptr : &it->item;
}

const PosterCardCache *PosterStrip::cache(int column) const
{
    const auto it = m_cards.constFind(column);
    return it == m_cards.constEnd() ? nullptr : &it->cache;
}

bool PosterStrip::hasPicture(int column) const
{
    const auto it = m_cards.constFind(column);
    return it != m_cards.constEnd() && it->cache.hasImage();
}

PosterCardGeometry PosterStrip::geometry(int column) const
{
    if (column < 0 || column >= m_items.size())
        return {};
    const PosterCardItem shown = PosterCardItem::from(m_items.at(column));
    const bool selected = column == m_selected;
    return m_painter.geometry(cardBox(column), m_w, m_cardWidth, selected, selected && m_widened, shown);
}

void PosterStrip::requestPicture(int column, Card &c)
{
    // One picture per card, at the largest size it is shown at, so selecting it asks nothing new.
    const QSizeF size = m_painter.posterSize(m_w, m_cardWidth, true, true);
    const qreal ratio = devicePixelRatioF();
    m_images->request(column, c.item.poster, QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)),
                      c.cache);
}

void PosterStrip::releasePictures()
{
    for (Card &c : m_cards)
        c.cache.setImage(QImage());
    m_ahead.clear();
    m_images->clear();
}

int PosterStrip::heldPictures() const
{
    int n = 0;
    for (const Card &c : m_cards)
        n += c.cache.holdsPictures() ? 1 : 0;
    return n;
}

void PosterStrip::releaseOutside(int first, int last)
{
    // Cards well away from the shown part keep no picture: a long row costs what is visible.
    constexpr int kKeep = 2;
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        if ((it.key() < first - kKeep || it.key() > last + kKeep) && it->cache.holdsPictures()) {
            it->cache.setImage(QImage());
            m_images->forget(it.key());
        }
    }
}

void PosterStrip::paintEvent(QPaintEvent *event)
{
    if (m_items.isEmpty() || m_cardWidth <= 0)
        return;
    const QRect area = event->rect();
    const int n = int(m_items.size());
    // A card reaches at most one widening into its neighbour's place, and its shadow a little.
    const int first = qBound(0, int(std::floor((area.left() - m_painter.look().widen - 30) / m_cardWidth)), n - 1);
    const int last = qBound(0, int(std::floor((area.right() + 30) / m_cardWidth)), n - 1);
    QPainter p(this);
    auto draw = [&](int c) {
        Card &made = card(c);
        requestPicture(c, made);
        const bool selected = c == m_selected;
        m_painter.paint(p, shownCardBox(c), m_w, m_cardWidth, selected, selected && m_widened, scaleAt(c), made.item,
                        made.cache, endHeight());
    };
    for (int c = first; c <= last; ++c) {
        if (c != m_selected)
            draw(c);
    }
    // The selected card is raised: drawn last, above its neighbours' edges.
    if (m_selected >= first && m_selected <= last)
        draw(m_selected);
    if (m_cards.size() > (last - first + 1) + 8) {
        // By what is visible, not by this paint's part of it.
        const QRect shown = visibleRegion().boundingRect();
        releaseOutside(int(shown.left() / m_cardWidth), int(shown.right() / m_cardWidth));
    }
}

void PosterStrip::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? columnAt(event->position().toPoint()) : -1;
    RowStrip::mousePressEvent(event);
}

void PosterStrip::mouseReleaseEvent(QMouseEvent *event)
{
    const int column = columnAt(event->position().toPoint());
    const int pressed = std::exchange(m_pressed, -1);
    RowStrip::mouseReleaseEvent(event);
    // A drag of the list that ends elsewhere is no click.
    if (event->button() == Qt::LeftButton && column >= 0 && column == pressed && onClick)
        onClick(column);
}

void PosterStrip::mouseMoveEvent(QMouseEvent *event)
{
    RowStrip::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    const int column = columnAt(event->position().toPoint());
    if (column != m_hovered) {
        m_hovered = column;
        if (column >= 0 && onHover)
            onHover(column);
    }
}

void PosterStrip::leaveEvent(QEvent *event)
{
    RowStrip::leaveEvent(event);
    m_hovered = -1;
}
