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

// A read-only list of records that live in a TextArena. Copying the list copies the arena handle
// with it; the records themselves are never copied (their texts are views into the arena), only
// read in place by reference, so none outlives the block it points into.
template <typename T>
class RecordList
{
public:
    RecordList() = default;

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
    friend class JsonObject;

    TextArena m_arena;
    const T *m_items = nullptr;
    qsizetype m_size = 0;
};
