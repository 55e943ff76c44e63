#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppProvider;

// The dashboard's side menu and its page never call each other: they hand the keyboard focus
// back and forth through AppProvider's focusType, focusEnterType, leftIndex and tapEnter. The two
// classes here are the page's half of that, so each dashboard page plugs in instead of repeating
// the rules. A page keeps its helper as a child; the helper reacts to every change of AppProvider
// as a rebuild of the page would.

// The half of a page made of rows of items (posters, channels, sections). The page owns the rows;
// each row is one focusable widget that takes the keyboard focus itself and draws its items, the
// page drawing highlighted the item whose key equals selectionKey().
//
// What the helper does:
// - focusType UI: with nothing remembered, after the frame it focuses the first row and sets IDLE;
//   with a remembered key, the selection takes it back, the row numbered leftIndex takes the focus
//   now, and after the frame focusType becomes IDLE. Each UI is acted on once.
// - focusType SLIDER: pages that ask for it (clearOnSlider) drop their highlight.
// - Left on a row at column 0: the key is remembered, nothing stays highlighted, and focusType
//   becomes SLIDER with the row's number as leftIndex. The key goes no further.
// - A row gaining the focus selects its first item, unless tapEnter holds (the page is coming back
//   from a page it opened), in which case the remembered item is highlighted again.
// - Any key press on a row ends tapEnter.
// The page moves between its items with selectColumn() and between rows by focusing them, and calls
// opening() before it pushes the page of an item.
class RowPageFocus : public QObject
{
    Q_OBJECT
public:
    // The key of the item at (row, column); empty when there is none.
    using ItemKey = std::function<QString(int row, int column)>;

    struct Options
    {
        // Home and live TV: no highlight while the side menu holds the focus.
        bool clearOnSlider = false;
        // Home and live TV: what the page does to go back to its top before its first row takes
        // the focus with nothing remembered.
        std::function<void()> returnToTop;
        // The number of the first row in leftIndex (the home page numbers its sections from 1).
        int firstRowNumber = 0;
    };

    RowPageFocus(QWidget *page, AppProvider &provider, ItemKey itemKey, Options options);
    RowPageFocus(QWidget *page, AppProvider &provider, ItemKey itemKey);
    ~RowPageFocus() override;

    // The rows top to bottom. Each is made focusable and marked as handling its arrow keys.
    void setRows(const QList<QWidget *> &rows);
    void addRow(QWidget *row);
    int rowCount() const { return int(m_rows.size()); }
    QWidget *row(int index) const;
    // The row index of `widget` (a row or a view inside one), or -1.
    int rowOf(const QWidget *widget) const;

    const QString &selectionKey() const { return m_selectionKey; }
    const QString &rememberedKey() const { return m_rememberedKey; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }

    // The page moved within the current row.
    void selectColumn(int column);
    // Focuses row `index` (clamped to the rows there are); false when there is no row.
    bool focusRow(int index);
    // The page is about to open the item `key` (Enter, Select or a tap): it stays remembered, and
    // highlighted again when the focus comes back.
    void opening(const QString &key);

Q_SIGNALS:
    // The highlighted item changed; empty when nothing is highlighted.
    void selectionKeyChanged(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onProviderChanged();
    void setSelectionKey(const QString &key);
    void rowFocusChanged(int row, bool gained);
    bool rowKeyPressed(int row, QKeyEvent *event);

    QPointer<QWidget> m_page;
    AppProvider &m_provider;
    ItemKey m_itemKey;
    Options m_options;
    QList<QPointer<QWidget>> m_rows;
    QString m_selectionKey;
    QString m_rememberedKey;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_takeFocusPending = false;
};

// The half of a page made of controls (genres, tags, collections, settings, contact, profile).
// On focusEnterType ONLYENTER (Select on the side menu) it sets focusEnterType to IDLE after the
// frame and focuses the page's first control. The profile page also takes the focus on focusType
// UI (Right or a tap) and then sets focusType to IDLE as well. Each value is acted on once; a tap
// (focusEnterType UI) leaves the focus where it is.
class ControlPageFocus : public QObject
{
    Q_OBJECT
public:
    enum class Follows { FocusEnter, FocusEnterAndFocus };
    // The control to focus; by default the first focusable control of the page in focus order.
    using FirstControl = std::function<QWidget *()>;

    ControlPageFocus(QWidget *page, AppProvider &provider, Follows follows = Follows::FocusEnter,
                     FirstControl firstControl = {});
    ~ControlPageFocus() override;

    // The first focusable, visible and enabled widget inside `page` in focus order, or null.
    static QWidget *firstFocusableIn(QWidget *page);

private:
    void onProviderChanged();
    void takeFocus();

    QPointer<QWidget> m_page;
    AppProvider &m_provider;
    Follows m_follows;
    FirstControl m_firstControl;
    bool m_takeFocusPending = false;
};

// A dashboard page's own dialogs (the payment notice, the go-premium popup) wait until the member
// enters the page (Right, Select or Enter on its menu entry, or a click on it): walking the side
// menu past an entry builds its page but must not open a dialog over the menu. The page hands its
// work to onEntered(); the dashboard calls entered() when the member comes in. Each piece of work
// runs once per page.
namespace PageEntry {
void onEntered(QWidget *page, std::function<void()> work);
void entered(QWidget *page);
} // namespace PageEntry

