/*
 * Draws selectable home tiles whose card is scaled about the centre of a fixed box. ScaledTile
 * keeps the box, the card rectangle and the selection. Selection, box, card and resize changes all
 * go through relayout, which asks the subclass to place its picture views at their scaled
 * rectangles and then repaints. An Overlay child, kept above every picture, paints the subclass's
 * texts and badges and then the selection frame through the same transform. PosterCard,
 * ChannelTile, SeeMoreTile and BannerTile each supply a Look and override the layout and paint
 * hooks.
 */
#include "screens/home/scaled_tile.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/log.h"
#include "utils/widgets/widget_fonts.h"
#include "utils/widgets/year_text_widget.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kBadgeRed(0xF9, 0x00, 0x00);

// The colour is taken by value, so the caller's colour is left unchanged; alpha is a fraction from
// 0 to 1.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// The layer above the pictures: texts, badges and the selection frame.
class ScaledTile::Overlay : public QWidget
{
public:
    explicit Overlay(ScaledTile *tile)
        : QWidget(tile)
        , m_tile(tile)
    {
        // Clicks and hover pass through to the tile below, which handles onClick and onHover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The same transform as the tile's own painting, so the texts line up with the scaled
        // pictures.
        p.setTransform(m_tile->scaling());
        m_tile->paintOver(p);
        // The frame is painted last, so it stays above the badges and texts.
        m_tile->paintFrame(p);
    }

private:
    ScaledTile *m_tile;
};

// ---------------------------------------------------------------------------------------------
// ScaledTile

ScaledTile::ScaledTile(const QString &key, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Created before any picture; each later addPicture raises it again so it stays on top.
    m_overlay = new Overlay(this);
}

void ScaledTile::setSelected(bool selected)
{
    // An unchanged selection causes no relayout or repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    relayout();
}

void ScaledTile::setBox(const QSize &box, const QRectF &card)
{
    // The size is set only when it differs; setCard below relayouts in either case.
    if (size() != box)
        setFixedSize(box);
    setCard(card);
}

void ScaledTile::setCard(const QRectF &card)
{
    m_card = card;
    relayout();
}

// Translates to the centre, scales, then translates back. With a 200×340 box and the poster's rest
// scale of 0.88×0.9, the corner (0,0) maps to (100−88, 170−153) = (12,17).
QTransform ScaledTile::scaling() const
{
    const QPointF c = QRectF(rect()).center();
    const QSizeF s = scale();
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(s.width(), s.height());
    t.translate(-c.x(), -c.y());
    return t;
}

// The new view is created above the overlay, so the overlay is raised back over it.
ImageView *ScaledTile::addPicture(ImageView::Fit fit, qreal radius)
{
    auto *view = new ImageView(this);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFit(fit);
    view->setRadius(radius);
    view->setPlaceholderColor(AppColors::darkerGrey);
    m_overlay->raise();
    return view;
}

void ScaledTile::placePicture(QWidget *view, const QRectF &unscaled)
{
    // The unscaled rectangle is mapped through the scale and rounded to whole pixels; a null view
    // is ignored.
    if (view)
        view->setGeometry(scaling().mapRect(unscaled).toRect());
}

void ScaledTile::relayout()
{
    // Children are placed first, then the overlay is stretched to the whole tile and raised before
    // both repaint.
    layoutContent();
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    m_overlay->update();
    update();
}

void ScaledTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ScaledTile::paintCard(QPainter &p, const QRectF &card)
{
    const QColor fill = m_selected ? m_look.selectedFill : m_look.restFill;
    // A fully transparent fill draws nothing.
    if (fill.alpha() == 0)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, m_look.radius, m_look.radius);
}

void ScaledTile::paintEvent(QPaintEvent *)
{
    // Before a card is set, nothing is drawn, not even the shadow.
    if (m_card.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(scaling());
    // The shadow of a card lifted by its elevation: a few soft layers below and around it.
    const int e = m_selected ? m_look.selectedElevation : m_look.restElevation;
    // For the default selected elevation of 10: base alpha min(70, 52) = 52 in integer steps 13,
    // 17 and 26 for layers 3, 2 and 1. They grow by 3.6, 2.4 and 1.2 px, with half that growth
    // above, and all are shifted 3 px down. The widest, faintest layer is drawn first.
    if (e > 0) {
        p.setPen(Qt::NoPen);
        for (int i = 3; i >= 1; --i) {
            const qreal grow = i * e * 0.12;
            p.setBrush(QColor(0, 0, 0, qMin(70, 12 + e * 4) / (i + 1)));
            p.drawRoundedRect(m_card.translated(0, e * 0.3).adjusted(-grow, -grow * 0.5, grow, grow),
                              m_look.radius + grow, m_look.radius + grow);
        }
    }
    // The fill is drawn after the shadow, so it covers the shadow's middle.
    paintCard(p, m_card);
}

void ScaledTile::paintFrame(QPainter &p)
{
    if (m_card.isEmpty())
        return;
    const qreal r = m_look.radius;
    p.setBrush(Qt::NoBrush);
    // The 3 px pen is inset by half its width so the stroke stays inside the card; the 1 px rest
    // frame is inset by 0.5 for the same reason.
    if (m_selected && m_look.selectedFrame) {
        p.setPen(QPen(AppColors::accent, 3));
        p.drawRoundedRect(m_card.adjusted(1.5, 1.5, -1.5, -1.5), r, r);
    } else if (!m_selected && m_look.restFrame.alpha() > 0) {
        p.setPen(QPen(m_look.restFrame, 1));
        p.drawRoundedRect(m_card.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
}

void ScaledTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A drag of the strip that ends elsewhere (or is taken over by the scroller) is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

// onHover runs on every entry of the mouse, not only the first.
void ScaledTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (onHover)
        onHover();
}

void ScaledTile::paintBadge(QPainter &p, const QString &text, const QPointF &corner, bool alignRight,
                            qreal height)
{
    // Empty text draws no badge at all.
    if (text.isEmpty())
        return;
    QFont f = WidgetFonts::poppins(10);
    p.setFont(f);
    // Adds 5 px of padding on each side of the text.
    const qreal w = QFontMetricsF(f).horizontalAdvance(text) + 10;
    const QRectF b(alignRight ? corner.x() - w : corner.x(), corner.y(), w, height);
    p.setPen(Qt::NoPen);
    p.setBrush(kBadgeRed);
    p.drawRoundedRect(b, 5, 5);
    p.setPen(Qt::white);
    p.drawText(b, Qt::AlignCenter, text);
}

// At a width of 1280 this gives 14.08; at 1000 and below, the floor of 11 applies.
qreal ScaledTile::textSize(int windowWidth)
{
    // The design's 0.011 of the width is unreadable on a small window.
    return qMax<qreal>(11, 0.011 * windowWidth);
}

// ---------------------------------------------------------------------------------------------
// PosterCard

namespace {

ScaledTile::Look posterLook()
{
    ScaledTile::Look look;
    look.selectedScale = {1.0, 0.98};
    // At rest the card is shrunk to 88% in width and 90% in height; selected, only the height is
    // reduced slightly.
    look.restScale = {0.88, 0.9};
    look.selectedFill = withAlpha(AppColors::accent, 0.05);
    look.restFill = AppColors::background;
    return look;
}

} // namespace

PosterCard::PosterCard(const QString &key, QWidget *parent)
    : ScaledTile(key, posterLook(), parent)
{
    m_poster = addPicture(ImageView::Fit::Cover, 8);
    m_poster->setCornerRadii(8, 8, 0, 0);
    connect(m_poster, &ImageView::failed, this, [](const QString &error) {
        // A failed load is only logged; the placeholder colour stays.
        qCInfo(lcTavlion).noquote() << QStringLiteral("Error during image loading: ") + error;
    });
    // m_w still holds its initial value here; layoutFor sets the real font size later.
    m_year = new YearTextWidget(textSize(m_w), std::nullopt, QString(), this);
    m_year->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PosterCard::setTitle(const QString &poster, const QString &title, const QString &year,
                          const QString &resolution, const QString &rating, bool adult)
{
    m_poster->setUrl(poster);
    m_title = title;
    m_year->setYearText(year);
    m_resolution = resolution;
    m_rating = rating;
    m_adult = adult;
    update();
}

void PosterCard::layoutFor(int windowWidth)
{
    // The width is clamped to at least 1. At 1280 the box is 178×302 (177.78 wide, 1.7 times as
    // tall), and the card fills it.
    m_w = qMax(1, windowWidth);
    const qreal bw = m_w / 7.2;
    QFont f = m_year->font();
    f.setPixelSize(qRound(textSize(m_w)));
    m_year->setFont(f);
    setBox(QSize(qRound(bw), qRound(bw * 1.7)), QRectF(0, 0, qRound(bw), qRound(bw * 1.7)));
}

void PosterCard::layoutContent()
{
    const QRectF card = cardRect();
    // The poster takes 1.3 times the card width; the title and year lines share the rest of the
    // card below it.
    const qreal posterH = card.width() * 1.3;
    placePicture(m_poster, QRectF(card.left(), card.top(), card.width(), posterH));
    const qreal line = QFontMetricsF(WidgetFonts::poppins(textSize(m_w))).height();
    // The year sits below the title line: 6 px under the poster, one title-font line, then 2 px
    // more.
    placePicture(m_year, QRectF(card.left() + 8, card.top() + posterH + 6 + line + 2, card.width() - 16,
                                m_year->fontMetrics().height()));
}

void PosterCard::paintOver(QPainter &p)
{
    const QRectF card = cardRect();
    const QRectF poster(card.left(), card.top(), card.width(), card.width() * 1.3);
    paintBadge(p, m_resolution, poster.topLeft() + QPointF(6, 6), false);
    if (m_adult) {
        // The icon is loaded once, on first use, and shared by every card.
        static const QImage icon(Assets::path(QStringLiteral("icon/adult.png")));
        p.drawImage(QRectF(poster.right() - 26, poster.top() + 6, 20, 20), icon);
    }
    if (!m_rating.isEmpty()) {
        const QRectF pill(poster.right() - 46, poster.bottom() - 21, 40, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::background);
        p.drawRoundedRect(pill, 5, 5);
        p.setFont(WidgetFonts::icons(10, false));
        p.setPen(AppColors::accent);
        // An icon glyph sits in the pill's first 16 px; the rating text takes the remainder,
        // elided to fit.
        p.drawText(pill.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, WidgetFonts::glyph(0xF005));
        const QFont small = WidgetFonts::poppins(10);
        p.setFont(small);
        p.setPen(Qt::white);
        p.drawText(pill.adjusted(16, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(small).elidedText(m_rating, Qt::ElideRight, pill.width() - 18));
    }
    const QFont titleFont = WidgetFonts::poppins(textSize(m_w));
    p.setFont(titleFont);
    p.setPen(withAlpha(Qt::white, 0.65));
    const QRectF line(card.left() + 8, poster.bottom() + 6, card.width() - 16,
                      QFontMetricsF(titleFont).height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(titleFont).elidedText(m_title, Qt::ElideRight, line.width()));
}

// ---------------------------------------------------------------------------------------------
// ChannelTile

namespace {

ScaledTile::Look channelLook()
{
    ScaledTile::Look look;
    look.selectedScale = {1.03, 0.98};
    look.restScale = {0.93, 0.9};
    look.selectedFill = withAlpha(AppColors::accent, 0.05);
    look.restFill = withAlpha(Qt::white, 0.7);
    return look;
}

} // namespace

ChannelTile::ChannelTile(const QString &key, QWidget *parent)
    : ScaledTile(key, channelLook(), parent)
{
    m_logo = addPicture(ImageView::Fit::Contain, 8);
    // A transparent placeholder lets the card's fill show while the logo is missing.
    m_logo->setPlaceholderColor(Qt::transparent);
}

void ChannelTile::setChannel(const QString &logo, const QString &title, const QString &badge)
{
    m_logo->setUrl(logo);
    m_title = title;
    m_badge = badge;
    update();
}

void ChannelTile::layoutFor(int windowWidth, int height)
{
    const qreal w = windowWidth;
    // At 1280 the box is 225 px wide with the caller's height; the card at its top is 128 px high,
    // leaving room below for the caption.
    setBox(QSize(qRound(w / 5.7), height), QRectF(0, 0, qRound(w / 5.7), qRound(w / 8 * 0.8)));
}

void ChannelTile::layoutContent()
{
    placePicture(m_logo, cardRect().adjusted(3, 3, -3, -3));
}

void ChannelTile::paintOver(QPainter &p)
{
    const QRectF card = cardRect();
    // Right-aligned, so the badge's top right corner sits 4 px inside the card's corner.
    paintBadge(p, m_badge, card.topRight() + QPointF(-4, 4), true);
    const QFont f = WidgetFonts::poppins(isSelected() ? 16 : 14);
    p.setFont(f);
    p.setPen(Qt::white);
    const QRectF caption(card.left(), card.bottom() + 2, card.width(), QFontMetricsF(f).height());
    p.drawText(caption, Qt::AlignCenter, QFontMetricsF(f).elidedText(m_title, Qt::ElideRight, caption.width()));
}

// ---------------------------------------------------------------------------------------------
// SeeMoreTile

namespace {

ScaledTile::Look seeMoreLook(SeeMoreTile::Variant variant)
{
    ScaledTile::Look look;
    // Only the row variant gets a visible rest frame; the scale stays at 1 in both states.
    look.restFrame = variant == SeeMoreTile::Variant::Row ? withAlpha(Qt::white, 0.7) : QColor(Qt::transparent);
    look.selectedElevation = 5;
    look.restElevation = 2;
    return look;
}

} // namespace

SeeMoreTile::SeeMoreTile(Variant variant, const QString &key, QWidget *parent)
    : ScaledTile(key, seeMoreLook(variant), parent)
    , m_variant(variant)
{
}

void SeeMoreTile::layoutFor(int windowWidth, int height)
{
    const qreal w = windowWidth;
    if (m_variant == Variant::Live) {
        // At 1280 the live card is 128 px high, so this card is 90 px high (89.6 rounded),
        // starting 19 px down to centre it within that height.
        const qreal liveCardH = w / 8 * 0.8;
        const qreal h = liveCardH * 0.7;
        setBox(QSize(qRound(w / 5.7), height), QRectF(0, qRound((liveCardH - h) / 2), qRound(w / 5.7), qRound(h)));
    } else {
        const qreal bw = w / 7.2;
        // The card is as tall as a poster (231 px at 1280), so it lines up with the posters of the
        // row.
        setBox(QSize(qRound(bw), height), QRectF(0, 0, qRound(bw), qRound(bw * 1.3)));
    }
}

void SeeMoreTile::paintCard(QPainter &p, const QRectF &card)
{
    // A diagonal gradient replaces the look's fill; the radius is fixed at 8 px whatever the look
    // says.
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, QColor(0x37, 0x47, 0x4F));
    g.setColorAt(1, QColor(0, 0, 0, 222));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(card, 8, 8);
}

void SeeMoreTile::paintOver(QPainter &p)
{
    p.setPen(Qt::white);
    p.setFont(WidgetFonts::poppins(16, QFont::Bold));
    p.drawText(cardRect(), Qt::AlignCenter, QStringLiteral("See More"));
}

// ---------------------------------------------------------------------------------------------
// BannerTile

namespace {

ScaledTile::Look bannerLook()
{
    ScaledTile::Look look;
    look.selectedScale = {1.0, 1.0};
    look.restScale = {0.94, 0.94};
    // No shadow in either state; selection shows only through the full-size scale and the frame.
    look.selectedElevation = 0;
    look.restElevation = 0;
    return look;
}

} // namespace

BannerTile::BannerTile(const QString &key, const QString &picture, QWidget *parent)
    : ScaledTile(key, bannerLook(), parent)
{
    m_picture = addPicture(ImageView::Fit::Cover, 8);
    m_picture->setUrl(picture);
}

QString BannerTile::picture() const
{
    return m_picture->url();
}

void BannerTile::layoutContent()
{
    placePicture(m_picture, cardRect());
}

void BannerTile::resizeEvent(QResizeEvent *event)
{
    // The base ScaledTile::resizeEvent is skipped because setCard relayouts anyway, with the card
    // set to the whole new rectangle.
    QWidget::resizeEvent(event);
    setCard(QRectF(rect()));
}
