/*
 * Draws the catalogue's poster cards and fetches their pictures. PosterCardPainter works out a
 * card's rectangles from its look and item, renders the rest and selected content once each into
 * images kept in a PosterCardCache, and at paint time stretches the kept image by the animation's
 * scale before drawing the border live. The shadow and fill behind the content are drawn once per
 * size and look into a shared static pixmap cache. PosterImageRequests asks the image loader for
 * sizes rounded up to a common step and drops late answers. PosterCardWidget ties these together:
 * setItem resets the cache, setSelected animates a 0 to 1 progress, and paintEvent hands
 * everything to the painter.
 */
#include "screens/catalogue/poster_card.h"

#include "model/movie_info.h"
#include "utils/assets.h"
#include "utils/theme.h"
#include "utils/widgets/image_loader.h"
#include "utils/widgets/recycled_image.h"
#include "utils/widgets/widget_fonts.h"
#include "utils/widgets/year_text_widget.h"

#include <QCache>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QColor kResolutionRed(0xF9, 0x00, 0x00);
const QColor kChipFill(0x26, 0x27, 0x30);
const QColor kStar(0xFE, 0xF1, 0x02);
// Sizes in the card's unscaled units: the height shared by the resolution badge and the rating
// chip, the adult icon's square side and the chip's width, from which layoutTexts also derives the
// rating's room.
constexpr qreal kBadgeHeight = 15;
constexpr qreal kAdultSize = 20;
constexpr qreal kChipWidth = 40;
// Room around a card's content picture for its shadow.
constexpr int kContentMargin = 24;
// Picture sizes asked for are rounded up to this step, as the image views do, so that cards and
// views of one size share the loader's decoded copies.
constexpr int kSizeStep = 64;

// Rounds up to the next multiple of kSizeStep, with at least one step: 100.2 gives ceil 101, then
// (101 + 63) / 64 = 2 steps, so 128; zero or a negative value becomes 1 and so 64.
int roundUp(qreal value)
{
    const int v = qMax(1, int(std::ceil(value)));
    return ((v + kSizeStep - 1) / kSizeStep) * kSizeStep;
}

// The radius is clamped to half the shorter side, so a 100 by 30 rectangle with radius 20 uses 15.
// With topOnly the outline climbs the left edge, arcs round both top corners and comes back down,
// so the closing line leaves the bottom corners square.
QPainterPath topRounded(const QRectF &r, qreal radius, bool topOnly)
{
    QPainterPath path;
    const qreal rr = qMin(radius, qMin(r.width(), r.height()) / 2);
    if (!topOnly) {
        path.addRoundedRect(r, rr, rr);
        return path;
    }
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + rr);
    path.arcTo(QRectF(r.left(), r.top(), 2 * rr, 2 * rr), 180, -90);
    path.lineTo(r.right() - rr, r.top());
    path.arcTo(QRectF(r.right() - 2 * rr, r.top(), 2 * rr, 2 * rr), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// The theme's display font at the given pixel size, rounded and kept at least 1 so a tiny scale
// never yields a zero size.
QFont titleFont(qreal size)
{
    QFont f = Themes::current().textTheme.displaySmall.font;
    f.setPixelSize(qMax(1, qRound(size)));
    return f;
}

QFont smallBody()
{
    return Themes::current().textTheme.bodySmall.font;
}

// Like titleFont but from the small body font, so the year line scales with the title.
QFont yearFont(qreal size)
{
    QFont f = smallBody();
    f.setPixelSize(qMax(1, qRound(size)));
    return f;
}

// Loaded once, on the first call, and kept for the program's life; an asset that fails to load
// gives a null image.
const QImage &adultIcon()
{
    static const QImage icon(Assets::path(QStringLiteral("icon/adult.png")));
    return icon;
}

// Plain text so a title is never read as markup; aggressive caching keeps the laid-out glyphs,
// which these texts are drawn from on every re-render.
QStaticText staticText(const QString &text)
{
    QStaticText t(text);
    t.setTextFormat(Qt::PlainText);
    t.setPerformanceHint(QStaticText::AggressiveCaching);
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Looks and items

namespace PosterCardLooks {

PosterCardLook movie()
{
    return PosterCardLook{};
}

// Series cards put the title directly under the poster, with only a 5 unit inset in place of the
// gap.
PosterCardLook series()
{
    PosterCardLook look;
    look.titleGap = 0;
    look.titleTopInset = 5;
    return look;
}

} // namespace PosterCardLooks

// Absent fields become empty strings; the adult mark is set only when isAdult is present and
// exactly 1.
PosterCardItem PosterCardItem::from(const MovieInfo &info)
{
    PosterCardItem item;
    item.poster = info.poster.value_or(QString());
    item.title = info.title.value_or(QString());
    item.year = info.year.value_or(QString());
    item.resolution = info.resolution.value_or(QString());
    item.rating = info.rating.value_or(QString());
    item.adult = info.isAdult && *info.isAdult == 1;
    return item;
}

// Both kept content pictures are dropped, so the next content() call renders the look again with
// the new poster.
void PosterCardCache::setImage(const QImage &image)
{
    m_image = image;
    m_content[0] = QImage();
    m_content[1] = QImage();
}

// ---------------------------------------------------------------------------------------------
// PosterCardPainter

PosterCardPainter::PosterCardPainter(PosterCardLook look)
    : m_look(std::move(look))
{
}

// Width is the card width, plus the look's widen when widened; height is w times the look's
// factor, so w 100 with a factor of 1.5 gives a poster 150 tall.
QSizeF PosterCardPainter::posterSize(qreal w, qreal cardWidth, bool selected, bool widened) const
{
    return {widened ? cardWidth + m_look.widen : cardWidth,
            w * (selected ? m_look.selectedPosterHeight : m_look.restPosterHeight)};
}

// Linear per axis between the rest and selected scales: with 1.0 at rest, 1.2 selected and
// progress 0.5 this gives 1.1.
QSizeF PosterCardPainter::scaleAt(qreal progress) const
{
    const QSizeF &a = m_look.restScale;
    const QSizeF &b = m_look.selectedScale;
    return {a.width() + (b.width() - a.width()) * progress, a.height() + (b.height() - a.height()) * progress};
}

// Every rectangle is clipped to the box. Title and year stack below the poster, as wide as the
// surface less the inset on both sides and never below zero. Badges left unset stay empty
// rectangles, which renderContent tests to skip them; the rating chip is always placed when the
// look has badges.
PosterCardGeometry PosterCardPainter::geometry(const QRectF &box, qreal w, qreal cardWidth, bool selected,
                                               bool widened, const PosterCardItem &item) const
{
    PosterCardGeometry g;
    g.box = box;
    const qreal contentH = w * (selected ? m_look.selectedContentHeight : m_look.restContentHeight);
    g.surface = QRectF(box.topLeft(), QSizeF(qMin(cardWidth, box.width()), qMin(contentH, box.height())));
    const QSizeF poster = posterSize(w, cardWidth, selected, widened);
    g.poster = QRectF(box.topLeft(), QSizeF(qMin(poster.width(), box.width()), qMin(poster.height(), box.height())));

    const qreal size = titleSize(w);
    const qreal inset = m_look.textInset;
    const qreal textW = qMax<qreal>(0, g.surface.width() - 2 * inset);
    const qreal titleTop = g.poster.bottom() + m_look.titleGap + m_look.titleTopInset;
    g.title = QRectF(box.left() + inset, titleTop, textW, QFontMetricsF(titleFont(size)).height());
    g.year = QRectF(box.left() + inset, g.title.bottom(), textW, QFontMetricsF(yearFont(size)).height());
    g.yearColor = selected ? m_look.selectedYear : YearTextWidget::defaultColor();

    if (m_look.badges) {
        if (!item.resolution.isEmpty()) {
            const qreal tw = QFontMetricsF(smallBody()).horizontalAdvance(item.resolution);
            g.resolutionBadge = QRectF(g.poster.left() + 5, g.poster.top() + 2, tw + 4, kBadgeHeight);
        }
        if (item.adult)
            g.adultBadge = QRectF(g.poster.right() - kAdultSize, g.poster.top(), kAdultSize, kAdultSize);
        g.ratingChip = QRectF(g.poster.right() - 2 - kChipWidth, g.poster.bottom() - kBadgeHeight, kChipWidth,
                              kBadgeHeight);
    }
    return g;
}

void PosterCardPainter::layoutTexts(PosterCardCache &cache, qreal size, qreal width, qreal small,
                                    const PosterCardItem &item) const
{
    // Texts are laid out again only when one of the three sizes changes; a new item comes with a
    // fresh cache from PosterCardWidget::setItem.
    if (qFuzzyCompare(cache.m_textSize, size) && qFuzzyCompare(cache.m_textWidth, width)
        && qFuzzyCompare(cache.m_smallSize, small))
        return;
    cache.m_textSize = size;
    cache.m_textWidth = width;
    cache.m_smallSize = small;
    const QFontMetricsF title(titleFont(size));
    cache.m_title = staticText(title.elidedText(item.title, Qt::ElideRight, width));
    const QFontMetricsF year(yearFont(size));
    cache.m_year = staticText(year.elidedText(item.year, Qt::ElideRight, width));
    QFont smallFont = smallBody();
    smallFont.setPixelSize(qMax(1, qRound(small)));
    const QFontMetricsF metrics(smallFont);
    // The chip holds the star, a blank and the rating; 2 of inner space on either side.
    const qreal ratingRoom = (kChipWidth - 4 - 10) * small / 10;
    cache.m_rating = staticText(metrics.elidedText(QStringLiteral(" ") + item.rating, Qt::ElideRight, ratingRoom));
    cache.m_resolution = staticText(item.resolution);
}

void PosterCardPainter::paintShadow(QPainter &p, const QRectF &surface, int elevation) const
{
    if (elevation <= 0 || surface.isEmpty())
        return;
    // A lifted surface: a few soft layers below and around it, deeper with the elevation.
    p.setPen(Qt::NoPen);
    // Three layers drawn outermost first. With elevation 4 the base alpha is min(70, 28) = 28,
    // divided as integers into 7, 9 and 14, and the layers grow by 1.44, 0.96 and 0.48, all
    // shifted down 1.2.
    for (int i = 3; i >= 1; --i) {
        const qreal grow = i * elevation * 0.12;
        p.setBrush(QColor(0, 0, 0, qMin(70, 12 + elevation * 4) / (i + 1)));
        p.drawRoundedRect(surface.translated(0, elevation * 0.3).adjusted(-grow, -grow * 0.5, grow, grow),
                          m_look.radius + grow, m_look.radius + grow);
    }
}

// The shadow and the surface of a card of this size and look, from the content picture's top left
// corner. Every card of a listing has the same, so it is drawn once and each card's content starts
// from it: the soft see-through layers of the shadow are blended line by line, where putting the
// drawn ones in place is a plain copy.
QPixmap PosterCardPainter::surface(qreal ratio, const QSizeF &scale, const QRectF &area, bool selected) const
{
    const int elevation = selected ? m_look.selectedElevation : m_look.restElevation;
    const QColor fill = selected ? m_look.selectedFill : m_look.restFill;
    // The key holds every input that changes the drawn pixels, so cards differing in any of them
    // never share a pixmap.
    const QString key = QStringLiteral("%1|%2,%3|%4,%5,%6,%7|%8|%9|%10")
                            .arg(ratio)
                            .arg(scale.width())
                            .arg(scale.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(elevation)
                            .arg(m_look.radius)
                            .arg(fill.rgba());
    // Static and so shared by every painter; the limit is about 4 MB, counted in kilobytes.
    static QCache<QString, QPixmap> surfaces(4 * 1024); // cost in kilobytes
    if (const QPixmap *made = surfaces.object(key))
        return *made;
    const QRectF scaled(area.x() * scale.width(), area.y() * scale.height(), area.width() * scale.width(),
                        area.height() * scale.height());
    // Room from the origin to the scaled surface's far edges, plus the shadow margin on both
    // sides.
    const QSize logical(qCeil(scaled.right()) + 2 * kContentMargin, qCeil(scaled.bottom()) + 2 * kContentMargin);
    auto *made = new QPixmap(QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)));
    made->setDevicePixelRatio(ratio);
    made->fill(Qt::transparent);
    QPainter r(made);
    r.setRenderHint(QPainter::Antialiasing);
    r.translate(kContentMargin, kContentMargin);
    r.scale(scale.width(), scale.height());
    paintShadow(r, area, elevation);
    if (fill.alpha() > 0) {
        r.setPen(Qt::NoPen);
        r.setBrush(fill);
        r.drawRoundedRect(area, m_look.radius, m_look.radius);
    }
    r.end();
    const QPixmap drawn = *made; // shared, and still there should the cache not keep it
    // Cost is width times height times 4 bytes in kilobytes, at least 1: a 200 by 300 pixmap costs
    // 234.
    surfaces.insert(key, made, int(qMax<qint64>(1, qint64(made->width()) * made->height() * 4 / 1024)));
    return drawn;
}

// The card without its frame, drawn once per look into a picture of its own at the look's scale:
// shapes and the poster under the scale, texts laid out at the scaled size (text drawn through a
// non-uniform scale would be filled glyph by glyph on every paint).
void PosterCardPainter::renderContent(PosterCardCache &cache, const PosterCardGeometry &g, qreal w, bool selected,
                                      const PosterCardItem &item, qreal ratio) const
{
    // The picture is always drawn at the look's end scale, never at an intermediate progress;
    // paint makes up the difference.
    const QSizeF s = scaleAt(selected ? 1 : 0);
    const QRectF content = g.surface.united(g.poster).united(g.year);
    const QSize logical(qCeil(content.width() * s.width()) + 2 * kContentMargin,
                        qCeil(content.bottom() * s.height()) + 2 * kContentMargin);
    // The look's previous picture goes back to the pool first, so a card drawn again (its poster
    // came) takes the buffer it lets go of.
    cache.m_content[selected ? 1 : 0] = QImage();
    QImage pm = RecycledImage::make(QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)), ratio);
    QPainter r(&pm);
    // Source mode copies the surface pixmap rather than blending it; later shapes go back to
    // normal blending.
    r.setCompositionMode(QPainter::CompositionMode_Source);
    r.drawPixmap(0, 0, surface(ratio, s, g.surface, selected));
    r.setCompositionMode(QPainter::CompositionMode_SourceOver);
    r.setRenderHint(QPainter::Antialiasing);
    r.setRenderHint(QPainter::TextAntialiasing);
    r.setRenderHint(QPainter::SmoothPixmapTransform);
    r.translate(kContentMargin, kContentMargin);

    r.save();
    r.scale(s.width(), s.height());
    // The poster area is filled first, so a card whose picture has not come, or never can, still
    // shows the look's fill.
    const QPainterPath shape = topRounded(g.poster, m_look.posterRadius, m_look.posterTopCornersOnly);
    r.fillPath(shape, m_look.posterFill);
    if (!cache.m_image.isNull()) {
        // Stretched to fill the area exactly.
        r.save();
        r.setClipPath(shape);
        r.drawImage(g.poster, cache.m_image);
        r.restore();
    }
    r.setPen(Qt::NoPen);
    // The chip is drawn even when the rating is empty.
    if (m_look.badges) {
        if (!g.resolutionBadge.isEmpty()) {
            r.setBrush(kResolutionRed);
            r.drawRoundedRect(g.resolutionBadge, 5, 5);
        }
        if (!g.adultBadge.isEmpty())
            r.drawImage(g.adultBadge, adultIcon());
        r.setBrush(kChipFill);
        r.drawRoundedRect(g.ratingChip, 5, 5);
    }
    r.restore();

    // Texts at the scaled size, placed where the scale puts their boxes.
    const qreal size = titleSize(w) * s.height();
    const qreal small = 10 * s.height();
    layoutTexts(cache, size, g.title.width() * s.width(), small, item);
    // Maps a point of the unscaled geometry to where the scale would have put it, as the painter
    // now has only the margin offset.
    const auto at = [&s](const QPointF &point) { return QPointF(point.x() * s.width(), point.y() * s.height()); };
    QFont smallFont = smallBody();
    smallFont.setPixelSize(qMax(1, qRound(small)));
    const qreal smallLine = QFontMetricsF(smallFont).height();
    if (m_look.badges) {
        r.setFont(smallFont);
        r.setPen(Qt::white);
        if (!g.resolutionBadge.isEmpty()) {
            const QPointF c = at(g.resolutionBadge.center());
            // The resolution text starts 2 units inside its badge and is centred on the badge's
            // vertical middle.
            r.drawStaticText(QPointF(at(g.resolutionBadge.topLeft()).x() + 2 * s.width(), c.y() - smallLine / 2),
                             cache.m_resolution);
        }
        const QPointF chip = at(g.ratingChip.topLeft());
        const qreal chipMid = at(g.ratingChip.center()).y();
        // The rating text starts 12 units into the chip, clear of the star drawn 2 units in.
        r.drawStaticText(QPointF(chip.x() + 12 * s.width(), chipMid - smallLine / 2), cache.m_rating);
        QFont starFont = WidgetFonts::icons(10 * s.height(), false);
        r.setFont(starFont);
        r.setPen(kStar);
        static const QStaticText star = staticText(WidgetFonts::glyph(0xF005)); // star, regular style
        r.drawStaticText(QPointF(chip.x() + 2 * s.width(), chipMid - QFontMetricsF(starFont).height() / 2), star);
    }
    r.setFont(titleFont(size));
    r.setPen(Qt::white);
    r.drawStaticText(at(g.title.topLeft()), cache.m_title);
    r.setFont(yearFont(size));
    r.setPen(g.yearColor);
    r.drawStaticText(at(g.year.topLeft()), cache.m_year);
    r.end();
    // Stored only once fully drawn, into the slot cleared earlier.
    cache.m_content[selected ? 1 : 0] = pm;
}

const QImage &PosterCardPainter::content(const QSizeF &box, qreal w, qreal cardWidth, bool selected, bool widened,
                                          const PosterCardItem &item, PosterCardCache &cache, qreal ratio) const
{
    // The content in the box's own coordinates, laid out for the box the look ends at: while the
    // box widens the picture is stretched to it instead of drawn again for every width it passes.
    const QSizeF end(boxWidth(cardWidth, widened ? 1 : 0), box.height());
    const PosterCardGeometry g = geometry(QRectF(QPointF(0, 0), end), w, cardWidth, selected, widened, item);
    // Sizes are rounded to quarter units so tiny differences reuse the picture: 150.05 and 150.1
    // both become 600. The image's cacheKey makes a new poster force a new render.
    const PosterCardCache::Key key{qRound(g.surface.width() * 4), qRound(g.surface.height() * 4),
                                   qRound(g.poster.width() * 4), qRound(g.poster.height() * 4),
                                   qRound(w * 4), selected, cache.m_image.cacheKey(), ratio};
    const int look = selected ? 1 : 0;
    if (cache.m_content[look].isNull() || !(cache.m_key[look] == key)) {
        renderContent(cache, g, w, selected, item, ratio);
        cache.m_key[look] = key;
        ++cache.m_renders;
    }
    return cache.m_content[look];
}

void PosterCardPainter::prepare(const QSizeF &box, qreal w, qreal cardWidth, bool selected, bool widened,
                                const PosterCardItem &item, PosterCardCache &cache, qreal ratio) const
{
    // Fills the cache ahead of painting; an empty box renders nothing.
    if (!box.isEmpty())
        content(box, w, cardWidth, selected, widened, item, cache, ratio);
}

void PosterCardPainter::paint(QPainter &p, const QRectF &box, qreal w, qreal cardWidth, bool selected,
                              bool widened, qreal progress, const PosterCardItem &item,
                              PosterCardCache &cache, qreal endHeight) const
{
    if (box.isEmpty())
        return;
    // The device's pixel ratio, or 1 when the painter has no device, so the picture matches the
    // screen's pixels.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // A row easing its height lays the card out once, for the height it ends at.
    const qreal endH = endHeight > 0 ? endHeight : box.height();
    const QImage &picture = content(QSizeF(box.width(), endH), w, cardWidth, selected, widened, item, cache, ratio);

    // The card is scaled about the box's centre; its content picture was drawn at the look's
    // own scale and is stretched by what the easing still lacks.
    const QSizeF now = scaleAt(progress);
    const QSizeF drawn = scaleAt(selected ? 1 : 0);
    // Scaling about the centre: a box 100 wide at scale 1.1 starts 50 times -0.1, that is 5 units,
    // left of the box.
    const QPointF origin(box.left() + box.width() / 2 * (1 - now.width()),
                         box.top() + box.height() / 2 * (1 - now.height()));
    // A widened look's picture was drawn for its final box; a box still widening squeezes it.
    const qreal endWidth = boxWidth(cardWidth, widened ? 1 : 0);
    // A box 100 wide still widening towards 120 squeezes the picture to 0.833 of its width.
    const qreal squeeze = box.width() < endWidth ? box.width() / endWidth : 1.0;
    // Likewise a picture laid out for a taller box than the one still growing towards it.
    const qreal squeezeY = box.height() < endH ? box.height() / endH : 1.0;
    p.save();
    p.translate(origin);
    // With no easing and no squeeze the picture is drawn unscaled, pixel for pixel.
    const bool easing = !qFuzzyCompare(now.width(), drawn.width()) || !qFuzzyCompare(now.height(), drawn.height())
                        || squeeze < 1.0 || squeezeY < 1.0;
    if (easing)
        p.scale(now.width() / drawn.width() * squeeze, now.height() / drawn.height() * squeezeY);
    // The picture's origin sits kContentMargin inside it, past the room left for the shadow.
    p.drawImage(QPointF(-kContentMargin, -kContentMargin), picture);
    p.restore();

    // The border is stroked live at the current scale, about the box's centre and inset by half
    // the pen width so it stays inside the box; a width of 0 gives a cosmetic hairline.
    const QColor border = selected ? m_look.selectedBorder : m_look.restBorder;
    if (border.alpha() > 0) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = box.center();
        p.translate(c);
        p.scale(now.width(), now.height());
        p.translate(-c);
        const qreal bw = selected ? m_look.selectedBorderWidth : m_look.restBorderWidth;
        QPen pen(border, bw);
        pen.setCosmetic(bw == 0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const qreal half = bw / 2;
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), m_look.radius, m_look.radius);
        p.restore();
    }
}

// ---------------------------------------------------------------------------------------------
// PosterImageRequests

PosterImageRequests::PosterImageRequests(QObject *parent, ImageLoader *loader)
    : QObject(parent)
    , m_loader(loader)
{
}

ImageLoader *PosterImageRequests::loader() const
{
    // Falls back to the shared loader when none was given.
    return m_loader ? m_loader.data() : ImageLoader::instance();
}

void PosterImageRequests::request(int index, const QString &url, const QSize &size, PosterCardCache &cache)
{
    if (url.isEmpty() || size.isEmpty())
        return;
    // A 150 by 225 request becomes 192 by 256, so cards of nearby sizes ask for the same copy.
    const QSize wanted(roundUp(size.width()), roundUp(size.height()));
    const auto asked = m_asked.constFind(index);
    // A picture at least as big as needed is kept; only growing asks again.
    if (asked != m_asked.constEnd() && asked->width() >= wanted.width() && asked->height() >= wanted.height())
        return;
    // Recorded before the URL check, so an unsupported address is not checked again until a bigger
    // size is wanted.
    m_asked.insert(index, wanted);
    const QUrl address(url);
    if (!ImageLoader::isSupportedUrl(address))
        return; // the fill stays
    ImageLoader *images = loader();
    if (!images)
        return;
    // A picture already decoded is set straight into the cache; onReady is not called on this
    // path.
    const QImage ready = images->cached(address, wanted);
    if (!ready.isNull()) {
        cache.setImage(ready);
        return;
    }
    const quint64 generation = m_generation;
    images->load(address, wanted, this, [this, index, generation, wanted](const QImage &image, const QString &) {
        // An answer is dropped once clear() has run since the call, or when a later, bigger
        // request for the same index has replaced this one.
        if (generation != m_generation || m_asked.value(index) != wanted)
            return;
        if (onReady)
            onReady(index, image);
    });
}

void PosterImageRequests::forget(int index)
{
    // The next request for this index asks again whatever its size.
    m_asked.remove(index);
}

void PosterImageRequests::clear()
{
    m_asked.clear();
    // The new generation makes answers to loads still under way ignored.
    ++m_generation;
}

bool PosterImageRequests::isPending(int index) const
{
    // True for any index asked since its last forget or clear, whether or not its picture has
    // arrived.
    return m_asked.contains(index);
}

// ---------------------------------------------------------------------------------------------
// PosterCardWidget

PosterCardWidget::PosterCardWidget(const PosterCardLook &look, QWidget *parent)
    : QWidget(parent)
    , m_painter(look)
{
    // Cards never take keyboard focus; their selection is set from outside through setSelected.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_images = new PosterImageRequests(this);
    m_images->onReady = [this](int, const QImage &image) {
        // A failed load gives a null image, which is ignored so the poster fill stays.
        if (image.isNull())
            return;
        m_cache.setImage(image);
        update();
    };
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
}

void PosterCardWidget::setItem(const PosterCardItem &item)
{
    m_item = item;
    // A fresh cache drops the old item's texts and pictures, and clear() makes loads still under
    // way for the old poster ignored.
    m_cache = PosterCardCache();
    m_images->clear();
    requestPicture();
    update();
}

void PosterCardWidget::setSizes(qreal w, qreal cardWidth, int height)
{
    m_w = w;
    m_cardWidth = cardWidth;
    // The fixed width follows the current widened state, the height is taken as given.
    setFixedSize(qCeil(m_painter.boxWidth(cardWidth, m_widened ? 1 : 0)), height);
    requestPicture();
    update();
}

void PosterCardWidget::setSelected(bool selected, bool widened)
{
    // Repeating the current state does nothing, so an animation under way is not restarted.
    if (selected == m_selected && widened == m_widened)
        return;
    m_selected = selected;
    m_widened = widened;
    setFixedWidth(qCeil(m_painter.boxWidth(m_cardWidth, m_widened ? 1 : 0)));
    const qreal target = selected ? 1.0 : 0.0;
    m_animation->stop();
    if (!isVisible() || m_painter.look().animationMs <= 0) {
        m_progress = target;
    } else {
        // Starting from the current progress lets a reversal midway ease back from where it
        // stands; a hidden card or a zero duration jumps straight to the target.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(target);
        m_animation->setDuration(m_painter.look().animationMs);
        m_animation->start();
    }
    requestPicture();
    update();
}

void PosterCardWidget::requestPicture()
{
    if (!isVisible())
        return;
    // The largest poster, selected and widened, is asked for, so one picture serves both looks and
    // a selection change asks for nothing new; hidden cards wait for showEvent.
    const QSizeF s = m_painter.posterSize(m_w, m_cardWidth, true, true);
    m_images->request(0, m_item.poster, s.toSize(), m_cache);
}

void PosterCardWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    requestPicture();
}

void PosterCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.paint(p, QRectF(rect()), m_w, m_cardWidth, m_selected, m_widened, m_progress, m_item, m_cache);
}

void PosterCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the card.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void PosterCardWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Hovering reports to the owner, which decides what it selects.
    if (onHover)
        onHover();
}
