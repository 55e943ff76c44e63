#pragma once

// The pieces of a chip page below the page itself: one chip (a gradient label tile that the
// keyboard, the pointer and a click reach) and one section of chips laid out as a grid or a wrap.
//
// A chip's cell never changes with its highlight: the tile is drawn scaled about the cell's
// centre inside it, so highlighting a chip moves none of its neighbours. A grid takes its column
// count from the page (the page reads it off the whole window's width); a wrap places compact
// chips side by side as they fit.

#include "model/category_models.h"
#include "utils/widgets/remote_focus_container.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class RadialGradientNewContainer;

// How one section of a chip page looks; the page's table fills one per section.
struct ChipLook
{
    enum class Layout { Grid, WrapFromLeft };

    Layout layout = Layout::Grid;
    QColor baseColor;
    QList<QColor> gradientColors;
    bool compact = false;
    // Width and height factors of the tile inside its cell.
    QSizeF scaleHighlighted{1.0, 1.0};
    QSizeF scaleOtherwise{1.0, 1.0};
};

class ChipWidget : public RemoteFocusContainer
{
    Q_OBJECT
public:
    ChipWidget(const MovieCategory &entry, const QString &key, const ChipLook &look,
               QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    const MovieCategory &entry() const { return m_entry; }
    bool isHighlighted() const;
    void setHighlighted(bool highlighted);
    // The tile as it would stand unscaled; the chip draws it scaled into drawnRect().
    RadialGradientNewContainer *tile() const { return m_tile; }
    QSizeF scale() const;
    QRectF drawnRect() const;

    // The tile's size when it lays itself out (compact chips); grids give their own cell.
    QSize sizeHint() const override;

    // The pointer entered the chip; a click on it (press and release inside).
    std::function<void()> onHover;
    std::function<void()> onClick;
    // The keyboard focus came or went (true: came).
    std::function<void(bool)> onFocusChanged;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:

    MovieCategory m_entry;
    QString m_key;
    ChipLook m_look;
    RadialGradientNewContainer *m_tile = nullptr;
    bool m_pressed = false;
};

class ChipSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellHeight = 75;
    static constexpr int kLineSpacing = 10;

    explicit ChipSection(const ChipLook &look, QWidget *parent = nullptr);

    const ChipLook &look() const { return m_look; }
    // Replaces every chip; the section owns them.
    void setChips(const QList<ChipWidget *> &chips);
    const QList<ChipWidget *> &chips() const { return m_chips; }
    // Grid columns; a wrap ignores them.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

    // Where each chip goes for a section `width` wide, in chip order.
    QList<QRect> cells(int width) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    ChipLook m_look;
    QList<ChipWidget *> m_chips;
    int m_columns = 3;
};
