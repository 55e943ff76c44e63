#pragma once

// The small records a title nests (its casts, tags, categories, stream and download links) are
// laid out in the answer's TextArena beside their texts, so a title's lists cost no heap blocks
// of their own and go with the arena in one piece.

#include "model/utf8_text.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <type_traits>
#include <utility>

// A read-only list of records that live in a TextArena. Copying the list copies the arena handle
// with it; the records themselves are never copied (their texts are views into the arena), only
// read in place by reference, so none outlives the block it points into.
//
// A list decoded into a record that holds the arena itself (MovieInfo) only borrows the block:
// a page of titles then costs no reference count per list, taken when it decodes and given
// back when it is freed. A borrowed list lives and dies inside its record; any copy or move of it
// holds the block again, so nothing taken out of the record can outlive it.
template <typename T>
class RecordList
{
public:
    RecordList() = default;
    RecordList(const RecordList &other) noexcept
        : m_block(other.m_block), m_items(other.m_items), m_size(other.m_size)
    {
        hold();
    }
    RecordList(RecordList &&other) noexcept
        : m_block(other.m_block), m_items(other.m_items), m_size(other.m_size)
    {
        if (other.m_holds) {
            m_holds = true;
            other.m_holds = false;
            other.m_block = nullptr;
            other.m_items = nullptr;
            other.m_size = 0;
        } else {
            hold();
        }
    }
    RecordList &operator=(RecordList other) noexcept
    {
        std::swap(m_block, other.m_block);
        std::swap(m_items, other.m_items);
        std::swap(m_size, other.m_size);
        std::swap(m_holds, other.m_holds);
        return *this;
    }
    ~RecordList()
    {
        if (m_holds && !m_block->ref.deref())
            delete m_block;
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_items[i];
    }
    const T &operator[](qsizetype i) const { return at(i); }
    const T &first() const { return at(0); }
    const T &constFirst() const { return at(0); }
    const T *begin() const { return m_items; }
    const T *end() const { return m_items + m_size; }
    const T *cbegin() const { return begin(); }
    const T *cend() const { return end(); }

    // A list of texts read as QStrings, each converted now.
    QStringList toStringList() const
        requires std::is_same_v<T, Utf8Text>
    {
        QStringList out;
        out.reserve(m_size);
        for (const Utf8Text &text : *this)
            out.append(text.value());
        return out;
    }
    QString join(QStringView separator) const
        requires std::is_same_v<T, Utf8Text>
    {
        QString out;
        for (qsizetype i = 0; i < m_size; ++i) {
            if (i)
                out += separator;
            out += m_items[i].value();
        }
        return out;
    }

private:
    friend class JsonFields;
    using Block = TextArena::Block;

    void hold()
    {
        if (m_block) {
            m_block->ref.ref();
            m_holds = true;
        }
    }

    Block *m_block = nullptr;
    const T *m_items = nullptr;
    qsizetype m_size = 0;
    bool m_holds = false; // false while borrowed from the record it is in
};
