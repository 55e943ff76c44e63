#pragma once

#include "routes/routes.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class AppStores;
class QKeyEvent;

// The one stack of screens in the main window. Pages and dialogs are entries of the same stack:
// a page covers everything below it, a dialog is an overlay drawn above the page beneath it.
// Nothing here blocks: a caller that waits for an entry to go hands a callback, which runs once
// the event that removed the entry has been handled (also when the entry was removed by a reset
// of the stack).
//
// The application installs its navigator as the global one (the request layer reaches it from
// outside any view); tests make their own.
//
// Keys: Escape and the remote's Back anywhere in the window are a back request (back()). The
// keyboard focus is never left nowhere: after every change of the stack, and whenever the focus
// is lost, the top entry's default control takes it once the event loop is idle, unless
// something inside that entry took it meanwhile (a page's own choice always wins).
class Navigator : public QWidget
{
    Q_OBJECT
public:
    using ClosedCallback = std::function<void()>;
    using BackHook = std::function<bool()>;

    explicit Navigator(AppStores &stores, QWidget *parent = nullptr);
    ~Navigator() override;

    static Navigator *instance();
    static void setInstance(Navigator *navigator);
    // The navigator that holds `context`, or the global one when `context` is in none.
    static Navigator *of(const QWidget *context);

    AppStores &stores() const { return m_stores; }

    void setRoutes(RouteTable routes) { m_routes = std::move(routes); }
    const RouteTable &routes() const { return m_routes; }
    // A new screen for a route name; nullptr (and a log line) for a name the table lacks.
    QWidget *buildRoute(const QString &name);

    // Each takes ownership of the widget. `onClosed` runs after the entry has been removed.
    void push(QWidget *page, ClosedCallback onClosed = {});
    // Replaces the top entry; the replaced one is destroyed and cannot be returned to.
    void pushReplacement(QWidget *page, ClosedCallback onClosed = {});
    // Leaves `page` as the only entry: every other page and dialog is removed.
    void pushAndRemoveAll(QWidget *page, ClosedCallback onClosed = {});
    void showDialog(QWidget *dialog, ClosedCallback onClosed = {});
    // Pushes `page` directly above `anchor`: every page and dialog above `anchor` is removed in
    // the same step. False (and `page` left to the caller) when `anchor` is not an entry.
    bool pushAbove(QWidget *anchor, QWidget *page, ClosedCallback onClosed = {});

    // Removes this entry wherever it is in the stack (a dialog closes itself this way, never
    // "whatever is on top"). False when `entry` is not an entry of this navigator.
    bool remove(QWidget *entry);
    // Going back: removes the top entry unless it is the only one.
    bool maybePop();
    // What Escape, the remote's Back and a page's own back control do: the top entry's back hook
    // runs first (true: handled); else a dialog closes, else the top page is popped. At the
    // root, without a hook, nothing happens. True when something was done.
    bool back();

    // Both may be called before the entry is shown; they live as long as the entry does.
    // `hook` runs first when a back request reaches `entry` as the top entry.
    static void setBackHook(QWidget *entry, BackHook hook);
    // The control that takes the focus when `entry` is on top and nothing inside it holds the
    // focus. Entries that name none get their first focusable child.
    static void setDefaultFocus(QWidget *entry, QWidget *control);
    // The named control when it can take the focus, else the first focusable child; nullptr
    // when the entry has no focusable control.
    static QWidget *defaultFocus(const QWidget *entry);
    static bool isBackKey(const QKeyEvent *event);
    // A widget (or an ancestor of it below the navigator) with this property set to true reads
    // Escape and Back itself; the navigator leaves those keys to it.
    static constexpr const char *kHandlesBackKeysProperty = "handlesBackKeys";
    bool canPop() const { return m_entries.size() > 1; }

    int depth() const { return int(m_entries.size()); }
    QWidget *top() const;
    QWidget *topPage() const;
    QList<QWidget *> entries() const;
    bool isDialog(const QWidget *entry) const;
    // The entry that holds `descendant` (or is it), nullptr when there is none.
    QWidget *entryOf(const QWidget *descendant) const;

Q_SIGNALS:
    // After an entry has been added and the stack has settled.
    void pushed(QWidget *entry);
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        bool dialog = false;
        ClosedCallback onClosed;
        QPointer<QWidget> savedFocus; // where the focus was when this entry was covered
    };

    void add(QWidget *widget, bool dialog, ClosedCallback onClosed);
    // Takes the entries out of the stack; their widgets go, their callbacks are scheduled.
    void discard(std::vector<Entry> removed);
    void settle();
    void restoreFocus(Entry &entry);
    int indexOf(const QWidget *widget) const;
    // Gives the focus to the top entry's default control when nothing inside it holds it.
    void scheduleFocusCheck();
    void ensureFocus();
    bool topHoldsFocus() const;
    bool isBackKeyForUs(QObject *watched, const QKeyEvent *event) const;

    AppStores &m_stores;
    RouteTable m_routes;
    std::vector<Entry> m_entries;
    QTimer m_focusCheck;
    // The window lost its activation in this pass of the event loop (see eventFilter).
    bool m_deactivatedNow = false;
};
