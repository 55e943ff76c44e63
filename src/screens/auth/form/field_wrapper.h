#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FormTextField;
class QLineEdit;

// The focusable wrapper around a text field of the sign-in forms. Arrow keys move the keyboard
// focus from wrapper to wrapper, and the text field inside takes the focus only for typing.
//
// A key press reaches the wrapper when it holds the focus itself or when the text field left
// the key unhandled (the field keeps Left, Right and every character). Of those presses
// (auto-repeats and releases are left alone):
// - Select and Enter run the activation callback and are consumed, so pressing them while
//   typing leaves the focus in the text field;
// - Down and Up run their callbacks, which say whether they handled the key; an unhandled arrow
//   travels on to the screen's directional traversal;
// - a printable character or an editing key (BackSpace, Delete, select all, paste...), while the
//   wrapper itself holds the focus and the text field takes typing, moves the focus into the
//   text field and acts there;
// - every other key is left unhandled.
// A click on the wrapper that the text field does not take (its margin, or anywhere while the
// text field is disabled) runs the click callback.
class FieldWrapper : public QWidget
{
    Q_OBJECT
    // Drawn focused: the wrapper itself holds the focus and its field's outline is lit. While the
    // text field holds the focus, the text field is the focused control.
    Q_PROPERTY(bool focusLook READ focusLook)
public:
    using Action = std::function<void()>;
    // Returns true when it handled the key.
    using ArrowHandler = std::function<bool()>;

    explicit FieldWrapper(FormTextField *field, QWidget *parent = nullptr);
    // A labelled field in a new wrapper; the wrapper is named `name` + "Wrapper" and its text
    // field `name` + "Field".
    static FieldWrapper *create(const QString &label, char32_t icon, const QString &name,
                                bool obscured = false);

    // Shows each validator's message under its field (an empty one clears it); true when every
    // message is empty.
    static bool showErrors(const QList<QPair<FieldWrapper *, QString>> &checks);

    FormTextField *field() const { return m_field; }
    QLineEdit *lineEdit() const;

    void setOnActivate(Action action) { m_onActivate = std::move(action); }
    void setOnDown(ArrowHandler handler) { m_onDown = std::move(handler); }
    void setOnUp(ArrowHandler handler) { m_onUp = std::move(handler); }
    void setOnClick(Action action) { m_onClick = std::move(action); }

    // Room between the wrapper's edge and the field, and a thin rounded border drawn there;
    // no colour draws no border.
    void setBoxMargin(int margin);
    void setBoxBorder(std::optional<QColor> color);
    std::optional<QColor> boxBorder() const { return m_border; }

    // True while the wrapper or the text field inside it holds the focus.
    bool containsFocus() const;
    bool focusLook() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FormTextField *m_field;
    Action m_onActivate;
    ArrowHandler m_onDown;
    ArrowHandler m_onUp;
    Action m_onClick;
    std::optional<QColor> m_border;
    bool m_pressed = false;
};
