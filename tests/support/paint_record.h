#pragma once

// What a widget paints, as its painters lay it out: a widget (with its children) is rendered onto
// a device whose paint engine keeps every drawing call instead of pixels. Each kept item carries
// its box in the rendered widget's coordinates (the painter's transform applied), the brush or pen
// colour it was drawn with, its text and font, and the transform's scale, so a test reads sizes,
// colours, texts and scales of what a member sees without comparing pixels.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;

struct PaintedItem
{
    enum Kind { Fill, Shape, Text, Picture, Line };
    Kind kind = Fill;
    QRectF rect;         // in the rendered widget's coordinates
    QRectF local;        // as the painter was given it, before its transform
    QColor colour;       // the brush of a fill or shape, the pen of a text or line
    QColor outline;      // the pen around a fill or shape; invalid without one
    qreal outlineWidth = 0;
    QString text;
    QFont font;
    qreal scaleX = 1;    // of the painter's transform
    qreal scaleY = 1;
    qreal opacity = 1;
};

class PaintRecord
{
public:
    // Renders `widget` and its visible children. `widget` must have been laid out (shown).
    static PaintRecord of(QWidget *widget);

    QList<PaintedItem> items;

    QList<PaintedItem> where(const std::function<bool(const PaintedItem &)> &test) const;
    // Every item of this kind, in the order drawn.
    QList<PaintedItem> ofKind(PaintedItem::Kind kind) const
    {
        return where([kind](const PaintedItem &i) { return i.kind == kind; });
    }
    // Texts drawn with exactly this text (a QLabel draws its text once per line).
    QList<PaintedItem> texts(const QString &text) const;
    // The first text drawn with exactly this text; a default item (empty text) when none.
    PaintedItem text(const QString &text) const;
    bool hasText(const QString &text) const { return !texts(text).isEmpty(); }
    // Every text drawn, in order.
    QStringList allTexts() const;
    // The texts drawn, run together: a line mixing scripts or fonts is drawn in several pieces.
    QString joinedText() const { return allTexts().join(QString()); }
    // Fills and shapes drawn in this colour (alpha included).
    QList<PaintedItem> filled(const QColor &colour) const;
    // The box around every plain fill in this colour: a widget's background is filled as the
    // rectangles of its region.
    QRectF filledArea(const QColor &colour) const;
    // Fills and shapes whose outline is this colour.
    QList<PaintedItem> outlined(const QColor &colour) const;
};

// True when the two boxes agree within `tolerance` pixels on each edge.
bool nearRect(const QRectF &a, const QRectF &b, qreal tolerance = 0.6);
