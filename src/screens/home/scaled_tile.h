#pragma once

#include "utils/widgets/image_view.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <functional>

class QPainter;
class YearTextWidget;

// A tile of the older home page. The tile keeps the size of its box; the card inside is drawn
// scaled about the box's centre (a little larger while selected) and, while selected, framed in
// the accent colour and lifted by a deeper shadow. Pictures are child views placed at their
// scaled rectangles; texts and badges are drawn above them with the same scale.
class ScaledTile : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key)
    Q_PROPERTY(bool selected READ isSelected)
public:
    struct Look
    {
        QSizeF selectedScale{1.0, 1.0};
        QSizeF restScale{1.0, 1.0};
        QColor selectedFill = Qt::transparent;
        QColor restFill = Qt::transparent;
        bool selectedFrame = true;          // 3 px accent while selected
        QColor restFrame = Qt::transparent; // 1 px at rest, when not transparent
        qreal radius = 8;
        int selectedElevation = 10;
        int restElevation = 1;
    };

    ScaledTile(const QString &key, const Look &look, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // Sizes the tile: its box and, in the box's coordinates before scaling, the card.
    void setBox(const QSize &box, const QRectF &card);
    // Only the card, for a tile sized by its parent's layout.
    void setCard(const QRectF &card);
    QRectF cardRect() const { return m_card; }
    // The scale the card is drawn at; a tile that eases between its looks gives its own.
    virtual QSizeF scale() const { return m_selected ? m_look.selectedScale : m_look.restScale; }
    // The card as it is shown (scaled).
    QRectF shownCardRect() const { return scaling().mapRect(m_card); }

    std::function<void()> onClick;
    std::function<void()> onHover;

protected:
    // From the unscaled layout to the tile: a scale about the box's centre.
    QTransform scaling() const;
    // A picture view of this tile, kept under the texts.
    ImageView *addPicture(ImageView::Fit fit, qreal radius);
    void placePicture(QWidget *view, const QRectF &unscaled);
    // Places the child views for the current box and scale.
    virtual void layoutContent() { }
    // The card's background (the painter is scaled); by default the look's fill.
    virtual void paintCard(QPainter &p, const QRectF &card);
    // Texts and badges above the pictures (the painter is scaled).
    virtual void paintOver(QPainter &p) { Q_UNUSED(p); }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

    // A small red badge with `text` at `corner`: its top right corner when `alignRight`, else its
    // top left one.
    static void paintBadge(QPainter &p, const QString &text, const QPointF &corner, bool alignRight,
                           qreal height = 15);
    static qreal textSize(int windowWidth);

private:
    class Overlay;
    void relayout();
    void paintFrame(QPainter &p);

    QString m_key;
    Look m_look;
    bool m_selected = false;
    QRectF m_card;
    Overlay *m_overlay = nullptr;
};

// A title of a home row: the poster with its resolution badge, adult mark and rating, the title
// and the year below it.
class PosterCard : public ScaledTile
{
    Q_OBJECT
public:
    PosterCard(const QString &key, QWidget *parent = nullptr);

    void setTitle(const QString &poster, const QString &title, const QString &year,
                  const QString &resolution, const QString &rating, bool adult);
    void layoutFor(int windowWidth);
    QString title() const { return m_title; }

protected:
    void layoutContent() override;
    void paintOver(QPainter &p) override;

private:
    ImageView *m_poster = nullptr;
    YearTextWidget *m_year = nullptr;
    QString m_title;
    QString m_resolution;
    QString m_rating;
    bool m_adult = false;
    int m_w = 1280;
};

// A live channel: its logo in the card, the "banner_text" badge, the title below.
class ChannelTile : public ScaledTile
{
    Q_OBJECT
public:
    ChannelTile(const QString &key, QWidget *parent = nullptr);

    void setChannel(const QString &logo, const QString &title, const QString &badge);
    void layoutFor(int windowWidth, int height);
    QString title() const { return m_title; }

protected:
    void layoutContent() override;
    void paintOver(QPainter &p) override;

private:
    ImageView *m_logo = nullptr;
    QString m_title;
    QString m_badge;
};

// "See More" on the blue-grey gradient, at the end of the live strip and of every home row.
class SeeMoreTile : public ScaledTile
{
    Q_OBJECT
public:
    enum class Variant { Live, Row };

    SeeMoreTile(Variant variant, const QString &key, QWidget *parent = nullptr);

    Variant variant() const { return m_variant; }
    void layoutFor(int windowWidth, int height);

protected:
    void paintCard(QPainter &p, const QRectF &card) override;
    void paintOver(QPainter &p) override;

private:
    Variant m_variant;
};

// One banner of the carousel: the picture, rounded, full size and framed while selected.
class BannerTile : public ScaledTile
{
    Q_OBJECT
public:
    BannerTile(const QString &key, const QString &picture, QWidget *parent = nullptr);

    QString picture() const;

protected:
    void layoutContent() override;
    // Sized by the carousel: the card is the whole tile.
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_picture = nullptr;
};
