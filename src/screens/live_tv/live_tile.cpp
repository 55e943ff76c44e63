/*
 * Draws the live TV tiles and lays them out in a horizontal strip. faceOf chooses a tile's face,
 * which decides what the tile adds over the ScaledTile base: two team logos with league, VS badge,
 * names and date for a match, one picture for any other face that has a logo, and the words "See
 * More" on that face. layoutFor sizes each tile from the strip's width, and select eases the shown
 * scale from its current value to the rest or selected one. LiveTileStrip rebuilds its tiles in
 * setItems, lines them up left to right in relayout and pins its own width so that changing the
 * selection never resizes it.
 */
#include "screens/live_tv/live_tile.h"

#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/widgets/widget_fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QVariantAnimation>

namespace {

const QColor kVsBlue(0x21, 0x96, 0xF3); // Material blue 500
const QColor kLeague(0xEF, 0xEF, 0xEF);
// Badge boxes are this tall, sit kBadgeInset in from the face's edges, and paintBadge is given the
// same height.
constexpr qreal kBadgeHeight = 15;
constexpr qreal kBadgeInset = 4;
// The theme's small body style.
constexpr qreal kSmallBody = 12;

// Text width in 10 px Poppins plus 10 of padding; an empty text gives 0, so an absent freeable
// badge takes no room in the corner layout.
qreal badgeWidth(const QString &text)
{
    return text.isEmpty() ? 0 : QFontMetricsF(WidgetFonts::poppins(10)).horizontalAdvance(text) + 10;
}

// Elides on the right to the box's width, so a long title ends in an ellipsis inside its box
// instead of spilling out.
void drawLine(QPainter &p, const QRectF &box, const QString &text)
{
    p.drawText(box, Qt::AlignCenter, QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width()));
}

// Rest and selected fills are the same and the frame is off, so in the base only the elevation
// changes with selection; channel faces use channelFill, every other face darkerGrey.
ScaledTile::Look tileLook(const LiveTileLook &look, LiveTileFace face)
{
    ScaledTile::Look out;
    // The scale is the tile's own (eased); the base only draws the fill and the shadow.
    out.selectedFill = face == LiveTileFace::Channel ? look.channelFill : AppColors::darkerGrey;
    out.restFill = out.selectedFill;
    out.selectedFrame = false;
    out.radius = look.radius;
    out.selectedElevation = look.selectedElevation;
    out.restElevation = look.restElevation;
    return out;
}

} // namespace

// Group rows: a white border at 0.7 opacity round each face, and a match's badges side by side in
// the top right corner.
LiveTileLook LiveTileLooks::group()
{
    LiveTileLook look;
    QColor white(Qt::white);
    white.setAlphaF(0.7f);
    look.faceBorder = white;
    look.matchBadgesInCorner = true;
    return look;
}

// Dashboard rows differ from the default look only by a 16 px caption on the selected tile.
LiveTileLook LiveTileLooks::dashboard()
{
    LiveTileLook look;
    look.selectedCaptionSize = 16;
    return look;
}

// ---------------------------------------------------------------------------------------------
// LiveTile

LiveTile::LiveTile(const LiveTvModel &entry, LiveTileFace face, const QString &key, const LiveTileLook &look,
                   QWidget *parent)
    : ScaledTile(key, tileLook(look, face), parent)
    , m_entry(entry)
    , m_face(face)
    , m_look(look)
    , m_shownScale(look.restScale)
{
    setObjectName(QStringLiteral("liveTile"));
    // Match logos get radius 0 and neither placeholder colour nor icon, so a missing team logo,
    // which becomes an empty URL, leaves its square blank.
    if (face == LiveTileFace::Match) {
        m_homeLogo = addPicture(ImageView::Fit::Contain, 0);
        m_awayLogo = addPicture(ImageView::Fit::Contain, 0);
        m_homeLogo->setUrl(entry.homeLogo.value_or(QString()));
        m_awayLogo->setUrl(entry.awayLogo.value_or(QString()));
        for (ImageView *logo : {m_homeLogo, m_awayLogo}) {
            logo->setPlaceholderColor(Qt::transparent);
            logo->setPlaceholderIconVisible(false);
        }
    } else if (entry.logo && !entry.logo->isEmpty()) {
        // Channel pictures are stretched to fill the face; other faces with a logo are cropped to
        // cover it; both take the tile's radius. A face without a logo gets no picture.
        m_logo = addPicture(face == LiveTileFace::Channel ? ImageView::Fit::Fill : ImageView::Fit::Cover,
                            look.radius);
        m_logo->setPlaceholderColor(Qt::transparent);
        m_logo->setPlaceholderIconVisible(false);
        // A failed load is only logged; the transparent, iconless placeholder stays.
        connect(m_logo, &ImageView::failed, this, [](const QString &error) {
            qCInfo(lcTavlion).noquote() << QStringLiteral("Error during image loading: ") + error;
        });
        m_logo->setUrl(*entry.logo);
    }
    m_scaleAnimation = new QVariantAnimation(this);
    // qMax keeps the duration at least 1 ms; an animationMs of 0 or less is handled in select,
    // which then skips the animation.
    m_scaleAnimation->setDuration(qMax(1, look.animationMs));
    m_scaleAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    // Each eased step stores the value read by scale() and sets the card again from cardRect().
    connect(m_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shownScale = v.toReal();
        setCard(cardRect());
    });
}

// See More needs both the strip's permission and an entry with neither id nor title; a type of
// exactly "sport" is a match; everything else, a missing type included, is a channel.
LiveTileFace LiveTile::faceOf(const LiveTvModel &entry, bool seeMoreEntries)
{
    if (seeMoreEntries && !entry.id && !entry.title)
        return LiveTileFace::SeeMore;
    if (entry.type.value_or(QString()) == QLatin1String("sport"))
        return LiveTileFace::Match;
    return LiveTileFace::Channel;
}

QString LiveTile::caption() const
{
    return m_face == LiveTileFace::SeeMore ? QString() : m_entry.title.value_or(QString());
}

QSizeF LiveTile::scale() const
{
    return {m_shownScale, m_shownScale};
}

// Calls that repeat the current state return early, so a running animation is not restarted. The
// box switches to the new state at once, while the scale eases from the value shown now, so an
// interrupted animation carries on from where it was.
void LiveTile::select(bool selected)
{
    if (selected == isSelected())
        return;
    const qreal target = selected ? m_look.selectedScale : m_look.restScale;
    m_scaleAnimation->stop();
    setSelected(selected);
    layoutFor(m_w, height());
    // Hidden tiles and looks without animation jump straight to the target scale.
    if (isVisible() && m_look.animationMs > 0) {
        m_scaleAnimation->setStartValue(m_shownScale);
        m_scaleAnimation->setEndValue(target);
        m_scaleAnimation->start();
    } else {
        m_shownScale = target;
        setCard(cardRect());
    }
}

// Static so the strip can size itself without a tile; the look's factors are fractions of w, e.g.
// a factor of 0.2 at w = 1280 gives 256.
qreal LiveTile::faceWidth(const LiveTileLook &look, qreal w, bool selected)
{
    return w * (selected ? look.selectedFaceWidth : look.restFaceWidth);
}

void LiveTile::layoutFor(qreal w, int height)
{
    // w is clamped to 1 so sizes stay positive before the strip has a width. The widget is the
    // strip's height; the face inside starts restGap down at rest and at the top when selected.
    m_w = qMax<qreal>(1, w);
    const bool on = isSelected();
    const qreal fw = faceWidth(m_look, m_w, on);
    const qreal fh = m_w * (on ? m_look.selectedFaceHeight : m_look.restFaceHeight);
    setBox(QSize(qRound(fw), qMax(1, height)), QRectF(0, on ? 0 : m_look.restGap, qRound(fw), qRound(fh)));
}

int LiveTile::captionPixelSize() const
{
    return isSelected() ? m_look.selectedCaptionSize : m_look.restCaptionSize;
}

// Centred under the face, 4 px below it, one line of the caption font tall and captionWidth of the
// strip width wide.
QRectF LiveTile::captionRect() const
{
    const QRectF face = faceRect();
    const qreal cw = m_w * m_look.captionWidth;
    const qreal line = QFontMetricsF(WidgetFonts::poppins(captionPixelSize())).height();
    return {face.center().x() - cw / 2, face.bottom() + 4, cw, line};
}

qreal LiveTile::logoHeight() const
{
    return m_w * (isSelected() ? m_look.selectedLogoHeight : m_look.restLogoHeight);
}

qreal LiveTile::textPixelSize() const
{
    // 0.01 of the width, kept readable on the smallest window.
    return qMax<qreal>(9, m_w * 0.01);
}

// Empty with no banner or on See More. In corner mode the banner sits left of the freeable badge
// with one inset between them; e.g. face right 200, freeable 40, banner 30: right = 200 - 4 - 40 -
// 4 = 152, so the banner starts at 122.
QRectF LiveTile::bannerBadgeRect() const
{
    const QString banner = bannerText();
    if (banner.isEmpty() || m_face == LiveTileFace::SeeMore)
        return {};
    const QRectF face = faceRect();
    const qreal bw = badgeWidth(banner);
    if (m_face == LiveTileFace::Match && m_look.matchBadgesInCorner) {
        // Side by side in the top right corner: the banner left of the freeable badge.
        const qreal right = face.right() - kBadgeInset - badgeWidth(freeableText())
            - (freeableText().isEmpty() ? 0 : kBadgeInset);
        return {right - bw, face.top() + kBadgeInset, bw, kBadgeHeight};
    }
    return {face.left() + kBadgeInset, face.top() + kBadgeInset, bw, kBadgeHeight};
}

// Top right whenever present, so in corner mode it is the rightmost of the two badges.
QRectF LiveTile::freeableBadgeRect() const
{
    const QString freeable = freeableText();
    if (freeable.isEmpty() || m_face == LiveTileFace::SeeMore)
        return {};
    const QRectF face = faceRect();
    const qreal bw = badgeWidth(freeable);
    return {face.right() - kBadgeInset - bw, face.top() + kBadgeInset, bw, kBadgeHeight};
}

LiveTile::MatchColumn LiveTile::matchColumn() const
{
    // The match face's column: league, a gap of 0.01 w, the teams, 0.015 w, the date; centred
    // in the face as a whole. The badges' line is not the column's: the column starts below the
    // badges, so no badge covers the league. On a short face (a tile at rest, a narrow window)
    // the gaps give up what is missing first, down to a couple of pixels, then the team logos,
    // so the date stays inside the face's frame.
    MatchColumn c;
    const QRectF face = faceRect();
    const qreal league = QFontMetricsF(WidgetFonts::poppins(kSmallBody)).height();
    const qreal small = QFontMetricsF(WidgetFonts::poppins(textPixelSize())).height();
    const qreal frame = m_look.faceBorder.alpha() > 0 ? m_look.faceBorderWidth : 0;
    const qreal edge = 2 + frame;
    QRectF badges = bannerBadgeRect();
    badges = badges.united(freeableBadgeRect());
    const qreal top = badges.isEmpty() ? face.top() + edge : qMax(face.top() + edge, badges.bottom() + 2);
    const qreal room = face.bottom() - edge - top;
    const qreal text = league + 2 * small;
    const qreal gapAbove = m_w * 0.01;
    const qreal gapBelow = m_w * 0.015;
    constexpr qreal kLeastGap = 2;
    // The logo takes what is left after the text and two least gaps, never below 0 nor above
    // logoHeight. Example: room 100, text 40, logoHeight 70: logo = min(100 - 40 - 4, 70) = 56,
    // leaving 4 for the gaps.
    c.logo = qBound<qreal>(0, room - text - 2 * kLeastGap, logoHeight());
    const qreal gaps = qMax<qreal>(0, room - text - c.logo);
    // Both gaps shrink in proportion to their design values.
    const qreal shrink = qMin<qreal>(1, gaps / (gapAbove + gapBelow));
    // Continuing the example at w = 1000: design gaps 10 + 15 = 25, shrink = 4 / 25 = 0.16, so the
    // gaps become 1.6 above and 2.4 below.
    c.gapAbove = gapAbove * shrink;
    c.gapBelow = gapBelow * shrink;
    const qreal column = text + c.logo + c.gapAbove + c.gapBelow;
    // Centred in the whole face, but never starting above top, so the league line stays below the
    // badges.
    const qreal start = qMax(top, face.top() + (face.height() - column) / 2);
    c.league = QRectF(face.left() + 4, start, face.width() - 8, league);
    c.teamsTop = c.league.bottom() + c.gapAbove;
    // The date is pushed down by the logo and by one small line more, which holds the team names
    // under the logos.
    c.date = QRectF(face.left() + 4, c.teamsTop + c.logo + small + c.gapBelow, face.width() - 8, small);
    return c;
}

// The face is split into two equal sides around the VS badge's width plus 8; each logo square is
// centred in its side, with its top at teamsTop.
QRectF LiveTile::logoRect(bool home) const
{
    const QRectF face = faceRect();
    const MatchColumn c = matchColumn();
    const qreal vs = badgeWidth(QStringLiteral("VS")) + 8;
    const qreal side = (face.width() - vs) / 2;
    const qreal left = home ? face.left() : face.right() - side;
    return {left + (side - c.logo) / 2, c.teamsTop, c.logo, c.logo};
}

void LiveTile::layoutContent()
{
    if (m_logo) {
        // With a visible border the picture is inset by the border's width, so the border, stroked
        // half a width in from the face's edge, lies round the picture rather than over it.
        const qreal inset = m_look.faceBorder.alpha() > 0 ? m_look.faceBorderWidth : 0;
        placePicture(m_logo, faceRect().adjusted(inset, inset, -inset, -inset));
    }
    if (m_homeLogo) {
        placePicture(m_homeLogo, logoRect(true));
        placePicture(m_awayLogo, logoRect(false));
    }
}

void LiveTile::paintMatch(QPainter &p, const QRectF &face)
{
    const MatchColumn column = matchColumn();
    const QFont small = WidgetFonts::poppins(textPixelSize());
    const qreal smallH = QFontMetricsF(small).height();
    const QRectF home = logoRect(true);
    const QRectF away = logoRect(false);
    const qreal teamsTop = column.teamsTop;
    const qreal vsW = badgeWidth(QStringLiteral("VS")) + 8;
    const qreal side = (face.width() - vsW) / 2;

    p.setPen(kLeague);
    p.setFont(WidgetFonts::poppins(kSmallBody));
    drawLine(p, column.league, m_entry.leagueTitle.value_or(QString()));

    p.setPen(Qt::white);
    p.setFont(small);
    // Each team name is one line under its logo and spans its whole side, so a long name elides
    // within its half.
    drawLine(p, QRectF(face.left(), home.bottom(), side, smallH), m_entry.homeTitle.value_or(QString()));
    drawLine(p, QRectF(face.right() - side, away.bottom(), side, smallH), m_entry.awayTitle.value_or(QString()));

    // Level with the logos, however small they had to get.
    const qreal vsDrop = qMin<qreal>(m_w / 8 * 0.1, qMax<qreal>(0, column.logo - kBadgeHeight));
    const QRectF vs(face.left() + side + 4, teamsTop + vsDrop, vsW - 8, kBadgeHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(kVsBlue);
    p.drawRoundedRect(vs, 5, 5);
    p.setPen(AppColors::accent);
    p.setFont(WidgetFonts::poppins(10, QFont::Bold));
    p.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));

    p.setPen(AppColors::accent);
    p.setFont(small);
    drawLine(p, column.date, m_entry.matchDate.value_or(QString()));
}

QRectF LiveTile::leagueRect() const
{
    return m_face == LiveTileFace::Match ? matchColumn().league : QRectF();
}

QRectF LiveTile::matchDateRect() const
{
    return m_face == LiveTileFace::Match ? matchColumn().date : QRectF();
}

// The order sets the layering: face content, then the border, then the badges over it, then the
// caption below the face; See More's empty caption draws nothing.
void LiveTile::paintOver(QPainter &p)
{
    const QRectF face = faceRect();
    if (m_face == LiveTileFace::Match)
        paintMatch(p, face);
    if (m_face == LiveTileFace::SeeMore) {
        p.setPen(Qt::white);
        p.setFont(WidgetFonts::poppins(16, QFont::Bold));
        p.drawText(face, Qt::AlignCenter, QStringLiteral("See More"));
    }
    if (m_look.faceBorder.alpha() > 0) {
        const qreal half = m_look.faceBorderWidth / 2;
        p.setPen(QPen(m_look.faceBorder, m_look.faceBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(half, half, -half, -half), m_look.radius, m_look.radius);
    }
    const QRectF banner = bannerBadgeRect();
    if (!banner.isEmpty())
        paintBadge(p, bannerText(), banner.topLeft(), false, kBadgeHeight);
    const QRectF freeable = freeableBadgeRect();
    if (!freeable.isEmpty())
        paintBadge(p, freeableText(), freeable.topLeft(), false, kBadgeHeight);

    const QFont f = WidgetFonts::poppins(captionPixelSize());
    p.setFont(f);
    p.setPen(Qt::white);
    drawLine(p, captionRect(), caption());
}

// ---------------------------------------------------------------------------------------------
// LiveTileStrip

LiveTileStrip::LiveTileStrip(const LiveTileLook &look, bool seeMoreEntries, QWidget *parent)
    : RowStrip(parent)
    , m_look(look)
    , m_seeMoreEntries(seeMoreEntries)
{
    setObjectName(QStringLiteral("liveTileStrip"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// Old tiles are deleted and the selection reset to none before new tiles are built, so the indexes
// bound into callbacks match the current list; a missing key becomes an empty string through
// QStringList::value.
void LiveTileStrip::setItems(const QList<LiveTvModel> &items, const QStringList &keys)
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_keys = keys;
    m_selected = -1;
    for (int i = 0; i < items.size(); ++i) {
        const LiveTvModel &entry = items.at(i);
        auto *tile = new LiveTile(entry, LiveTile::faceOf(entry, m_seeMoreEntries), keys.value(i), m_look, this);
        tile->setProperty("index", i);
        // The strip's callbacks are read when the tile fires, not when it is made, so they can be
        // set after setItems.
        tile->onClick = [this, i] {
            if (onClick)
                onClick(i);
        };
        tile->onHover = [this, i] {
            if (onHover)
                onHover(i);
        };
        tile->show();
        m_tiles.append(tile);
    }
    relayout();
}

// Only the width matters here; an unchanged width skips the relayout.
void LiveTileStrip::setSizes(qreal w, qreal cardWidth)
{
    Q_UNUSED(cardWidth)
    if (qFuzzyCompare(w, m_w))
        return;
    m_w = w;
    relayout();
}

// Any out-of-range column means no selection. The old tile is deselected before the new one is
// selected and raised, so the enlarged tile draws over its neighbours.
void LiveTileStrip::setSelection(int column, bool widened)
{
    Q_UNUSED(widened)
    if (column < 0 || column >= m_tiles.size())
        column = -1;
    if (column == m_selected)
        return;
    if (LiveTile *old = tile(m_selected))
        old->select(false);
    m_selected = column;
    if (LiveTile *now = tile(m_selected)) {
        now->select(true);
        now->raise();
    }
    relayout();
}

LiveTile *LiveTileStrip::tile(int column) const
{
    return column >= 0 && column < m_tiles.size() ? m_tiles.at(column) : nullptr;
}

QRectF LiveTileStrip::cardBox(int column) const
{
    const LiveTile *t = tile(column);
    return t ? QRectF(t->geometry()) : QRectF();
}

QSize LiveTileStrip::sizeHint() const
{
    return {minimumWidth(), qMax(1, height())};
}

void LiveTileStrip::resizeEvent(QResizeEvent *event)
{
    RowStrip::resizeEvent(event);
    // Tile heights follow the strip's height, so only a height change needs a relayout.
    if (event->oldSize().height() != event->size().height())
        relayout();
}

void LiveTileStrip::relayout()
{
    // Tiles sit edge to edge from x 0, each as wide as its own face.
    int x = 0;
    const int h = qMax(1, height());
    for (int i = 0; i < m_tiles.size(); ++i) {
        LiveTile *t = m_tiles.at(i);
        t->layoutFor(m_w, h);
        t->move(x, 0);
        x += t->width();
    }
    // Room for the selected tile's wider face is kept, so the strip's width never changes with
    // the selection.
    const qreal extra = LiveTile::faceWidth(m_look, m_w, true) - LiveTile::faceWidth(m_look, m_w, false);
    // Example: 5 tiles with faces 200 at rest and 240 selected give ceil(5 * 200 + 40) + 1 = 1041;
    // minimum and maximum are both set to the larger of this and the laid-out width, which pins
    // the strip's width.
    const int width = m_tiles.isEmpty() ? 0 : qCeil(m_tiles.size() * LiveTile::faceWidth(m_look, m_w, false) + extra) + 1;
    setMinimumWidth(qMax(x, width));
    setMaximumWidth(qMax(x, width));
    updateGeometry();
}
