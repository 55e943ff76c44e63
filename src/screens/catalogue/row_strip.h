#pragma once

#include <QRectF>
#include <QStringList>
#include <QWidget>

#include "utils/widgets/focus_look.h"

#include <functional>

// The cards of one browser row, whatever they are (poster cards, live tiles). The strip never
// takes the focus: the row around it does, and the page's selection key says which card is
// drawn selected. The browser only places the strip, tells it its sizes and its selection, and
// asks where a card is so the row can scroll to it.
class RowStrip : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual int count() const = 0;
    virtual const QStringList &keys() const = 0;
    // The window width w and the nominal card width, read again on every build.
    virtual void setSizes(qreal w, qreal cardWidth) = 0;
    // The card drawn selected (-1 none) and whether its row is the current one.
    virtual void setSelection(int column, bool widened) = 0;
    virtual int selectedColumn() const = 0;
    // Where card `column` is in the strip once any easing is over.
    virtual QRectF cardBox(int column) const = 0;
    // Lets go of pictures while the row is far from sight; cards ask again when shown.
    virtual void releasePictures() { }
    // The height the strip is heading for while its row eases (0: its own height).
    virtual void setEndHeight(int height) { Q_UNUSED(height) }
    // Makes ready, once the next frame is out, how card `column` looks when selected (in a strip
    // `endHeight` high, widened or not), so the key that selects it paints at once.
    virtual void prepareSelection(int column, bool widened, int endHeight)
    {
        Q_UNUSED(column) Q_UNUSED(widened) Q_UNUSED(endHeight)
    }

    // The strip is drawn focused while it draws a card selected; the card is the part in view.
    void markSelection(int column)
    {
        FocusLook::set(this, column >= 0);
        FocusLook::setRect(this, column >= 0 ? cardBox(column).toAlignedRect() : QRect());
    }

    std::function<void(int column)> onClick;
    std::function<void(int column)> onHover;
};
