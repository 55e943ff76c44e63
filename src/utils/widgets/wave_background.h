#pragma once

#include <QColor>
#include <QWidget>

// A flat colour clipped to a wave: down the left edge to `depth` of the height, a quadratic
// curve through the middle of the bottom edge to the same depth on the right, and up again.
// The start screens, the recovery steps and the payment pages lay their content over it.
class WaveBackground : public QWidget
{
    Q_OBJECT
public:
    explicit WaveBackground(const QColor &color, qreal depth = 0.8, QWidget *parent = nullptr);

    // The clip of a box of `size`.
    static QPainterPath wavePath(const QSizeF &size, qreal depth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    qreal m_depth;
};

// The background of the recovery steps, the payment pages and the PIN screens: the dark grey
// wave (0xFF37393F) meeting the side edges at four fifths of the height and reaching the bottom
// edge in the middle. Laid first, behind everything else on the page.
WaveBackground *buildBackground(QWidget *parent = nullptr);
