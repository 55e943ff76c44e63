#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

// The remote-control focus container around a view. It has a focus handle of its own (it is
// focusable) but never takes the focus by itself. While it or a view inside it holds the focus:
// - a press of Select or Enter runs the activation callback once and is consumed (held keys do
//   not repeat it);
// - every other key event that reaches it (presses and releases alike, in practice the release
//   that follows a focus move) flips a flag and runs the focus callback with it, and is left
//   unhandled, so arrow keys still move the focus.
// Views inside it are marked as handling the activation keys themselves: a button inside reacts to
// Select and Enter through the container only, so one key press never activates twice. A click on
// the view inside still does whatever the view does on a click.
class RemoteFocusContainer : public QWidget
{
    Q_OBJECT
public:
    using ActivateCallback = std::function<void()>;
    using FocusCallback = std::function<void(bool)>;

    explicit RemoteFocusContainer(QWidget *child = nullptr, QWidget *parent = nullptr);

    // Takes ownership of `child` and replaces (and deletes) the previous one.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }

    void setOnActivate(ActivateCallback callback) { m_onActivate = std::move(callback); }
    void setOnFocus(FocusCallback callback) { m_onFocus = std::move(callback); }

    // The flag that every non-activating key event flips.
    bool flag() const { return m_flag; }
    // True while the container or a view inside it holds the focus.
    bool containsFocus() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the event was consumed.
    bool handleKey(QKeyEvent *event);
    void watch(QWidget *widget);
    void unwatch(QWidget *widget);

    QWidget *m_child = nullptr;
    ActivateCallback m_onActivate;
    FocusCallback m_onFocus;
    bool m_flag = false;
};
