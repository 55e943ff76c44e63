#include "routes/navigator.h"

#include "utils/crash_guard.h"
#include "utils/log.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {
QPointer<Navigator> g_navigator;

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// What an entry says about itself (its back hook, its default control). It rides on the entry
// as a child object, so it can be set before the entry is shown and goes with it.
class EntryTraits : public QObject
{
public:
    using QObject::QObject;
    Navigator::BackHook backHook;
    QPointer<QWidget> defaultFocus;
};

const char *const kTraitsName = "navigatorEntryTraits";

EntryTraits *traitsOf(const QWidget *entry)
{
    if (!entry)
        return nullptr;
    for (QObject *child : entry->children()) {
        if (child->objectName() == QLatin1String(kTraitsName)) {
            if (auto *traits = dynamic_cast<EntryTraits *>(child))
                return traits;
        }
    }
    return nullptr;
}

EntryTraits *ensureTraits(QWidget *entry)
{
    EntryTraits *traits = traitsOf(entry);
    if (!traits) {
        traits = new EntryTraits(entry);
        traits->setObjectName(QLatin1String(kTraitsName));
    }
    return traits;
}

bool canTakeFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}
} // namespace

Navigator::Navigator(AppStores &stores, QWidget *parent) : QWidget(parent), m_stores(stores)
{
    setObjectName(QStringLiteral("navigator"));
    // The check waits for the loop to be idle, and then once more for what was queued in the
    // meantime: a page's own "after the frame" focus choice comes first and wins.
    m_focusCheck.setSingleShot(true);
    m_focusCheck.setInterval(0);
    connect(&m_focusCheck, &QTimer::timeout, this, [this] {
        if (topHoldsFocus())
            return;
        QTimer::singleShot(0, this, [this] {
            guarded("navigator: focus check", [this] { ensureFocus(); });
        });
    });
    // A focused control that is hidden or deleted takes the focus with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isInside(now, top()))
            scheduleFocusCheck();
    });
    qApp->installEventFilter(this);
}

Navigator::~Navigator()
{
    qApp->removeEventFilter(this);
    // The entries are deleted after this body, and their focus goes with them: nothing of
    // ours may run then.
    disconnect(qApp, nullptr, this, nullptr);
    m_focusCheck.stop();
    // The entries go with their parent; a callback of theirs has nobody left to tell.
    for (Entry &entry : m_entries) {
        if (entry.widget)
            entry.widget->disconnect(this);
    }
    m_entries.clear();
}

Navigator *Navigator::instance()
{
    return g_navigator.data();
}

void Navigator::setInstance(Navigator *navigator)
{
    g_navigator = navigator;
}

Navigator *Navigator::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(navigator);
    }
    return instance();
}

QWidget *Navigator::buildRoute(const QString &name)
{
    const RouteBuilder *builder = findRoute(m_routes, name);
    if (!builder) {
        qCWarning(lcTavlion).noquote() << "No route named" << name;
        return nullptr;
    }
    return (*builder)(m_stores);
}

void Navigator::push(QWidget *page, ClosedCallback onClosed)
{
    add(page, false, std::move(onClosed));
}

void Navigator::pushReplacement(QWidget *page, ClosedCallback onClosed)
{
    std::vector<Entry> replaced;
    if (!m_entries.empty()) {
        replaced.push_back(std::move(m_entries.back()));
        m_entries.pop_back();
    }
    add(page, false, std::move(onClosed));
    discard(std::move(replaced));
}

void Navigator::pushAndRemoveAll(QWidget *page, ClosedCallback onClosed)
{
    std::vector<Entry> removed(std::make_move_iterator(m_entries.rbegin()),
                               std::make_move_iterator(m_entries.rend()));
    m_entries.clear();
    add(page, false, std::move(onClosed));
    discard(std::move(removed));
}

bool Navigator::pushAbove(QWidget *anchor, QWidget *page, ClosedCallback onClosed)
{
    const int i = indexOf(anchor);
    if (i < 0)
        return false;
    std::vector<Entry> removed(std::make_move_iterator(m_entries.rbegin()),
                               std::make_move_iterator(m_entries.rend() - (i + 1)));
    m_entries.erase(m_entries.begin() + (i + 1), m_entries.end());
    add(page, false, std::move(onClosed));
    discard(std::move(removed));
    return true;
}

void Navigator::showDialog(QWidget *dialog, ClosedCallback onClosed)
{
    add(dialog, true, std::move(onClosed));
}

void Navigator::add(QWidget *widget, bool dialog, ClosedCallback onClosed)
{
    Q_ASSERT(widget);
    if (!m_entries.empty()) {
        QWidget *focused = QApplication::focusWidget();
        Entry &covered = m_entries.back();
        covered.savedFocus = isInside(focused, covered.widget) ? focused : nullptr;
    }

    widget->setParent(this);
    if (!dialog)
        widget->setAutoFillBackground(true); // a page hides what lies beneath it
    // A screen may hold the focus itself (keys then reach it) but draws none: Tab passes it by.
    DirectionalFocus::passOnTab(widget);
    connect(widget, &QObject::destroyed, this, [this, widget] {
        // Someone deleted an entry behind our back: forget it as if it had been removed.
        // (A widget announces its end before its guarded pointers are cleared.)
        std::vector<Entry> gone;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->widget || it->widget.data() == widget) {
                it->widget = nullptr; // going already: nothing to hide or delete
                gone.push_back(std::move(*it));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        if (!gone.empty()) {
            discard(std::move(gone));
            settle();
            if (!m_entries.empty())
                restoreFocus(m_entries.back());
            Q_EMIT stackChanged();
        }
    });
    m_entries.push_back(Entry{widget, dialog, std::move(onClosed), nullptr});
    settle();

    // A newly shown screen takes the keyboard focus, so keys never reach what it covers. A
    // dialog's primary control takes it at once, so Return acts on it straight away; a page
    // gets time to choose (the idle check below gives it its default otherwise).
    if (isVisible() && !isInside(QApplication::focusWidget(), widget)) {
        QWidget *preferred = widget->focusWidget();
        if (!(preferred && preferred != widget && preferred->isVisible()) && dialog)
            preferred = defaultFocus(widget);
        if (preferred && preferred != widget && preferred->isVisible())
            preferred->setFocus(Qt::OtherFocusReason);
        else
            widget->setFocus(Qt::OtherFocusReason);
    }
    scheduleFocusCheck();
    Q_EMIT stackChanged();
    Q_EMIT pushed(widget);
}

bool Navigator::remove(QWidget *entry)
{
    const int i = indexOf(entry);
    if (i < 0)
        return false;
    QWidget *previousTop = top();
    std::vector<Entry> removed;
    removed.push_back(std::move(m_entries[size_t(i)]));
    m_entries.erase(m_entries.begin() + i);
    discard(std::move(removed));
    settle();
    if (top() != previousTop && !m_entries.empty())
        restoreFocus(m_entries.back());
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::maybePop()
{
    if (!canPop())
        return false;
    return remove(top());
}

bool Navigator::back()
{
    QWidget *entry = top();
    if (!entry)
        return false;
    if (EntryTraits *traits = traitsOf(entry); traits && traits->backHook) {
        // The hook may remove the entry itself: hold on to nothing of it afterwards.
        const BackHook hook = traits->backHook;
        if (hook())
            return true;
    }
    if (isDialog(entry))
        return remove(entry);
    return maybePop();
}

void Navigator::setBackHook(QWidget *entry, BackHook hook)
{
    if (entry)
        ensureTraits(entry)->backHook = std::move(hook);
}

void Navigator::setDefaultFocus(QWidget *entry, QWidget *control)
{
    if (entry)
        ensureTraits(entry)->defaultFocus = control;
}

QWidget *Navigator::defaultFocus(const QWidget *entry)
{
    if (!entry)
        return nullptr;
    if (EntryTraits *traits = traitsOf(entry)) {
        // A control the entry names explicitly may have any focus policy (a page's own key
        // handler often takes no Tab focus).
        QWidget *named = traits->defaultFocus;
        if (named && named->isVisible() && named->isEnabled() && isInside(named, entry))
            return named;
    }
    // The first control of the entry's own tab order.
    for (QWidget *w = entry->nextInFocusChain(); w && w != entry; w = w->nextInFocusChain()) {
        if (entry->isAncestorOf(w) && canTakeFocus(w))
            return w;
    }
    return nullptr;
}

bool Navigator::isBackKey(const QKeyEvent *event)
{
    return event && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool Navigator::isBackKeyForUs(QObject *watched, const QKeyEvent *event) const
{
    if (!isBackKey(event) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Only the key's first delivery: to the focused widget, or to the window when nothing in
    // it holds the focus. The same key passed on to the parents is not a second request.
    QWidget *focused = QApplication::focusWidget();
    if (focused ? widget != focused : widget != window())
        return false;
    if (widget != window() && !isAncestorOf(widget))
        return false;
    for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (w->property(kHandlesBackKeysProperty).toBool())
            return false;
    }
    return true;
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowDeactivate) {
        m_deactivatedNow = true;
        QTimer::singleShot(0, this, [this] { m_deactivatedNow = false; });
    }
    // The first video view makes Qt replace the window's native window by one that can show
    // GL content; the old one takes the keyboard with it. Where no window manager hands it
    // over (or one does not for a window it has not seen before), the keys would go nowhere.
    if (watched == window() && event->type() == QEvent::WinIdChange && m_deactivatedNow && window()->internalWinId()) {
        m_deactivatedNow = false;
        QTimer::singleShot(0, window(), [w = window()] { w->activateWindow(); });
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isBackKeyForUs(watched, key))
        return false;
    // A held key is one request: it must not close page after page.
    if (key->isAutoRepeat())
        return true;
    bool handled = false;
    guarded("navigator: back", [&] { handled = back(); });
    return handled;
}

void Navigator::scheduleFocusCheck()
{
    if (!m_focusCheck.isActive())
        m_focusCheck.start();
}

bool Navigator::topHoldsFocus() const
{
    QWidget *entry = top();
    // The window's focus child, not the application's: it stays put while another window
    // is active, and is what takes the keys when this one is active again.
    QWidget *focused = window()->focusWidget();
    if (!entry || !focused || !focused->isVisible() || !isInside(focused, entry))
        return false;
    if (focused != entry)
        return true;
    // The entry itself holding the focus: a bare page is no control (arrows and Return do
    // nothing there), and an entry that names its default wants the focus on it.
    const EntryTraits *traits = traitsOf(entry);
    if (traits && traits->defaultFocus)
        return false;
    return entry->focusPolicy() != Qt::NoFocus || !defaultFocus(entry);
}

void Navigator::ensureFocus()
{
    QWidget *entry = top();
    if (!entry || !isVisible() || topHoldsFocus())
        return;
    if (QWidget *control = defaultFocus(entry))
        control->setFocus(Qt::OtherFocusReason);
    else
        entry->setFocus(Qt::OtherFocusReason); // keys still reach the navigator (Escape)
}

QWidget *Navigator::top() const
{
    return m_entries.empty() ? nullptr : m_entries.back().widget.data();
}

QWidget *Navigator::topPage() const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!it->dialog)
            return it->widget;
    }
    return nullptr;
}

QList<QWidget *> Navigator::entries() const
{
    QList<QWidget *> list;
    for (const Entry &entry : m_entries)
        list.append(entry.widget);
    return list;
}

bool Navigator::isDialog(const QWidget *entry) const
{
    const int i = indexOf(entry);
    return i >= 0 && m_entries[size_t(i)].dialog;
}

QWidget *Navigator::entryOf(const QWidget *descendant) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (isInside(descendant, it->widget))
            return it->widget;
    }
    return nullptr;
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const Entry &entry : m_entries) {
        if (entry.widget)
            entry.widget->setGeometry(rect());
    }
}

void Navigator::discard(std::vector<Entry> removed)
{
    for (Entry &entry : removed) {
        if (entry.widget) {
            entry.widget->disconnect(this);
            entry.widget->hide();
            // Later, not now: the removal may come from inside one of this widget's own handlers.
            entry.widget->deleteLater();
        }
        if (entry.onClosed) {
            QTimer::singleShot(0, this, [callback = std::move(entry.onClosed)] {
                guarded("navigator: entry closed", callback);
            });
        }
    }
}

void Navigator::settle()
{
    // Everything from the top down to the first page is drawn; what that page covers is hidden
    // (it keeps its state, it only stops painting and taking input).
    bool covered = false;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        QWidget *w = it->widget;
        if (!w)
            continue;
        w->setGeometry(rect());
        w->setVisible(!covered);
        if (!it->dialog)
            covered = true;
    }
    for (const Entry &entry : m_entries) {
        if (entry.widget)
            entry.widget->raise();
    }
}

void Navigator::restoreFocus(Entry &entry)
{
    if (!isVisible() || !entry.widget)
        return;
    if (entry.savedFocus && entry.savedFocus->isVisible() && entry.savedFocus->isEnabled())
        entry.savedFocus->setFocus(Qt::OtherFocusReason);
    else if (QWidget *control = defaultFocus(entry.widget))
        control->setFocus(Qt::OtherFocusReason);
    else
        entry.widget->setFocus(Qt::OtherFocusReason);
    entry.savedFocus = nullptr;
    scheduleFocusCheck();
}

int Navigator::indexOf(const QWidget *widget) const
{
    if (!widget)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].widget == widget)
            return int(i);
    }
    return -1;
}
