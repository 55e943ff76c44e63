/*
 * Paints the two fixed-size tile kinds of the older dashboard on top of ScaledTile. Both take
 * their scales, tint, frame and elevations from fixedLook, and their card rectangle from cardFor,
 * which depends only on the window width. setEntry copies the entry's optional fields into strings
 * and repaints, layoutFor sets the tile's box and card, layoutContent places the image views, and
 * paintOver draws the texts and badges over them. The match tile derives every rectangle in
 * parts(), which both layoutContent and paintOver call, so logos and texts stay aligned; parts()
 * reads m_w, which layoutFor stores.
 */
#include "screens/live_tv/live_tv_dashboard_tiles.h"

#include "model/live_tv_model.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/widget_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The match card's own face colour, painted by paintCard under the look's fill.
const QColor kMatchFace(0x1F, 0x20, 0x22);
const QColor kLeague(0xEF, 0xEF, 0xEF);
const QColor kVsBlue(0x21, 0x96, 0xF3); // Material blue 500
// Point size of the badge text; badgeWidth measures in it, so badgesRect and paintOver agree on
// where each badge ends.
constexpr qreal kBadgeFont = 10;
// ScaledTile::paintBadge's height.
constexpr qreal kBadgeHeight = 15;

// One look for both tile kinds: the same scales, selected tint, frame and elevations, with
// `channel` only changing the rest fill and the rest frame.
ScaledTile::Look fixedLook(bool channel)
{
    ScaledTile::Look look;
    look.selectedScale = {1.0, 0.98};
    look.restScale = {0.88, 0.9};
    // The selected fill is the accent at 5 % opacity, so the card's own face still shows through
    // it.
    QColor tint = AppColors::accent;
    tint.setAlphaF(0.05f);
    look.selectedFill = tint;
    // A match draws its own darker face under the tint.
    look.restFill = channel ? AppColors::background : QColor(Qt::transparent);
    look.selectedFrame = true;
    // Channels keep a faint edge at rest (their logos are often dark on dark); matches none.
    look.restFrame = channel ? QColor(255, 255, 255, 60) : QColor(Qt::transparent);
    look.selectedElevation = 10;
    look.restElevation = 1;
    return look;
}

// The card's size comes from the window width alone, never from the selection. For w = 1280: 1280
// / 5.7 = 224.6 rounds to 225 wide, and 1280 / 8 x 0.8 = 128 high.
QRectF cardFor(int w)
{
    return QRectF(0, 0, qRound(w / 5.7), qRound(w / 8.0 * 0.8));
}

void drawLine(QPainter &p, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignCenter)
{
    // Text wider than the box is cut with an ellipsis on the right; vertical centring is always
    // added to the given horizontal alignment.
    p.drawText(box, align | Qt::AlignVCenter, QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width()));
}

void drawCaption(QPainter &p, const QRectF &card, const QString &title, bool selected)
{
    // The caption sits 2 pixels under the card, as wide as the card and one line of its font high,
    // so the line height grows with the 16-point selected font.
    const QFont f = WidgetFonts::poppins(selected ? 16 : 14);
    p.setFont(f);
    p.setPen(Qt::white);
    drawLine(p, QRectF(card.left(), card.bottom() + 2, card.width(), QFontMetricsF(f).height()), title);
}

qreal badgeWidth(const QString &text)
{
    // The text's advance in the badge font plus 10 pixels of padding.
    return QFontMetricsF(WidgetFonts::poppins(kBadgeFont)).horizontalAdvance(text) + 10;
}

void reportImageErrors(ImageView *view)
{
    // The view is the connection's context, so the logging lambda is dropped together with the
    // view.
    QObject::connect(view, &ImageView::failed, view, [](const QString &error) {
        qCInfo(lcTavlion).noquote() << QStringLiteral("Error during image loading: ") + error;
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FixedChannelTile

FixedChannelTile::FixedChannelTile(const QString &key, QWidget *parent)
    : ScaledTile(key, fixedLook(true), parent)
{
    // The logo is stretched over the card; a transparent placeholder without an icon leaves the
    // card's rest fill visible until the image arrives.
    m_logo = addPicture(ImageView::Fit::Fill, 8);
    m_logo->setPlaceholderColor(Qt::transparent);
    m_logo->setPlaceholderIconVisible(false);
    reportImageErrors(m_logo);
}

void FixedChannelTile::setEntry(const LiveTvModel &entry)
{
    // Absent optional fields become empty strings.
    m_logo->setUrl(entry.logo.value_or(QString()));
    m_title = entry.title.value_or(QString());
    m_banner = entry.bannerText.value_or(QString());
    m_freeable = entry.freeableText.value_or(QString());
    // The texts are drawn in paintOver rather than held by child widgets, so a repaint is needed
    // to show them.
    update();
}

QString FixedChannelTile::logo() const
{
    return m_logo->url();
}

void FixedChannelTile::layoutFor(int w, int height)
{
    // Horizontally only the card counts; vertically the box takes the strip's height, leaving the
    // caption its room below the card.
    const QRectF card = cardFor(w);
    setBox(QSize(qRound(card.width()), height), card);
}

void FixedChannelTile::layoutContent()
{
    // Inset by the selected edge, so the accent frame stays visible around the logo.
    placePicture(m_logo, cardRect().adjusted(3, 3, -3, -3));
}

void FixedChannelTile::paintOver(QPainter &p)
{
    const QRectF card = cardRect();
    paintBadge(p, m_banner, card.topLeft() + QPointF(4, 4), false);
    paintBadge(p, m_freeable, card.topRight() + QPointF(-4, 4), true);
    drawCaption(p, card, m_title, isSelected());
}

// ---------------------------------------------------------------------------------------------
// FixedMatchTile

FixedMatchTile::FixedMatchTile(const QString &key, QWidget *parent)
    : ScaledTile(key, fixedLook(false), parent)
{
    // Contain keeps each team logo's proportions inside the square that parts() gives it.
    m_homeLogo = addPicture(ImageView::Fit::Contain, 0);
    m_awayLogo = addPicture(ImageView::Fit::Contain, 0);
    for (ImageView *logo : {m_homeLogo, m_awayLogo}) {
        logo->setPlaceholderColor(Qt::transparent);
        logo->setPlaceholderIconVisible(false);
        reportImageErrors(logo);
    }
}

void FixedMatchTile::setEntry(const LiveTvModel &entry)
{
    m_title = entry.title.value_or(QString());
    m_league = entry.leagueTitle.value_or(QString());
    m_homeTitle = entry.homeTitle.value_or(QString());
    m_awayTitle = entry.awayTitle.value_or(QString());
    m_date = entry.matchDate.value_or(QString());
    m_banner = entry.bannerText.value_or(QString());
    m_freeable = entry.freeableText.value_or(QString());
    m_homeLogo->setUrl(entry.homeLogo.value_or(QString()));
    m_awayLogo->setUrl(entry.awayLogo.value_or(QString()));
    update();
}

void FixedMatchTile::layoutFor(int w, int height)
{
    // Stored for parts(), smallSize() and logoHeight(); held at 1 or more so that parts() never
    // divides by a zero width.
    m_w = qMax(1, w);
    const QRectF card = cardFor(m_w);
    setBox(QSize(qRound(card.width()), height), card);
}

// At w = 1280 the small text is 12.8; for any w below 800 it stays at 8.
qreal FixedMatchTile::smallSize() const
{
    // w x 0.01 is the design's size; below 8 pixels nothing can be read.
    return qMax<qreal>(8, m_w * 0.01);
}

// Each present badge adds its width plus a 4-pixel gap, and the rectangle ends 4 pixels inside the
// card's right edge, where paintOver starts. With both texts empty the result is empty and parts()
// starts the column at the card's top.
QRectF FixedMatchTile::badgesRect() const
{
    // Side by side in the card's top right corner, as paintOver draws them.
    const qreal widths = (m_freeable.isEmpty() ? 0 : badgeWidth(m_freeable) + 4)
                         + (m_banner.isEmpty() ? 0 : badgeWidth(m_banner) + 4);
    if (widths <= 0)
        return {};
    const QRectF c = cardRect();
    return {c.right() - widths, c.top() + 4, widths - 4, kBadgeHeight};
}

FixedMatchTile::Parts FixedMatchTile::parts() const
{
    const QRectF c = cardRect();
    const qreal w = m_w;
    const qreal leagueH = QFontMetricsF(WidgetFonts::poppins(qMax<qreal>(9, smallSize() + 1))).height();
    const qreal smallH = QFontMetricsF(WidgetFonts::poppins(smallSize())).height();
    // The column is centred in the card, below the badges so that none covers the league. On a
    // short card (a narrow window) the gaps give up what is missing first, down to a couple of
    // pixels, then the team logos, so the date stays on the card.
    const QRectF badges = badgesRect();
    const qreal top = badges.isEmpty() ? c.top() : badges.bottom() + 2;
    const qreal room = c.bottom() - top;
    const qreal text = leagueH + 2 * smallH;
    // The logos take what is left after the text and 4 pixels, capped at logoHeight() (40 at w =
    // 1280) and never below 0.
    const qreal logoH = qBound<qreal>(0, room - text - 4, logoHeight());
    // The gaps' share of their full total w x 0.025. At w = 1280 that total is 32; if the logos
    // had to shrink, exactly 4 pixels remain, so shrink = 4 / 32 = 0.125 and the gaps are 1.6 and
    // 2.4.
    const qreal shrink = qBound<qreal>(0, (room - text - logoH) / (w * 0.025), 1);
    const qreal gapAbove = w * 0.01 * shrink;
    const qreal gapBelow = w * 0.015 * shrink;
    const qreal column = text + logoH + gapAbove + gapBelow;
    // Centred in the card, but never above the line under the badges.
    qreal y = qMax(top, c.top() + (c.height() - column) / 2);
    Parts parts;
    parts.league = QRectF(c.left() + 6, y, c.width() - 12, leagueH);
    y += leagueH + gapAbove;
    // The VS badge is at least 22 by 12; at w = 1280 it is 28.8 by 16, leaving each team's side
    // (225 - 28.8) / 2 = 98.1 wide.
    const qreal vsW = qMax<qreal>(22, w / 8 * 0.18);
    const qreal vsH = qMax<qreal>(12, w / 8 * 0.1);
    const qreal side = (c.width() - vsW) / 2;
    // Each logo is centred in its team's side, and each name sits directly below its logo, 2
    // pixels in from that side's edges.
    parts.homeLogo = QRectF(c.left() + (side - logoH) / 2, y, logoH, logoH);
    parts.awayLogo = QRectF(c.left() + side + vsW + (side - logoH) / 2, y, logoH, logoH);
    parts.homeName = QRectF(c.left() + 2, y + logoH, side - 4, smallH);
    parts.awayName = QRectF(c.left() + side + vsW + 2, y + logoH, side - 4, smallH);
    // Level with the logos, however small they had to get.
    parts.vs = QRectF(c.left() + side, y + qMin<qreal>(w / 8 * 0.1, qMax<qreal>(0, logoH - vsH)), vsW, vsH);
    y += logoH + smallH + gapBelow;
    parts.date = QRectF(c.left() + 4, y, c.width() - 8, smallH);
    return parts;
}

void FixedMatchTile::layoutContent()
{
    const Parts p = parts();
    // The image views take the very rectangles that paintOver draws the names and the VS badge
    // around.
    placePicture(m_homeLogo, p.homeLogo);
    placePicture(m_awayLogo, p.awayLogo);
}

void FixedMatchTile::paintCard(QPainter &p, const QRectF &card)
{
    // The dark face, with the selection's tint over it.
    p.setPen(Qt::NoPen);
    // The dark rounded face goes first; the base painter then adds the look's fill and frame over
    // it.
    p.setBrush(kMatchFace);
    p.drawRoundedRect(card, 8, 8);
    ScaledTile::paintCard(p, card);
}

void FixedMatchTile::paintOver(QPainter &p)
{
    const QRectF c = cardRect();
    const Parts parts = this->parts();

    p.setPen(kLeague);
    p.setFont(WidgetFonts::poppins(qMax<qreal>(9, smallSize() + 1)));
    drawLine(p, parts.league, m_league);

    p.setPen(Qt::white);
    p.setFont(WidgetFonts::poppins(smallSize()));
    drawLine(p, parts.homeName, m_homeTitle);
    drawLine(p, parts.awayName, m_awayTitle);

    p.setPen(Qt::NoPen);
    p.setBrush(kVsBlue);
    p.drawRoundedRect(parts.vs, 4, 4);
    p.setPen(AppColors::accent);
    // The VS text follows its badge: 60 % of the badge height, at least 8.
    p.setFont(WidgetFonts::poppins(qMax<qreal>(8, parts.vs.height() * 0.6), QFont::Bold));
    p.drawText(parts.vs, Qt::AlignCenter, QStringLiteral("VS"));

    p.setPen(AppColors::accent);
    p.setFont(WidgetFonts::poppins(smallSize()));
    drawLine(p, parts.date, m_date);

    // Both badges side by side in the top right corner.
    QPointF corner = c.topRight() + QPointF(-4, 4);
    // The free badge takes the right corner; the corner then moves left by its width plus 4, the
    // same step badgesRect counts, before the banner is drawn.
    if (!m_freeable.isEmpty()) {
        paintBadge(p, m_freeable, corner, true);
        corner.rx() -= badgeWidth(m_freeable) + 4;
    }
    paintBadge(p, m_banner, corner, true);

    drawCaption(p, c, m_title, isSelected());
}
