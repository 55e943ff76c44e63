#pragma once

// Texts a record holds without turning them into QStrings: the UTF-8 bytes of every such text of
// one answer sit side by side in one block (TextArena), and a record field (Utf8Text) is a view
// into it. A page's records free their texts in one go when the last of them goes, instead of a
// string at a time, and a text no page asks for is never converted at all.

#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

template <typename>
class RecordList;

// The block an answer's texts live in. Filled while the answer decodes, never changed after, and
// shared by every record that points into it.
//
// Records hold it as their `arena` member; like their Utf8Text fields, it is copied only with
// the whole record, so a record never lets go of the block its fields point into.
class TextArena
{
public:
    TextArena() = default;
    bool isNull() const { return !m_block; }

private:
    friend class JsonFields;
    friend class JsonDocument;
    template <typename>
    friend class RecordList;
    friend struct MovieInfo;

    TextArena(const TextArena &) = default;
    TextArena &operator=(const TextArena &) = default;
    TextArena(TextArena &&) noexcept = default;
    TextArena &operator=(TextArena &&) noexcept = default;

    // Bytes are added in chunks that never move, so a view stays good while the block grows.
    struct Block : QSharedData
    {
        std::vector<std::unique_ptr<char[]>> chunks;
        char *free = nullptr;
        qsizetype left = 0;
    };

    static TextArena create();
    // Copies `text` in and says where it now lives.
    const char *append(std::string_view text)
    {
        if (m_block->left < qsizetype(text.size()))
            grow(qsizetype(text.size()));
        char *at = m_block->free;
        std::memcpy(at, text.data(), text.size());
        m_block->free += text.size();
        m_block->left -= qsizetype(text.size());
        return at;
    }
    void grow(qsizetype atLeast);
    // Room for `size` bytes aligned for any record; it never moves either.
    void *allocate(qsizetype size)
    {
        const qsizetype skip = qsizetype(reinterpret_cast<quintptr>(m_block->free) % alignof(std::max_align_t));
        const qsizetype pad = skip ? qsizetype(alignof(std::max_align_t)) - skip : 0;
        if (m_block->left < pad + size) {
            grow(size + qsizetype(alignof(std::max_align_t)));
            return allocate(size);
        }
        char *at = m_block->free + pad;
        m_block->free = at + size;
        m_block->left -= pad + size;
        return at;
    }

    Block *block() const { return m_block.data(); }

    QExplicitlySharedDataPointer<Block> m_block;
};

// One text field of a record: absent, or UTF-8 bytes held in the record's TextArena. Reads like
// an optional QString (has_value, value_or, *), converting only when asked.
//
// The view is only good while its arena is, and a record keeps the arena of its fields. So the
// view cannot be copied out of its record on its own: only the record types below copy it, as
// part of copying themselves with the arena. Anything else reads it as a QString.
class Utf8Text
{
public:
    constexpr Utf8Text() = default;

    bool has_value() const { return m_data != nullptr; }
    explicit operator bool() const { return has_value(); }
    // An empty QString when absent.
    QString value() const { return m_data ? QString::fromUtf8(m_data, m_size) : QString(); }
    QString operator*() const { return value(); }
    QString value_or(const QString &fallback) const { return m_data ? value() : fallback; }
    operator std::optional<QString>() const
    {
        return m_data ? std::optional<QString>(value()) : std::nullopt;
    }
    // Empty when absent.
    std::string_view utf8() const { return {m_data ? m_data : "", size_t(m_size)}; }

    // Absent equals nothing but absent.
    friend bool operator==(const Utf8Text &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const Utf8Text &a, QStringView b) { return a.has_value() && a.value() == b; }
    friend bool operator==(const Utf8Text &a, const QString &b) { return a == QStringView(b); }

private:
    friend class JsonFields;
    friend struct MovieInfo;
    friend struct MovieStreamingLinks;
    friend struct MovieDownloadLinks;
    friend struct Casts;
    friend struct Tags;
    friend struct Categories;

    constexpr Utf8Text(const char *data, qsizetype size) : m_data(data), m_size(size) {}
    Utf8Text(const Utf8Text &) = default;
    Utf8Text &operator=(const Utf8Text &) = default;

    const char *m_data = nullptr;
    qsizetype m_size = 0;
};
