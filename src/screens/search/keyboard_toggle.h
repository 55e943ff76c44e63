#pragma once

#include <QWidget>

// The strip above the remote search's keyboard that shows and hides it: an arrow up while the
// keyboard is hidden, down while it is shown; accent-coloured while it holds the focus.
// Select, Enter or a click toggles; every other key travels on to the directional focus.
class KeyboardToggle : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardToggle(QWidget *parent = nullptr);

    void setKeyboardShown(bool shown);
    bool keyboardShown() const { return m_shown; }
    // What the arrow shows: "up" or "down".
    QString arrow() const;

Q_SIGNALS:
    void toggled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_shown = true;
    bool m_pressed = false;
};
