/*
 * Draws a live match tile on top of ScaledTile: setMatch stores the match's texts and logo URLs,
 * layoutFor sizes the box from the window width, layoutContent places the two logos, and paintOver
 * paints everything else over the card. logoRect and teamTitleRect both derive from cardRect, so
 * layoutContent and paintOver agree on where the logos lie and each team name hangs just under its
 * logo.
 */
#include "screens/home/match_card.h"

#include "model/live_tv_model.h"
#include "utils/app_colors.h"
#include "utils/widgets/widget_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The selected card keeps full width at 98% height; at rest it shrinks to 88% by 90%, with a faint
// red fill when selected and dark grey otherwise.
ScaledTile::Look matchLook()
{
    ScaledTile::Look look;
    look.selectedScale = {1.0, 0.98};
    look.restScale = {0.88, 0.9};
    QColor red(0xF4, 0x43, 0x36);
    red.setAlphaF(0.05f);
    look.selectedFill = red;
    look.restFill = AppColors::darkerGrey;
    return look;
}

const QColor kVsBlue(0x21, 0x96, 0xF3);

// A line of text that fits its box, elided.
void drawLine(QPainter &p, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignCenter)
{
    // Elision measures with the painter's current font, so each caller sets the font before
    // drawing.
    p.drawText(box, align | Qt::AlignVCenter, QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

MatchCard::MatchCard(const QString &key, QWidget *parent)
    : ScaledTile(key, matchLook(), parent)
{
    // Both logos are fitted whole, with a transparent placeholder and no icon, so a logo not yet
    // loaded leaves the card bare.
    m_homeLogo = addPicture(ImageView::Fit::Contain, 0);
    m_awayLogo = addPicture(ImageView::Fit::Contain, 0);
    for (ImageView *logo : {m_homeLogo, m_awayLogo}) {
        logo->setPlaceholderColor(Qt::transparent);
        logo->setPlaceholderIconVisible(false);
    }
}

void MatchCard::setMatch(const LiveTvModel &match)
{
    // Missing fields become empty strings, so a match without logos also clears the URLs of the
    // one shown before.
    m_league = match.leagueTitle.value_or(QString());
    m_homeTitle = match.homeTitle.value_or(QString());
    m_awayTitle = match.awayTitle.value_or(QString());
    m_date = match.matchDate.value_or(QString());
    m_badge = match.bannerText.value_or(QString());
    m_title = match.title.value_or(QString());
    m_homeLogo->setUrl(match.homeLogo.value_or(QString()));
    m_awayLogo->setUrl(match.awayLogo.value_or(QString()));
    update();
}

QString MatchCard::homeLogo() const
{
    return m_homeLogo->url();
}

QString MatchCard::awayLogo() const
{
    return m_awayLogo->url();
}

void MatchCard::layoutFor(int windowWidth, int height)
{
    const qreal w = windowWidth;
    // At a 1280-pixel window the card is 225 wide and its picture 128 high (1280 / 8 * 0.8).
    setBox(QSize(qRound(w / 5.7), height), QRectF(0, 0, qRound(w / 5.7), qRound(w / 8 * 0.8)));
}

QRectF MatchCard::logoRect(bool home) const
{
    const QRectF c = cardRect();
    // With a 128-high card each logo is a 46.08-pixel square, centred at 20% or 80% of the width,
    // its top 22% down.
    const qreal side = c.height() * 0.36;
    const qreal centreX = c.left() + c.width() * (home ? 0.2 : 0.8);
    return {centreX - side / 2, c.top() + c.height() * 0.22, side, side};
}

QRectF MatchCard::teamTitleRect(bool home) const
{
    const QRectF c = cardRect();
    const QRectF logo = logoRect(home);
    const qreal w = c.width() * 0.38;
    return {logo.center().x() - w / 2, logo.bottom() + 1, w, c.height() * 0.16};
}

void MatchCard::layoutContent()
{
    placePicture(m_homeLogo, logoRect(true));
    placePicture(m_awayLogo, logoRect(false));
}

void MatchCard::paintOver(QPainter &p)
{
    const QRectF c = cardRect();
    const qreal h = c.height();
    const qreal small = qMax<qreal>(9, h * 0.1);

    p.setPen(QColor(255, 255, 255, 220));
    p.setFont(WidgetFonts::poppins(small, QFont::DemiBold));
    // The league line stops 36 pixels short when there is a badge, which is painted in the top
    // right corner.
    drawLine(p, QRectF(c.left() + 8, c.top() + h * 0.04, c.width() - 16 - (m_badge.isEmpty() ? 0 : 36), h * 0.16),
             m_league);

    p.setPen(Qt::white);
    p.setFont(WidgetFonts::poppins(qMax<qreal>(8, h * 0.085)));
    drawLine(p, teamTitleRect(true), m_homeTitle);
    drawLine(p, teamTitleRect(false), m_awayTitle);

    // The "VS" pill between the two logos.
    const QRectF logo = logoRect(true);
    // At h = 128 the pill is 40.96 by 23.04; a radius of half its height rounds its ends.
    const QSizeF pill(qMax<qreal>(24, h * 0.32), qMax<qreal>(14, h * 0.18));
    const QRectF vs(c.center().x() - pill.width() / 2, logo.center().y() - pill.height() / 2, pill.width(),
                    pill.height());
    p.setPen(Qt::NoPen);
    p.setBrush(kVsBlue);
    p.drawRoundedRect(vs, pill.height() / 2, pill.height() / 2);
    p.setPen(Qt::white);
    p.setFont(WidgetFonts::poppins(qMax<qreal>(8, pill.height() * 0.6), QFont::Bold));
    p.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));

    p.setPen(AppColors::accent);
    p.setFont(WidgetFonts::poppins(small));
    drawLine(p, QRectF(c.left() + 4, c.bottom() - h * 0.2, c.width() - 8, h * 0.17), m_date);

    paintBadge(p, m_badge, c.topRight() + QPointF(-4, 4), true);

    const QFont caption = WidgetFonts::poppins(14);
    p.setFont(caption);
    p.setPen(Qt::white);
    // The title sits 2 pixels below the card, outside its box, in a fixed 14-pixel font.
    drawLine(p, QRectF(c.left(), c.bottom() + 2, c.width(), QFontMetricsF(caption).height()), m_title);
}
