#pragma once

#include <QWidget>

class QKeyEvent;

// A focusable control of the title pages and link choosers (back button, action button, link
// row). It takes the focus by keyboard and by click; Select, Enter, Return and the keypad's
// Enter pressed on it emit activated() once per press (held keys do not repeat it), a click
// emits clicked(). Arrow keys pass on, so the page's directional focus movement sees them.
// The owner draws the highlight from its own selection key with setHighlighted().
class TitleControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool highlighted READ isHighlighted)
public:
    explicit TitleControl(QWidget *parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

Q_SIGNALS:
    void activated();
    void clicked();
    void focusChanged(bool hasFocus);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_highlighted = false;
    bool m_pressed = false;
};
