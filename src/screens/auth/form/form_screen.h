#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class AppProvider;
class AppStores;
class FieldWrapper;
class FormTextField;
class QPropertyAnimation;
class QScrollArea;

// What the sign-in and recovery screens share: the page colour, one vertical scroll view, the
// screen as the scope of the arrow-key traversal, a redraw of the highlights whenever the
// keyboard focus moves inside the screen, leaving the screen, and what their forms have in
// common: a column of fields and its keys, the passwords shown as dots or text, and the control
// the form highlights itself.
class FormScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScrollAnimationMs = 300;

    AppStores &stores() const { return m_stores; }
    AppProvider &app() const;

    QScrollArea *scrollArea() const { return m_scroll; }
    int scrollOffset() const;
    // Moves the form's scroll view to `offset` (as far as it can scroll) over 300 ms with a
    // bounce-in curve; a move under way gives way to the new one.
    void animateScrollTo(int offset);
    // Where the scroll view is heading (its position when nothing moves).
    int scrollTarget() const;

    // Leaves this screen for the one beneath (never the last screen of the application).
    void pop();

    // True while the form's passwords show as dots.
    bool obscurePassword() const { return m_obscurePassword; }
    // The control the form highlights by its own rule rather than by the focus; empty for none.
    QString selectionKey() const { return m_selectionKey; }

protected:
    FormScreen(AppStores &stores, const QString &name, QWidget *parent);
    ~FormScreen() override;

    // The form's scroll view around `content`, inset `inset` pixels on every side; the content
    // is centred vertically while it is shorter than the view.
    QScrollArea *createScrollArea(QWidget *content, int inset = 16);
    // The same scroll view as the whole of the screen.
    void setContent(QWidget *content);
    // Keeps `box` at 60 % of the screen's width, and never narrower than 280 pixels.
    void setFormBox(QWidget *box);

    // One of a column of fields: the scroll offsets it brings the form to before the on-screen
    // keyboard types into it, and when Up leaves it for the field above.
    struct FieldStop
    {
        FieldWrapper *wrapper;
        int typingScroll;
        int upScroll;
    };
    // Wires the keys of a column of fields, top to bottom. Select and Enter type into a field:
    // with the computer's keyboard ("kboard") the text field takes the focus, otherwise the
    // keyboard sheet opens above it. Down moves to the field below (from the last one to
    // `below`, or on to the screen's traversal when there is none); Up to the field above (from
    // the first one it only scrolls). A click on a field's margin gives its text field the focus.
    void chainFields(const QList<FieldStop> &fields, QWidget *below);

    // Redraws what follows the focus; runs whenever the focus enters, leaves or moves inside.
    virtual void refresh() { }
    // Runs before refresh() when the focus moves from `old` to `now`, one of them inside.
    virtual void focusMoved(QWidget *old, QWidget *now)
    {
        Q_UNUSED(old);
        Q_UNUSED(now);
    }
    // Shows the passwords of `fields` as dots, or as text again, and redraws.
    void toggleObscure(const QList<FormTextField *> &fields);
    // Redraws when the key changes.
    void setSelectionKey(const QString &key);

    // True when the focus moved into or out of `area` (itself or a view inside it).
    static bool crossed(const QWidget *area, const QWidget *old, const QWidget *now);

    // The control an arrow key moves to while the screen itself holds the focus; the navigator
    // also gives it the focus when the screen is left without one, so typing never goes nowhere.
    void setEntryControl(QWidget *control);
    // Gives `control` the focus as soon as the screen can take it: at once, and again when the
    // screen is first shown should the focus have gone elsewhere by then.
    void setInitialFocus(QWidget *control);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void typeInto(FieldWrapper *wrapper, int scrollOffset);

    AppStores &m_stores;
    QScrollArea *m_scroll = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    QPointer<QWidget> m_entry;
    QPointer<QWidget> m_initialFocus;
    QPointer<QWidget> m_formBox;
    bool m_obscurePassword = true;
    QString m_selectionKey;
    bool m_shownOnce = false;
    QMetaObject::Connection m_focusConnection;
};
