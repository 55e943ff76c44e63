#pragma once

// What the rows of a poster-row browser hold: the item/tile parameter of the browser. The
// browser's rules (keys, row changes, follow-scroll, paging) only need each card's id; the
// items themselves stay with this binding, which also makes a row's strip, fills it and says
// what opening an item pushes. Titles (poster cards) and live channels (live tiles) are two
// bindings of one template over the paged row list of their store.

#include "provider/paged_row_list.h"
#include "provider/store.h"
#include "screens/catalogue/row_strip.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BrowserItems
{
public:
    virtual ~BrowserItems() = default;

    // Notifies when the rows may have changed.
    virtual Store *store() const = 0;
    // Starts (or starts again) the page's own list; the next-page call is handed that list.
    virtual void firstPage() = 0;
    virtual void nextPage() = 0;
    // The list shown, to tell a new list (or a new generation of it) from more pages of it.
    virtual const void *listIdentity() const = 0;
    virtual quint64 generation() const = 0;
    virtual int pagesLoaded() const = 0;
    virtual bool hasMore() const = 0;
    virtual int rowCount() const = 0;
    // Each page replaces the rows before it (rather than adding to them).
    virtual bool pagesReplaceRows() const { return false; }
    // The ids of a row's cards, in order; what the selection keys are made of.
    virtual QList<std::optional<qint64>> ids(int row) const = 0;
    virtual RowStrip *makeStrip(QWidget *parent) = 0;
    // Gives `strip` the cards of `row` (none for a row beyond the list) with their keys.
    virtual void fill(RowStrip *strip, int row, const QStringList &keys) = 0;
    // The page that opening card (row, column) pushes, or null.
    virtual QWidget *open(int row, int column) = 0;
};

template <typename Item>
class PagedBrowserItems : public BrowserItems
{
public:
    using List = PagedRowList<Item>;
    using ListPtr = std::shared_ptr<List>;

    struct Binding
    {
        Store *store = nullptr;
        std::function<ListPtr()> firstPage;
        std::function<void(const ListPtr &list)> nextPage;
        std::function<RowStrip *(QWidget *parent)> makeStrip;
        std::function<void(RowStrip *strip, const QList<Item> &items, const QStringList &keys)> fill;
        std::function<QWidget *(const Item &item)> open;
        // The id of an item (its "id").
        std::function<std::optional<qint64>(const Item &item)> id = [](const Item &item) { return item.id; };
    };

    explicit PagedBrowserItems(Binding binding) : m_binding(std::move(binding)) { }

    const ListPtr &list() const { return m_list; }
    // Shows another list of the same store (one the page asked for itself).
    void setList(ListPtr list) { m_list = std::move(list); }

    Store *store() const override { return m_binding.store; }
    void firstPage() override { m_list = m_binding.firstPage ? m_binding.firstPage() : nullptr; }
    void nextPage() override
    {
        if (m_binding.nextPage && m_list)
            m_binding.nextPage(m_list);
    }
    const void *listIdentity() const override { return m_list.get(); }
    quint64 generation() const override { return m_list ? m_list->generation() : 0; }
    int pagesLoaded() const override { return m_list ? m_list->pagesLoaded() : 0; }
    bool hasMore() const override { return m_list && m_list->hasMore(); }
    int rowCount() const override { return m_list ? int(m_list->rows().size()) : 0; }
    bool pagesReplaceRows() const override { return m_list && m_list->paging() == Paging::replacing; }
    QList<std::optional<qint64>> ids(int row) const override
    {
        QList<std::optional<qint64>> out;
        if (row < 0 || row >= rowCount())
            return out;
        for (const Item &item : m_list->rows().at(row))
            out.append(m_binding.id(item));
        return out;
    }
    RowStrip *makeStrip(QWidget *parent) override { return m_binding.makeStrip(parent); }
    void fill(RowStrip *strip, int row, const QStringList &keys) override
    {
        const QList<Item> items = row >= 0 && row < rowCount() ? m_list->rows().at(row) : QList<Item>();
        m_binding.fill(strip, items, items.isEmpty() ? QStringList() : keys);
    }
    QWidget *open(int row, int column) override
    {
        if (!m_list || row < 0 || row >= rowCount() || !m_binding.open)
            return nullptr;
        const QList<Item> &items = m_list->rows().at(row);
        if (column < 0 || column >= items.size())
            return nullptr;
        return m_binding.open(items.at(column));
    }

private:
    Binding m_binding;
    ListPtr m_list;
};
