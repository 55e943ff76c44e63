/*
 * Records drawing calls instead of pixels. PaintRecord::of renders a widget into a
 * RecordingDevice, whose RecordingEngine appends one PaintedItem to the record's list per
 * rectangle, path, polygon, ellipse, line, picture or text item drawn. The engine follows the
 * painter's transform, brush, pen and opacity through state updates, so each item carries its
 * widget-space box, colours and scale. The query methods then filter that list by kind, text or
 * colour.
 */
#include "paint_record.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QWidget>

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature lets the painter pass each operation straight to these overrides
    // instead of converting it into other calls.
    explicit RecordingEngine(QList<PaintedItem> &out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) { }

    // There is no surface to prepare or flush, so starting and ending always succeed.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts of the state marked dirty are read, and the rest keep their last values.
    // Clipping and fonts are not tracked.
    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyOpacity)
            m_opacity = state.opacity();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(PaintedItem::Fill, rects[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(PaintedItem::Fill, QRectF(rects[i]));
    }
    // Paths and polygons are kept only as their bounding boxes.
    void drawPath(const QPainterPath &path) override { shape(PaintedItem::Shape, path.boundingRect()); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        shape(PaintedItem::Shape, QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode) override
    {
        QPolygonF poly;
        for (int i = 0; i < count; ++i)
            poly << QPointF(points[i]);
        shape(PaintedItem::Shape, poly.boundingRect());
    }
    void drawEllipse(const QRectF &r) override { shape(PaintedItem::Shape, r); }
    void drawEllipse(const QRect &r) override { shape(PaintedItem::Shape, QRectF(r)); }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // A line's box is the normalized rectangle between its end points, so a horizontal
            // line has zero height. Its colour comes from the pen, and it is recorded whatever the
            // pen style.
            PaintedItem item = base(PaintedItem::Line, QRectF(lines[i].p1(), lines[i].p2()).normalized());
            item.colour = m_pen.color();
            m_out.append(item);
        }
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            // Integer lines go through the floating-point overload, so both record identically.
            drawLines(&l, 1);
        }
    }
    // Points are not recorded.
    void drawPoints(const QPointF *, int) override { }
    void drawPoints(const QPoint *, int) override { }

    // Pictures keep only their target rectangle, with no colour.
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        m_out.append(base(PaintedItem::Picture, r));
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        m_out.append(base(PaintedItem::Picture, r));
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &, const QPointF &) override
    {
        m_out.append(base(PaintedItem::Picture, r));
    }

    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        // The box is built from the baseline point: with the baseline at y 20, ascent 12 and
        // descent 4, it spans y 8 with height 16.
        const QRectF r(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        PaintedItem item = base(PaintedItem::Text, r);
        item.text = ti.text();
        item.font = ti.font();
        item.colour = m_pen.color();
        m_out.append(item);
    }

private:
    PaintedItem base(PaintedItem::Kind kind, const QRectF &local) const
    {
        PaintedItem item;
        item.kind = kind;
        item.local = local;
        // mapRect gives the bounding box of the transformed rectangle, so a rotated item gets an
        // axis-aligned box.
        item.rect = m_transform.mapRect(local);
        // Each scale is the length of a transformed axis: scale(2,3) gives 2 and 3, and a
        // 90-degree rotation gives 1 and 1.
        item.scaleX = std::hypot(m_transform.m11(), m_transform.m12());
        item.scaleY = std::hypot(m_transform.m21(), m_transform.m22());
        item.opacity = m_opacity;
        return item;
    }

    void shape(PaintedItem::Kind kind, const QRectF &local)
    {
        // A shape with neither brush nor pen leaves nothing visible and is dropped.
        if (m_brush.style() == Qt::NoBrush && m_pen.style() == Qt::NoPen)
            return;
        PaintedItem item = base(kind, local);
        // A shape drawn only with a pen keeps an invalid colour, which filled() skips.
        if (m_brush.style() != Qt::NoBrush)
            item.colour = m_brush.color();
        if (m_pen.style() != Qt::NoPen) {
            item.outline = m_pen.color();
            item.outlineWidth = m_pen.widthF();
        }
        m_out.append(item);
    }

    QList<PaintedItem> &m_out;
    QTransform m_transform;
    QBrush m_brush;
    QPen m_pen;
    qreal m_opacity = 1;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(const QWidget *widget, QList<PaintedItem> &out) : m_widget(widget), m_engine(out) { }
    ~RecordingDevice() override = default;
    // paintEngine() is const, which is why the engine member is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Metrics come from the widget, so the painter sees the widget's size and DPI. A pixel ratio
    // of 1 keeps coordinates logical.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_widget->width();
        case PdmHeight:
            return m_widget->height();
        case PdmWidthMM:
            return m_widget->widthMM();
        case PdmHeightMM:
            return m_widget->heightMM();
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_widget->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_widget->logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the ratio times devicePixelRatioFScale(); with a ratio of 1 this
            // is the scale factor itself.
            return int(devicePixelRatioFScale());
        }
        return QPaintDevice::metric(m);
    }

private:
    const QWidget *m_widget;
    mutable RecordingEngine m_engine;
};

} // namespace

PaintRecord PaintRecord::of(QWidget *widget)
{
    PaintRecord record;
    RecordingDevice device(widget, record.items);
    // An empty region means the whole widget. The flags add the window background and children, so
    // items land in record.items in drawing order.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return record;
}

QList<PaintedItem> PaintRecord::where(const std::function<bool(const PaintedItem &)> &test) const
{
    QList<PaintedItem> out;
    for (const PaintedItem &item : items) {
        if (test(item))
            out.append(item);
    }
    return out;
}

QList<PaintedItem> PaintRecord::texts(const QString &text) const
{
    // The match is exact, so a line drawn in several pieces matches none of them; joinedText
    // covers that case.
    return where([&text](const PaintedItem &i) { return i.kind == PaintedItem::Text && i.text == text; });
}

PaintedItem PaintRecord::text(const QString &text) const
{
    const QList<PaintedItem> found = texts(text);
    return found.isEmpty() ? PaintedItem{} : found.first();
}

QStringList PaintRecord::allTexts() const
{
    QStringList out;
    for (const PaintedItem &item : items) {
        if (item.kind == PaintedItem::Text)
            out << item.text;
    }
    return out;
}

QList<PaintedItem> PaintRecord::filled(const QColor &colour) const
{
    return where([&colour](const PaintedItem &i) {
        // Comparing rgba means alpha must match too, and items without a brush colour never match.
        return (i.kind == PaintedItem::Fill || i.kind == PaintedItem::Shape) && i.colour.isValid()
            && i.colour.rgba() == colour.rgba();
    });
}

QRectF PaintRecord::filledArea(const QColor &colour) const
{
    QRectF area;
    // Only plain fills are united, not shapes. Rectangles (0,0,10,10) and (10,0,10,10) give
    // (0,0,20,10), and no fills give an empty rectangle.
    for (const PaintedItem &item : filled(colour)) {
        if (item.kind == PaintedItem::Fill)
            area = area.united(item.rect);
    }
    return area;
}

QList<PaintedItem> PaintRecord::outlined(const QColor &colour) const
{
    return where([&colour](const PaintedItem &i) {
        return (i.kind == PaintedItem::Fill || i.kind == PaintedItem::Shape) && i.outline.isValid()
            && i.outline.rgba() == colour.rgba();
    });
}

bool nearRect(const QRectF &a, const QRectF &b, qreal tolerance)
{
    // With the default tolerance of 0.6, an edge at 10.5 matches 10.0 but 10.7 does not.
    return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance
        && qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}
