#pragma once

#include <QColor>
#include <QGradientStops>
#include <QList>
#include <QString>
#include <QWidget>

// The gradient label tile of the genre, tag and collection pages: a centred white label over a
// radial gradient of the base colour and the further colours, in order. A fixed 100 by 200 tile
// with 5 pixels of margin left and right, or, compact, a tile as wide as its label with 5 pixels
// of padding. Highlighted, it has a yellow frame.
class RadialGradientNewContainer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTileWidth = 100;
    static constexpr int kTileHeight = 200;
    static constexpr int kMargin = 5;
    static constexpr int kPadding = 5;

    RadialGradientNewContainer(const QString &labelText, const QColor &baseColor,
                               const QList<QColor> &gradientColors, bool isCompact = false,
                               bool isHighlighted = false, QWidget *parent = nullptr);

    // One stop per colour: colour i of C at i/(C+1) (two colours at 1/3 and 2/3).
    static QGradientStops gradientStops(const QColor &baseColor, const QList<QColor> &gradientColors);

    QString labelText() const { return m_label; }
    bool isCompact() const { return m_compact; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The painted tile inside the widget.
    QRect tileRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_base;
    QList<QColor> m_further;
    bool m_compact = false;
    bool m_highlighted = false;
};
