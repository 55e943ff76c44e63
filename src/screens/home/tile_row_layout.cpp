/*
 * Box layouts that place each non-empty item themselves from its size hint, inside the contents
 * margins and with the layout's spacing. The row defers to QHBoxLayout unless tile placement is
 * on. The column stacks rows at full width and applies their new rectangles in two passes, ordered
 * by the direction each row moves.
 */
#include "screens/home/tile_row_layout.h"

#include "screens/home/home_widgets.h"

#include <QList>
#include <QPair>
#include <QWidget>

void TileRowLayout::setGeometry(const QRect &rect)
{
    if (!m_placesTiles) {
        QHBoxLayout::setGeometry(rect);
        return;
    }
    // Only records the rectangle; the box layout's own placement is skipped because every item is
    // placed below.
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();

    int tallest = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (!item->isEmpty())
            tallest = qMax(tallest, item->sizeHint().height());
    }
    int top = inner.top();
    // Centred by the tallest visible tile: an inner height of 100 and a tallest tile of 60 add 20
    // to top. A tile taller than the strip keeps top at the inner edge.
    if (!m_topAligned && tallest < inner.height())
        top += (inner.height() - tallest) / 2;

    // Resting tiles step by whole pixels, as the box layout does; a run of easing tiles advances
    // by their exact widths and the next resting tile starts where that run ends, rounded.
    qreal cursor = inner.left();
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // With a gap of 8, an easing tile 80.4 wide at x 0 leaves the cursor at 88.4, so the next
        // tile starts at 88. A resting tile 80 wide at 88 then leaves it at exactly 176.
        const int x = qRound(cursor);
        const auto *tile = qobject_cast<const HomeTile *>(item->widget());
        if (tile && tile->isChanging())
            cursor += tile->lookSize().width() + gap;
        else
            cursor = x + size.width() + gap;
        item->setGeometry(QRect(QPoint(x, top), size));
    }
}

void RowColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QList<QPair<QLayoutItem *, QRect>> places;
    int y = inner.top();
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->isEmpty())
            continue;
        const int height = item->sizeHint().height();
        places.append({item, QRect(inner.left(), y, inner.width(), height)});
        y += height + spacing();
    }
    // First pass, bottom row first: only rows whose new top lies below their current one move,
    // each into space the row under it has already left.
    for (auto it = places.crbegin(); it != places.crend(); ++it) {
        if (it->second.top() > it->first->geometry().top())
            it->first->setGeometry(it->second);
    }
    // Second pass, top down: applies whatever still differs, such as rows moving up or changing
    // height. Rows already moved compare equal and are skipped.
    for (const auto &place : std::as_const(places)) {
        if (place.first->geometry() != place.second)
            place.first->setGeometry(place.second);
    }
}
