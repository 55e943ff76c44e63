#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class AppProvider;
class AppStores;
class QPropertyAnimation;
class QScrollArea;

// What the sign-in and recovery screens share: the page colour, one vertical scroll view, the
// screen as the scope of the arrow-key traversal, a redraw of the highlights whenever the
// keyboard focus moves inside the screen, and leaving the screen.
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

protected:
    FormScreen(AppStores &stores, const QString &name, QWidget *parent);
    ~FormScreen() override;

    // The form's scroll view around `content`, inset `inset` pixels on every side; the content
    // is centred vertically while it is shorter than the view.
    QScrollArea *createScrollArea(QWidget *content, int inset = 16);

    // Redraws what follows the focus; runs whenever the focus enters, leaves or moves inside.
    virtual void refresh() { }
    // Runs before refresh() when the focus moves from `old` to `now`, one of them inside.
    virtual void focusMoved(QWidget *old, QWidget *now)
    {
        Q_UNUSED(old);
        Q_UNUSED(now);
    }
    // True when the focus moved into or out of `area` (itself or a view inside it).
    static bool crossed(const QWidget *area, const QWidget *old, const QWidget *now);

    // The control an arrow key moves to while the screen itself holds the focus (a screen that
    // starts without a focused control).
    void setEntryControl(QWidget *control) { m_entry = control; }
    // Gives `control` the focus as soon as the screen can take it: at once, and again when the
    // screen is first shown should the focus have gone elsewhere by then.
    void setInitialFocus(QWidget *control);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    AppStores &m_stores;
    QScrollArea *m_scroll = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    QPointer<QWidget> m_entry;
    QPointer<QWidget> m_initialFocus;
    bool m_shownOnce = false;
    QMetaObject::Connection m_focusConnection;
};
