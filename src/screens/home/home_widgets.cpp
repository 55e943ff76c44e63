#include "screens/home/home_widgets.h"

#include "screens/home/home_tile_geometry.h"
#include "screens/home/layout_settler.h"
#include "utils/log.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/shimmer.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>
#include <QtMath>

// ---------------------------------------------------------------------------------------------
// HomeTile (its drawing is in home_tile_paint.cpp)

using HomeTileGeometry::kCaptionHeight;
using HomeTileGeometry::scaled;

namespace {

const QColor kBlueGrey(0x26, 0x32, 0x38);

QRectF lerp(const QRectF &a, const QRectF &b, qreal t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
            a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

// Paints the tile's badges above its picture, which is a child widget of its own.
class BadgeLayer : public QWidget
{
public:
    BadgeLayer(QWidget *parent, std::function<void(QPainter &)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(p);
    }

private:
    std::function<void(QPainter &)> m_paint;
};

constexpr int kLiveGap = 8;

} // namespace

HomeTile::HomeTile(Kind kind, const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_key(key)
{
    setAttribute(Qt::WA_Hover);
    if (kind == Kind::Placeholder) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture = new ImageView(this);
    m_picture->setPlaceholderColor(kind == Kind::Banner ? QColor(0x1F, 0x20, 0x22) : kBlueGrey);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    const bool seeMore = kind == Kind::LiveSeeMore || kind == Kind::CardSeeMore;
    m_picture->setPlaceholderIconVisible(!seeMore);
    m_picture->setRadius(kind == Kind::Banner ? 10 : 8);
    if (kind == Kind::Live)
        m_picture->setFit(ImageView::Fit::Contain);
    if (kind == Kind::Card || kind == Kind::Live)
        m_badges = new BadgeLayer(this, [this](QPainter &p) { paintBadges(p); });
    if (kind == Kind::Card || seeMore) {
        connect(m_picture, &ImageView::failed, this, [](const QString &error) {
            qCInfo(lcTavlion).noquote() << "Error during image loading: " + error;
        });
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Resized with the rest of the frame's changes, after the page's own scroll.
        LayoutSettler::defer(m_animation, 0, [this, progress = v.toReal()] {
            m_progress = progress;
            applyLook();
            // Its neighbours make way in the same pass.
            LayoutSettler::settleAbove(this);
        });
    });
}

int HomeTile::animationMs() const
{
    return m_kind == Kind::Banner ? 300 : 200;
}

QSizeF HomeTile::lookSize() const
{
    if (m_kind == Kind::Placeholder)
        return QSizeF(size());
    // Between the whole-pixel sizes of its two looks, so that at either end it is the size the
    // widget has, and two tiles trading looks add up to the same width all the way.
    const QSizeF plain(look(false).size.toSize());
    const QSizeF chosen(look(true).size.toSize());
    return plain + (chosen - plain) * m_progress;
}

bool HomeTile::isChanging() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void HomeTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    if (!m_animation)
        return;
    m_animation->stop();
    LayoutSettler::cancel(m_animation, 0);
    if (!isVisible()) {
        m_progress = target;
        applyLook();
        return;
    }
    {
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(target);
        m_animation->setDuration(qMax(1, qRound(animationMs() * qAbs(target - m_progress))));
    }
    m_animation->start();
    redraw();
    // The selection shows in the frame of the key that made it, even when the strip is still
    // easing towards an earlier tile.
    if (selected) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *section = qobject_cast<HomeSection *>(w)) {
                section->keepInSight(this);
                break;
            }
        }
    }
}

void HomeTile::setPicture(const QString &url)
{
    if (!m_picture)
        return;
    m_picture->setUrl(url);
    // A See More tile without a picture shows its own gradient and label.
    if (m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore)
        m_picture->setVisible(!url.isEmpty());
}

void HomeTile::setTexts(const QString &title, const QString &year, const QString &badge,
                        const QString &rating, bool adult)
{
    m_title = title;
    m_year = year;
    m_badge = badge;
    m_rating = rating;
    m_adult = adult;
    redraw();
    if (m_badges)
        m_badges->update();
}

HomeTile::Look HomeTile::look(bool selected) const
{
    const qreal W = m_w;
    switch (m_kind) {
    case Kind::Banner:
        // The selected banner's picture is inset a pixel left and right.
        return selected ? Look{{0.45 * W, 150}, {1, 0, 0.45 * W - 2, 150}}
                        : Look{{0.3 * W, 100}, {0, 0, 0.3 * W, 100}};
    case Kind::Live: {
        // The plain tile is scaled down about its centre and sits a little lower.
        const QSizeF pic = selected ? QSizeF(W / 4.3, W / 7 * 0.9) : QSizeF(W / 5.7, W / 8 * 0.8);
        const qreal top = selected ? 0 : kLiveGap;
        const qreal scale = selected ? 1.01 : 0.92;
        const QSizeF size(pic.width(), top + pic.height() + kCaptionHeight);
        QRectF picture = scaled(QRectF(QPointF(0, top), pic), scale, scale);
        if (selected) // the enlarged picture stays inside the tile
            picture.moveTopLeft({0, 0});
        return {size, picture};
    }
    case Kind::LiveSeeMore: {
        const QSizeF pic = selected ? QSizeF(W / 4.3, W / 7 * 0.9) : QSizeF(W / 5.7, W / 8 * 0.8 * 0.8);
        const qreal top = selected ? 0 : 10;
        const qreal right = selected ? 20 : 60;
        return {{pic.width() + right, top + pic.height() + kCaptionHeight}, {QPointF(0, top), pic}};
    }
    case Kind::Card: {
        const qreal cardW = selected ? W / 5.7 : W / 7.2;
        const qreal cardH = selected ? W / 5.8 * 1.7 : W / 7.2 * 1.7;
        const qreal posterH = selected ? W / 5.8 * 1.3 : W / 7.2 * 1.3;
        return {{cardW, cardH}, {0, 0, cardW, posterH}};
    }
    case Kind::CardSeeMore: {
        const QSizeF pic = selected ? QSizeF(W / 5.9, W / 5.8 * 1.7) : QSizeF(W / 7.2, W / 7.2 * 1.7);
        const qreal scale = selected ? 1.0 : 0.89;
        return {pic, scaled(QRectF(QPointF(0, 0), pic), scale, scale)};
    }
    case Kind::Placeholder:
        break;
    }
    return {size(), rect()};
}

HomeTile::Look HomeTile::currentLook() const
{
    const Look plain = look(false);
    const Look chosen = look(true);
    const qreal t = m_progress;
    const QRectF outer = lerp(QRectF(QPointF(), plain.size), QRectF(QPointF(), chosen.size), t);
    return {outer.size(), lerp(plain.picture, chosen.picture, t)};
}

void HomeTile::layoutFor(int w)
{
    m_w = qMax(1, w);
    if (m_kind == Kind::Placeholder)
        return; // sized by the page
    applyLook();
}

QRectF HomeTile::pictureRect(const Look &l, qreal progress) const
{
    QRectF p = l.picture;
    // Framed tiles keep their picture inside the frame.
    if (m_kind == Kind::Live || m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore)
        p.adjust(2, 2, -2, -2);
    else if (m_kind == Kind::Card) // the card's frame and its horizontal scale
        p = scaled(p, 1.0 - 0.05 * (1.0 - progress), 1.0).adjusted(1, 1, -1, 0);
    return p;
}

void HomeTile::applyLook()
{
    const Look l = currentLook();
    setFixedSize(l.size.toSize());
    if (m_picture) {
        m_picture->setGeometry(pictureRect(l, m_progress).toRect());
        // The picture is asked for at the size it comes to rest at; between the two looks that
        // copy is drawn scaled, instead of a new one decoded for every frame of the change.
        const qreal rest = m_selected ? 1.0 : 0.0;
        const QSize shown = pictureRect(look(m_selected), rest).toRect().size();
        const qreal ratio = devicePixelRatioF();
        m_picture->setPictureSize(QSize(qCeil(shown.width() * ratio), qCeil(shown.height() * ratio)));
    }
    if (m_badges) {
        m_badges->setGeometry(rect());
        m_badges->raise();
        m_badges->update();
    }
    redraw();
}

void HomeTile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_kind == Kind::Placeholder)
        ShimmerClock::instance()->subscribe(this);
}

void HomeTile::hideEvent(QHideEvent *event)
{
    if (m_kind == Kind::Placeholder)
        ShimmerClock::instance()->unsubscribe(this);
    QWidget::hideEvent(event);
}

void HomeTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (onClick)
        onClick();
}

void HomeTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (onHover)
        onHover();
}
