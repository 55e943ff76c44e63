#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// A labelled on/off switch: the on text in the on colour while on, else the off text in the off
// colour, then the switch itself. The switch does not keep its own state: a click reports the
// flipped value through the change callback and the owner sets the value. It never takes the
// focus; the row around it handles the keys.
class CustomSwitch : public QWidget
{
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(bool)>;

    static inline const QColor kGreen = QColor(0x4C, 0xAF, 0x50);
    static inline const QColor kRed = QColor(0xF4, 0x43, 0x36);

    CustomSwitch(const QString &onText, const QString &offText, const QColor &onColor, const QColor &offColor,
                 ChangeCallback onChanged, bool value, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    QString label() const { return m_value ? m_onText : m_offText; }
    QColor labelColor() const { return m_value ? m_onColor : m_offColor; }
    // Where the switch itself is drawn (a click elsewhere does nothing).
    QRect switchRect() const;

    // Draws the label and the switch at `scale` of their size (1 by default), for a row that
    // grows and shrinks with its selection.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int labelWidth() const;

    QString m_onText;
    QString m_offText;
    QColor m_onColor;
    QColor m_offColor;
    ChangeCallback m_onChanged;
    bool m_value;
    bool m_pressed = false;
    qreal m_scale = 1.0;
};
