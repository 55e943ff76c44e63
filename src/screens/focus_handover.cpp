#include "screens/focus_handover.h"

#include "provider/app_provider.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// RowPageFocus

RowPageFocus::RowPageFocus(QWidget *page, AppProvider &provider, ItemKey itemKey, Options options)
    : QObject(page)
    , m_page(page)
    , m_provider(provider)
    , m_itemKey(std::move(itemKey))
    , m_options(std::move(options))
{
    connect(&m_provider, &Store::changed, this, &RowPageFocus::onProviderChanged);
    // A page is built with the values as they are: a tap on its menu entry has already asked
    // the page to take the focus before the page exists.
    onProviderChanged();
}

RowPageFocus::RowPageFocus(QWidget *page, AppProvider &provider, ItemKey itemKey)
    : RowPageFocus(page, provider, std::move(itemKey), Options{})
{
}

RowPageFocus::~RowPageFocus() = default;

void RowPageFocus::setRows(const QList<QWidget *> &rows)
{
    for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
        if (row)
            row->removeEventFilter(this);
    }
    m_rows.clear();
    for (QWidget *row : rows)
        addRow(row);
}

void RowPageFocus::addRow(QWidget *row)
{
    if (!row)
        return;
    if (row->focusPolicy() == Qt::NoFocus)
        row->setFocusPolicy(Qt::StrongFocus);
    // Left and Right belong to the row (its items), not to the geometric focus movement.
    row->setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
    row->installEventFilter(this);
    m_rows.append(row);
}

QWidget *RowPageFocus::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).data() : nullptr;
}

int RowPageFocus::rowOf(const QWidget *widget) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const QWidget *row = m_rows.at(i);
        if (row && widget && (row == widget || row->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

void RowPageFocus::selectColumn(int column)
{
    m_currentColumn = qMax(0, column);
    setSelectionKey(m_itemKey ? m_itemKey(m_currentRow, m_currentColumn) : QString());
}

bool RowPageFocus::focusRow(int index)
{
    if (m_rows.isEmpty())
        return false;
    QWidget *target = row(qBound(0, index, int(m_rows.size()) - 1));
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void RowPageFocus::opening(const QString &key)
{
    m_provider.updateTapEnter(true);
    setSelectionKey(key);
    m_rememberedKey = m_selectionKey;
}

void RowPageFocus::setSelectionKey(const QString &key)
{
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    Q_EMIT selectionKeyChanged(m_selectionKey);
}

void RowPageFocus::onProviderChanged()
{
    if (!m_page)
        return;
    const FocusSelectType type = m_provider.focusType();
    if (type == FocusSelectType::SLIDER && m_options.clearOnSlider)
        setSelectionKey(QString());
    if (type != FocusSelectType::UI || m_takeFocusPending)
        return;

    // Several notifications can arrive while UI is pending (Select sets two values): the page
    // acts on the first and ignores the rest until it has set IDLE.
    m_takeFocusPending = true;
    if (m_rememberedKey.isEmpty()) {
        if (m_options.returnToTop)
            m_options.returnToTop();
        QTimer::singleShot(0, this, [this] {
            if (m_provider.focusType() == FocusSelectType::UI && m_page && m_page->isVisible()) {
                focusRow(0);
                m_provider.updateFocus(FocusSelectType::IDLE);
            }
            m_takeFocusPending = false;
        });
    } else {
        setSelectionKey(m_rememberedKey);
        m_currentColumn = 0;
        focusRow(m_provider.leftIndex() - m_options.firstRowNumber);
        QTimer::singleShot(0, this, [this] {
            if (m_provider.focusType() == FocusSelectType::UI)
                m_provider.updateFocus(FocusSelectType::IDLE);
            m_takeFocusPending = false;
        });
    }
}

void RowPageFocus::rowFocusChanged(int row, bool gained)
{
    if (m_provider.tapEnter()) {
        // Coming back from (or leaving for) a page opened from this one: the opened item stays
        // highlighted.
        setSelectionKey(m_rememberedKey);
        return;
    }
    if (!gained) {
        // Nothing of a page is highlighted while the focus is elsewhere; the row that takes the
        // focus next highlights its own item.
        setSelectionKey(QString());
        return;
    }
    m_currentRow = row;
    m_currentColumn = 0;
    setSelectionKey(m_itemKey ? m_itemKey(row, 0) : QString());
}

bool RowPageFocus::rowKeyPressed(int row, QKeyEvent *event)
{
    // Only a change notifies: holding a key on a row would otherwise rebuild every listener
    // of AppProvider at each repeat.
    if (m_provider.tapEnter())
        m_provider.updateTapEnter(false);

    const bool left = event->key() == Qt::Key_Left
        && !(event->modifiers() & ~Qt::KeypadModifier);
    if (!left || m_currentColumn != 0)
        return false;
    // The state is settled before the notification: the side menu takes the focus as soon as
    // it hears SLIDER, and the row loses it right then.
    m_rememberedKey = m_selectionKey;
    setSelectionKey(QString());
    m_provider.updateFocus(FocusSelectType::SLIDER, row + m_options.firstRowNumber);
    return true;
}

bool RowPageFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    const int index = rowOf(static_cast<QWidget *>(watched));
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a menu coming up is not a move of the focus within the client.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        rowFocusChanged(index, event->type() == QEvent::FocusIn);
        return false;
    }
    case QEvent::KeyPress:
        if (rowKeyPressed(index, static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// ControlPageFocus

ControlPageFocus::ControlPageFocus(QWidget *page, AppProvider &provider, Follows follows,
                                   FirstControl firstControl)
    : QObject(page)
    , m_page(page)
    , m_provider(provider)
    , m_follows(follows)
    , m_firstControl(std::move(firstControl))
{
    connect(&m_provider, &Store::changed, this, &ControlPageFocus::onProviderChanged);
    onProviderChanged();
}

ControlPageFocus::~ControlPageFocus() = default;

QWidget *ControlPageFocus::firstFocusableIn(QWidget *page)
{
    if (!page)
        return nullptr;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

void ControlPageFocus::onProviderChanged()
{
    if (!m_page || m_takeFocusPending)
        return;
    const bool onEnter = m_provider.focusEnterType() == FocusSelectType::ONLYENTER;
    const bool onFocus = m_follows == Follows::FocusEnterAndFocus
        && m_provider.focusType() == FocusSelectType::UI;
    if (!onEnter && !onFocus)
        return;
    m_takeFocusPending = true;
    QTimer::singleShot(0, this, &ControlPageFocus::takeFocus);
}

void ControlPageFocus::takeFocus()
{
    // The value may have moved on before the frame (a key on the side menu); then it is no
    // longer this page's to act on.
    const bool onEnter = m_provider.focusEnterType() == FocusSelectType::ONLYENTER;
    const bool onFocus = m_follows == Follows::FocusEnterAndFocus
        && m_provider.focusType() == FocusSelectType::UI;
    if (m_page && m_page->isVisible() && (onEnter || onFocus)) {
        m_provider.updateFocusEnter(FocusSelectType::IDLE);
        if (m_follows == Follows::FocusEnterAndFocus)
            m_provider.updateFocus(FocusSelectType::IDLE);
        QWidget *control = m_firstControl ? m_firstControl() : firstFocusableIn(m_page);
        if (control)
            control->setFocus(Qt::OtherFocusReason);
    }
    m_takeFocusPending = false;
}

// ---------------------------------------------------------------------------------------------
// PageEntry

namespace PageEntry {

namespace {

// Holds one page's waiting work as a child of the page, so it goes with the page.
class EntryWork : public QObject
{
public:
    EntryWork(QWidget *page, std::function<void()> work) : QObject(page), m_work(std::move(work))
    {
        setObjectName(QStringLiteral("pageEntryWork"));
    }
    void run()
    {
        std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        deleteLater();
        if (work)
            work();
    }

private:
    std::function<void()> m_work;
};

} // namespace

void onEntered(QWidget *page, std::function<void()> work)
{
    if (page && work)
        new EntryWork(page, std::move(work));
}

void entered(QWidget *page)
{
    if (!page)
        return;
    const QList<QObject *> children = page->findChildren<QObject *>(QStringLiteral("pageEntryWork"),
                                                                     Qt::FindDirectChildrenOnly);
    for (QObject *child : children) {
        if (auto *work = dynamic_cast<EntryWork *>(child))
            work->run();
    }
}

} // namespace PageEntry

