// How the home page's tiles draw themselves: their frame, texts and badges.
#include "screens/home/home_widgets.h"

#include "screens/home/home_tile_geometry.h"
#include "utils/assets.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/shimmer.h"
#include "utils/widgets/widget_fonts.h"

#include <QCache>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStaticText>
#include <QVariantAnimation>
#include <QtMath>

namespace {

const QColor kAccent(0xFE, 0xF1, 0x02);
// Every tile stands on the page's background.
const QColor kPageBackground(0x26, 0x27, 0x30);

// A see-through colour as it shows on the page's background, made opaque: the same pixels, but
// Qt fills with an opaque colour in place, where a see-through one is blended line by line on a
// pool of threads that the painting thread waits for (as long as the fill itself, for a card).
QColor onPage(const QColor &colour)
{
    const qreal a = colour.alphaF();
    auto mix = [a](int over, int under) { return qRound(over * a + under * (1 - a)); };
    return QColor(mix(colour.red(), kPageBackground.red()), mix(colour.green(), kPageBackground.green()),
                  mix(colour.blue(), kPageBackground.blue()));
}

QFont boldFont(const QFont &base, qreal pixelSize)
{
    QFont f = base;
    f.setPixelSize(qMax(8, qRound(pixelSize)));
    f.setBold(true);
    return f;
}

const QImage &adultIcon()
{
    static const QImage icon = QImage(Assets::path(QStringLiteral("icon/adult.png")));
    return icon;
}

} // namespace

using HomeTileGeometry::kCaptionHeight;
using HomeTileGeometry::scaled;

void HomeTile::paintPlaceholder(QPainter &p)
{
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0x1F, 0x20, 0x22));
    g.setColorAt(1, QColor(0x42, 0x42, 0x42));
    p.setPen(QPen(QColor(255, 255, 255, 178), 1));
    p.setBrush(g);
    p.drawRoundedRect(box, 8, 8);

    // The skeleton's sweep: one band across the whole loading area, so every placeholder of it
    // shimmers in step.
    const QLinearGradient sweep = Shimmer::sweepFor(this);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    p.setOpacity(0.75);
    p.fillPath(shape, sweep);
    p.setOpacity(1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 153));
    const qreal d = qMin<qreal>(50, qMin(width(), height()) / 2.0);
    p.drawEllipse(box.center(), d / 2, d / 2);
}

void HomeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    if (m_kind == Kind::Placeholder) {
        paintPlaceholder(p);
        return;
    }
    // Tiles repaint on every frame in which their strip scrolls or a section above them grows.
    // Their frame depends only on their kind, size and look, so tiles at rest share one drawing
    // of it (a pixmap per tile cost half a megabyte each at 1080p, for hundreds of tiles); only
    // their texts, shaped once, are drawn per tile. Opaque on the page's own background: copying
    // an opaque picture is far cheaper than blending one, and the page behind the tile need not
    // be painted first.
    const bool changing = m_animation && m_animation->state() == QAbstractAnimation::Running;
    if (changing) {
        p.fillRect(rect(), kPageBackground);
        paintTile(p, TilePart::Frame);
        paintTile(p, TilePart::Texts);
        return;
    }
    static QCache<QString, QPixmap> frames(16 * 1024); // cost in kilobytes
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6|%7")
                            .arg(int(m_kind))
                            .arg(width())
                            .arg(height())
                            .arg(m_selected)
                            .arg(m_progress)
                            .arg(ratio)
                            .arg(font().key());
    QPixmap *frame = frames.object(key);
    if (!frame) {
        const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
        frame = new QPixmap(pixels);
        frame->setDevicePixelRatio(ratio);
        frame->fill(kPageBackground);
        QPainter d(frame);
        d.setRenderHint(QPainter::Antialiasing);
        d.setRenderHint(QPainter::TextAntialiasing);
        d.setRenderHint(QPainter::SmoothPixmapTransform);
        paintTile(d, TilePart::Frame);
        d.end();
        frames.insert(key, frame, int(qMax<qint64>(1, qint64(pixels.width()) * pixels.height() * 4 / 1024)));
    }
    // Beneath a poster that has come, only the frame's edges and the poster's rounded corners
    // show: the rest of the frame would be drawn only to be covered at once.
    QRect under;
    if (m_picture && m_picture->isVisible() && m_picture->state() == ImageView::State::Ready
        && (m_kind == Kind::Card || m_kind == Kind::Banner))
        under = m_picture->geometry();
    if (under.width() <= 20 || under.height() <= 20) {
        p.drawPixmap(0, 0, *frame);
    } else {
        const int r = m_kind == Kind::Banner ? 10 : 8;
        QRegion covered(under.adjusted(r, 0, -r, 0));
        covered += under.adjusted(0, r, 0, -r);
        const QRegion shown = QRegion(rect()) - covered;
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect &part : shown)
            p.drawPixmap(part, *frame, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    paintTile(p, TilePart::Texts);
}

void HomeTile::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        redraw();
}

void HomeTile::redraw()
{
    update();
}

void HomeTile::drawLine(QPainter &p, TextLine &line, const QString &text, const QFont &font, const QRectF &box,
                        Qt::Alignment align)
{
    // Elided and shaped once per text, font and width: a tile redraws on every frame of its
    // change of look, and shaping the same title each time was most of that work.
    const int width = int(box.width());
    if (line.width != width || line.font != font || line.source != text) {
        line.width = width;
        line.font = font;
        line.source = text;
        line.laid = QStaticText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        line.laid.setTextFormat(Qt::PlainText);
        line.laid.prepare(QTransform(), font);
    }
    const QSizeF size = line.laid.size();
    qreal x = box.left();
    if (align & Qt::AlignHCenter)
        x += (box.width() - size.width()) / 2;
    const qreal y = box.top() + (box.height() - size.height()) / 2;
    p.setFont(font);
    p.drawStaticText(QPointF(x, y), line.laid);
}

void HomeTile::paintTile(QPainter &p, TilePart part)
{
    const bool frame = part == TilePart::Frame;

    const Look l = currentLook();
    const QRectF pic = l.picture.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal t = m_progress;
    QFont small = font();
    small.setPixelSize(10);

    if (m_kind == Kind::Banner) {
        if (frame && t > 0) {
            QColor accent = kAccent;
            accent.setAlphaF(t);
            p.setPen(QPen(accent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(pic.adjusted(-0.5, 0.5, 0.5, -0.5), 10, 10);
        }
        return;
    }

    if (m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore) {
        if (!frame)
            return;
        // A soft yellow glow under the live See More card.
        if (m_kind == Kind::LiveSeeMore) {
            p.setPen(Qt::NoPen);
            for (int i = 3; i >= 1; --i) {
                p.setBrush(QColor(0xFE, 0xF1, 0x02, 18));
                p.drawRoundedRect(pic.adjusted(-i, -i + 2, i, i + 2), 8 + i, 8 + i);
            }
        }
        QLinearGradient g(pic.topLeft(), pic.bottomRight());
        g.setColorAt(0, QColor(0x37, 0x47, 0x4F));
        g.setColorAt(1, QColor(0, 0, 0, 222));
        p.setPen(QPen(m_selected ? kAccent : QColor(255, 255, 255, 178), m_selected ? 2 : 1));
        p.setBrush(g);
        p.drawRoundedRect(pic, 8, 8);
        p.setPen(Qt::white);
        p.setFont(boldFont(font(), 16));
        p.drawText(pic, Qt::AlignCenter, QStringLiteral("See More"));
        return;
    }

    if (m_kind == Kind::Live) {
        if (frame) {
            p.setPen(QPen(m_selected ? kAccent : onPage(QColor(255, 255, 255, 178)), m_selected ? 2 : 1));
            p.setBrush(onPage(QColor(255, 255, 255, 40)));
            p.drawRoundedRect(pic, 8, 8);
            return;
        }
        QFont f = font();
        f.setPixelSize(qRound(14 + 2 * t));
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 153));
        const QRectF caption(pic.left(), pic.bottom() + 1, pic.width(), kCaptionHeight);
        drawLine(p, m_captionLine, m_title, f, caption, Qt::AlignCenter);
        return;
    }

    // Title card: frame, poster badges, title and year. The plain card is narrowed to 95 % about
    // its centre.
    const qreal sx = 1.0 - 0.05 * (1.0 - t);
    const QRectF card = scaled(QRectF(rect()), sx, 1.0).adjusted(1, 1, -1, -1);
    if (frame) {
        p.setPen(QPen(m_selected ? kAccent : QColor(0x37, 0x39, 0x3F), m_selected ? 2 : 1));
        p.setBrush(onPage(QColor(0, 0, 0, 26)));
        p.drawRoundedRect(card, 10, 10);
        return;
    }
    const QRectF poster(card.left(), pic.top() + 1, card.width(), pic.height() - 1);
    const qreal textSize = qMax<qreal>(11, 0.011 * m_w);
    QFont title = font();
    title.setPixelSize(qRound(textSize));
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 166));
    const int lineH = QFontMetrics(title).height();
    const QRectF titleRect(card.left() + 7, poster.bottom() + 5, card.width() - 14, lineH);
    drawLine(p, m_titleLine, m_title, title, titleRect, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(m_selected ? kAccent : QColor(0xD8, 0xD8, 0xD8, 204));
    drawLine(p, m_yearLine, m_year, title, titleRect.translated(0, lineH + 2), Qt::AlignLeft | Qt::AlignVCenter);
}

void HomeTile::paintBadge(QPainter &p, const QRectF &box, const QFont &font)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0, 0));
    p.drawRoundedRect(box, 5, 5);
    p.setPen(Qt::white);
    drawLine(p, m_badgeLine, m_badge, font, box, Qt::AlignCenter);
}

void HomeTile::paintBadges(QPainter &p)
{
    const Look l = currentLook();
    const QRectF pic = l.picture.adjusted(0.5, 0.5, -0.5, -0.5);
    QFont small = font();
    small.setPixelSize(10);
    if (m_kind == Kind::Live) {
        if (!m_badge.isEmpty()) {
            const int tw = QFontMetrics(small).horizontalAdvance(m_badge) + 10;
            paintBadge(p, QRectF(pic.right() - tw - 4, pic.top() + 4, tw, 15), small);
        }
        return;
    }
    const qreal sx = 1.0 - 0.05 * (1.0 - m_progress);
    const QRectF card = scaled(QRectF(rect()), sx, 1.0).adjusted(1, 1, -1, -1);
    const QRectF poster(card.left(), pic.top() + 1, card.width(), pic.height() - 1);
    if (!m_badge.isEmpty()) {
        const int tw = QFontMetrics(small).horizontalAdvance(m_badge) + 10;
        paintBadge(p, QRectF(poster.left() + 6, poster.top() + 6, tw, 15), small);
    }
    if (m_adult && !adultIcon().isNull())
        p.drawImage(QRectF(poster.right() - 26, poster.top() + 6, 20, 20), adultIcon());
    if (!m_rating.isEmpty()) {
        const QRectF r(poster.right() - 46, poster.bottom() - 21, 40, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x26, 0x27, 0x30));
        p.drawRoundedRect(r, 5, 5);
        // The star of the icon font's regular set, then a blank and the rating.
        const QFont star = WidgetFonts::icons(10, false);
        p.setFont(star);
        p.setPen(kAccent);
        static const qreal starW = QFontMetricsF(star).horizontalAdvance(WidgetFonts::glyph(0xF005));
        drawLine(p, m_starLine, WidgetFonts::glyph(0xF005), star, r.adjusted(4, 0, 0, 0),
                 Qt::AlignVCenter | Qt::AlignLeft);
        p.setPen(Qt::white);
        drawLine(p, m_ratingLine, m_rating, small, r.adjusted(4 + starW + 3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft);
    }
}
