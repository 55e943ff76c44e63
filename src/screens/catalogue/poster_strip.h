#pragma once

#include "model/movie_info.h"
#include "screens/catalogue/poster_card.h"
#include "screens/catalogue/row_strip.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// The cards of one browser row, painted by one widget. A card is made (its texts read, its
// picture asked for) only when its part of the strip is first painted, so a long row costs what
// is visible. The strip never takes the focus: the row around it does, and the page's selection
// key says which card is drawn selected.
class PosterStrip : public RowStrip
{
    Q_OBJECT
public:
    PosterStrip(const PosterCardLook &look, QWidget *parent = nullptr);

    void setItems(const QList<MovieInfo> &items, const QStringList &keys);
    int count() const override { return int(m_items.size()); }
    const QStringList &keys() const override { return m_keys; }
    // The window width w and the card width cw, read again on every build.
    void setSizes(qreal w, qreal cardWidth) override;
    qreal windowWidth() const { return m_w; }
    qreal cardWidth() const { return m_cardWidth; }
    // The card drawn selected (-1 none) and whether it is widened (its row is the current one).
    // The change is shown at once and eased over the look's duration.
    void setSelection(int column, bool widened) override;
    int selectedColumn() const override { return m_selected; }
    bool isWidened() const { return m_widened; }

    // Where card `column` is in the strip once the easing is over.
    QRectF cardBox(int column) const override;
    // The card box as currently drawn.
    QRectF shownCardBox(int column) const;
    int columnAt(const QPoint &pos) const;
    // Cards made so far (painted at least once).
    int madeCards() const { return int(m_cards.size()); }
    const PosterCardItem *item(int column) const;
    // The drawn state of card `column` (null until it is made).
    const PosterCardCache *cache(int column) const;
    bool hasPicture(int column) const;
    // The geometry of card `column` as the painter lays it out for its current state.
    PosterCardGeometry geometry(int column) const;

    // Lets go of every picture (the loader keeps its own copies for a while); cards ask again
    // when they are painted next.
    void releasePictures() override;
    int heldPictures() const;
    void setEndHeight(int height) override;
    void prepareSelection(int column, bool widened, int endHeight) override;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Card
    {
        PosterCardItem item;
        PosterCardCache cache;
    };
    Card &card(int column);
    qreal widenAt(int column) const;
    qreal scaleAt(int column) const;
    void updateWidth();
    // Repaints card `column` where it is shown now, with all it may reach beyond its box.
    void updateCard(int column);
    // Repaints what a frame of the selection's easing changes.
    void updateEasing();
    void requestPicture(int column, Card &card);
    void releaseOutside(int first, int last);
    void postPrepare();
    // Whether card `column`'s selected look is one made ahead.
    bool isAhead(int column) const;
    // Makes card `column`'s selected look for a strip `height` high.
    void prepare(int column, bool widened, int height);
    // The height the cards are laid out for (the end height while the row eases).
    qreal endHeight() const { return m_endHeight > 0 ? m_endHeight : height(); }

    PosterCardPainter m_painter;
    QList<MovieInfo> m_items;
    QStringList m_keys;
    QHash<int, Card> m_cards;
    PosterImageRequests *m_images = nullptr;
    qreal m_w = 1280;
    qreal m_cardWidth = 170;
    int m_selected = -1;
    bool m_widened = false;
    // Easing: each card's progress (scale and widening) from where it was to where it goes.
    QVariantAnimation *m_animation = nullptr;
    qreal m_t = 1;
    QHash<int, QPair<qreal, qreal>> m_scaleFrom;
    QHash<int, QPair<qreal, qreal>> m_widenFrom;
    int m_pressed = -1;
    int m_hovered = -1;
    int m_endHeight = 0;
    // Selected looks to make once the frame in the making is out (see prepareSelection).
    struct Prepare
    {
        int column;
        bool widened;
        int endHeight;
    };
    // Looks asked for ahead by the page (beside those around the strip's own selection).
    QList<Prepare> m_ahead;
    bool m_preparePosted = false;
};
