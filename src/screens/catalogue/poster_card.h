#pragma once

// The poster card of the catalogue: the poster with its resolution badge, adult badge and
// rating chip, then the title and the year. One painter draws every such card; a look says how
// big it is, how it grows when selected and how it is framed, so the listings, the title pages'
// suggestion rows and any later row draw the same card instead of copies of it.
//
// The card never changes geometry to show its selection: its owner keeps a fixed box and the
// painter draws the card scaled about the box's centre (`scale` eases between the two looks).
// The inner sizes, the year's colour and the frame switch at once, so a key press shows its
// effect in the very frame it is handled in. Pictures come from the shared ImageLoader (decoded
// off the GUI thread). Each card draws each of its two looks once into a picture of its own
// (texts laid out at the look's size); a paint only places that picture, scaled while it eases.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ImageLoader;
class QPainter;
class QVariantAnimation;
struct MovieInfo;

struct PosterCardLook
{
    // Heights as parts of the window width w; the card width cw is the owner's.
    qreal restContentHeight = 1.7 / 7.2;
    qreal selectedContentHeight = 1.7 / 6;
    qreal restPosterHeight = 1.3 / 7;
    qreal selectedPosterHeight = 1.3 / 6.8;
    // Extra width of the selected card in the current row (the row makes room for it).
    qreal widen = 14;
    // The whole card, drawn scaled about its box's centre.
    QSizeF restScale{0.96, 0.84};
    QSizeF selectedScale{1.01, 1.01};
    // Shadow depth (elevation).
    int restElevation = 1;
    int selectedElevation = 17;
    qreal radius = 10;
    // The surface under the content.
    QColor restFill = QColor(0, 0, 0, 26);
    QColor selectedFill = QColor(0, 0, 0, 26);
    // Frame around the box; a width of 0 draws a hairline, a transparent colour none.
    QColor restBorder = QColor(0x37, 0x39, 0x3F);
    qreal restBorderWidth = 1;
    QColor selectedBorder = QColor(0x37, 0x39, 0x3F);
    qreal selectedBorderWidth = 1;
    // The poster area: its fill shows until (and unless) the picture is there.
    QColor posterFill = QColor(0x26, 0x27, 0x30);
    bool posterTopCornersOnly = true;
    qreal posterRadius = 10;
    // Resolution badge, adult badge and rating chip.
    bool badges = true;
    // Space between the poster and the title, and the title's own top inset.
    qreal titleGap = 8;
    qreal titleTopInset = 0;
    qreal textInset = 5;
    // The title and year size, as a part of w (shared with the home page's cards).
    qreal titleSize = 0.011;
    QColor selectedYear = QColor(0xFE, 0xF1, 0x02);
    // How long the box takes between its two looks.
    int animationMs = 200;
};

namespace PosterCardLooks {
// The card of the movie listings: an 8-px gap above the title.
PosterCardLook movie();
// The card of the series listings: no gap, the title inset 5 from the top instead.
PosterCardLook series();
} // namespace PosterCardLooks

// What a card shows of its title, read once when the row is made.
struct PosterCardItem
{
    QString poster;
    QString title;
    QString year;
    QString resolution;
    QString rating;
    bool adult = false;

    static PosterCardItem from(const MovieInfo &info);
};

// Where things are in a card, in its unscaled box.
struct PosterCardGeometry
{
    QRectF box;
    QRectF surface;
    QRectF poster;
    QRectF title;
    QRectF year;
    QRectF resolutionBadge; // empty without a resolution
    QRectF adultBadge;      // empty unless adult
    QRectF ratingChip;
    // The year's colour in this state (the accent while selected).
    QColor yearColor;
};

// The state a card keeps between paints: its picture and laid-out texts. One per shown card.
class PosterCardCache
{
public:
    PosterCardCache() = default;

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    bool holdsPictures() const { return hasImage() || !m_content[0].isNull() || !m_content[1].isNull(); }
    // Whether the content of a look is drawn, and how often any content was drawn so far.
    bool hasLook(bool selected) const { return !m_content[selected ? 1 : 0].isNull(); }
    int renders() const { return m_renders; }

private:
    friend class PosterCardPainter;
    // What the content picture was drawn for.
    struct Key
    {
        int surfaceW, surfaceH, posterW, posterH, w;
        bool selected;
        qint64 image;
        qreal ratio;
        bool operator==(const Key &) const = default;
    };
    QImage m_image;
    // The card's content (shadow, surface, poster, badges, texts) at each look's scale: at rest
    // and selected, so a card going back to rest draws what it drew before.
    QImage m_content[2];
    Key m_key[2]{};
    // Texts laid out for one font size and width.
    QStaticText m_title;
    QStaticText m_year;
    QStaticText m_rating;
    QStaticText m_resolution;
    qreal m_textSize = -1;
    qreal m_textWidth = -1;
    qreal m_smallSize = -1;
    int m_renders = 0;
};

class PosterCardPainter
{
public:
    explicit PosterCardPainter(PosterCardLook look = PosterCardLooks::movie());

    const PosterCardLook &look() const { return m_look; }

    // The box width of a card (cw, or cw + widen while widened; `widen` eases between 0 and 1).
    qreal boxWidth(qreal cardWidth, qreal widen) const { return cardWidth + m_look.widen * widen; }
    qreal titleSize(qreal w) const { return w * m_look.titleSize; }
    // The poster area's size, for picture requests.
    QSizeF posterSize(qreal w, qreal cardWidth, bool selected, bool widened) const;

    PosterCardGeometry geometry(const QRectF &box, qreal w, qreal cardWidth, bool selected, bool widened,
                                const PosterCardItem &item) const;
    // The scale about the box's centre at `progress` (0 the rest look, 1 the selected one).
    QSizeF scaleAt(qreal progress) const;

    // Makes the content picture of a look ahead of its first paint (idle time, not a key's frame).
    void prepare(const QSizeF &box, qreal w, qreal cardWidth, bool selected, bool widened,
                 const PosterCardItem &item, PosterCardCache &cache, qreal ratio) const;

    // Draws one card into `box`. `progress` eases the scale; `selected` and `widened` switch the
    // inner sizes and colours at once. `endHeight` is the height the box is heading for while its
    // row eases (0: the box's own); the content is laid out for it and squeezed into a box still
    // growing towards it, as a widening box squeezes the widened content.
    void paint(QPainter &p, const QRectF &box, qreal w, qreal cardWidth, bool selected, bool widened,
               qreal progress, const PosterCardItem &item, PosterCardCache &cache, qreal endHeight = 0) const;

private:
    void layoutTexts(PosterCardCache &cache, qreal size, qreal width, qreal small, const PosterCardItem &item) const;
    void paintShadow(QPainter &p, const QRectF &surface, int elevation) const;
    QPixmap surface(qreal ratio, const QSizeF &scale, const QRectF &area, bool selected) const;
    void renderContent(PosterCardCache &cache, const PosterCardGeometry &g, qreal w, bool selected,
                       const PosterCardItem &item, qreal ratio) const;
    // The content picture of the look, made when missing or drawn for other sizes.
    const QImage &content(const QSizeF &box, qreal w, qreal cardWidth, bool selected, bool widened,
                           const PosterCardItem &item, PosterCardCache &cache, qreal ratio) const;

    PosterCardLook m_look;
};

// Asks the shared ImageLoader for posters on behalf of cards, at the size they are shown at, and
// tells the owner when one is ready. Non-web addresses fail at once (the fill stays).
class PosterImageRequests : public QObject
{
    Q_OBJECT
public:
    explicit PosterImageRequests(QObject *parent = nullptr, ImageLoader *loader = nullptr);

    // Loads `url` for card `index` unless it is already there or on its way at this size.
    void request(int index, const QString &url, const QSize &size, PosterCardCache &cache);
    void forget(int index);
    void clear();
    bool isPending(int index) const;

    // Runs on the GUI thread with the card and its picture (null when it failed).
    std::function<void(int index, const QImage &image)> onReady;

private:
    ImageLoader *loader() const;

    QPointer<ImageLoader> m_loader;
    QHash<int, QSize> m_asked;
    quint64 m_generation = 0;
};

// One card as a widget, for rows that hold their cards as widgets of their own. Clicks and the
// pointer entering are the owner's; the card never takes the keyboard focus.
class PosterCardWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected)
public:
    PosterCardWidget(const PosterCardLook &look, QWidget *parent = nullptr);

    void setItem(const PosterCardItem &item);
    const PosterCardItem &item() const { return m_item; }
    // The window width w and the card width cw; the widget takes its box size from them.
    void setSizes(qreal w, qreal cardWidth, int height);
    void setSelected(bool selected, bool widened = false);
    bool isSelected() const { return m_selected; }
    const PosterCardCache &cache() const { return m_cache; }

    std::function<void()> onClick;
    std::function<void()> onHover;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void requestPicture();

    PosterCardPainter m_painter;
    PosterCardItem m_item;
    PosterCardCache m_cache;
    PosterImageRequests *m_images = nullptr;
    QVariantAnimation *m_animation = nullptr;
    qreal m_w = 1280;
    qreal m_cardWidth = 170;
    qreal m_progress = 0;
    bool m_selected = false;
    bool m_widened = false;
};
