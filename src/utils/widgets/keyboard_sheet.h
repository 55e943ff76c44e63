#pragma once

#include "utils/widgets/virtual_keyboard_widget.h"

#include <QWidget>

class QLineEdit;

// The modal bottom sheet that shows the on-screen keyboard for one text field. The screen
// beneath is dimmed and takes no input; the keyboard's keys edit the field's text directly.
// Return closes the sheet and then runs the form's return callback with true. A click on the
// dimmed screen or Escape closes it without Return (the callback does not run).
class KeyboardSheet : public QWidget
{
    Q_OBJECT
public:
    KeyboardSheet(QLineEdit *textController, VirtualKeyboardWidget::ReturnCallback onReturn,
                  QWidget *parent = nullptr);

    VirtualKeyboardWidget *keyboard() const { return m_keyboard; }
    void closeSheet();

    // Opens the sheet on the navigator that holds `context`; nullptr when there is none.
    static KeyboardSheet *open(QWidget *context, QLineEdit *textController,
                               VirtualKeyboardWidget::ReturnCallback onReturn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void relayout();

    VirtualKeyboardWidget *m_keyboard = nullptr;
    bool m_closing = false;
    bool m_barrierPressed = false;
};
