#pragma once

#include <QHBoxLayout>

// The strip layout of a home section. Laid out as its QHBoxLayout base would (tiles side by side
// from the left at their own sizes), with two differences once `setPlacesTiles` is on, both so
// that a change of selection moves only the tiles it changes:
//  - tiles whose look is easing are placed from their unrounded widths. Two tiles that
//    trade looks keep the sum of their widths, so the tiles after them stay where they are; with
//    each width rounded on its own they would step a pixel back and forth on every frame, and
//    every step repaints the rest of the row;
//  - with `setTopAligned`, the tiles stand at the top of the strip. Centred as one box as tall as
//    the tallest tile, the whole row bobbed while one tile shrank and its neighbour grew.
class TileRowLayout : public QHBoxLayout
{
public:
    using QHBoxLayout::QHBoxLayout;

    void setPlacesTiles(bool on) { m_placesTiles = on; }
    void setTopAligned(bool on) { m_topAligned = on; }

    void setGeometry(const QRect &rect) override;

private:
    bool m_placesTiles = false;
    bool m_topAligned = false;
};

// The column of home rows: laid out as its QVBoxLayout base would (each row at its own height,
// full width, one under the other), but rows that move down are moved from the bottom up. A row
// moved over the next one's old place cannot move its pixels (Qt paints it again, with every
// tile in it); moved in that order, none is ever moved over another, and when a row above grows,
// the rows below it slide without being painted again.
class RowColumnLayout : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    void setGeometry(const QRect &rect) override;
};
