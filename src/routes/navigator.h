#pragma once

#include "routes/routes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class AppStores;

// The one stack of screens in the main window. Pages and dialogs are entries of the same stack:
// a page covers everything below it, a dialog is an overlay drawn above the page beneath it.
// Nothing here blocks: a caller that waits for an entry to go hands a callback, which runs once
// the event that removed the entry has been handled (also when the entry was removed by a reset
// of the stack).
//
// The application installs its navigator as the global one (the request layer reaches it from
// outside any view); tests make their own.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    using ClosedCallback = std::function<void()>;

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

    AppStores &m_stores;
    RouteTable m_routes;
    std::vector<Entry> m_entries;
};
