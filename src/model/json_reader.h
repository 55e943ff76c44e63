#pragma once

// The strict reader every answer record decodes through. simdjson's DOM keeps what Qt's JSON
// classes lose: integers stay apart from reals (so an integer key can refuse 3.0), object
// members keep their document order, and of two members with the same key we can take the
// first. Any value of the wrong kind throws DecodeError; a record or list is only ever handed
// out whole.

#include "model/decode_error.h"
#include "model/json_map.h"
#include "model/record_list.h"
#include "model/utf8_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <simdjson.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <optional>
#include <string_view>

namespace jsonread {

// "integer", "real", "text", "boolean", "null", "array", "object": what an error reports it found.
const char *kindName(const simdjson::dom::element &value);

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Decodes every element of `array` with R::fromJson, in array order. A failure names the
// element's index under `record`.`key`.
template <typename R>
QList<R> decodeEach(simdjson::dom::array array, std::string_view record, std::string_view key)
{
    QList<R> out;
    out.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    try {
        for (simdjson::dom::element element : array) {
            if constexpr (requires(R &r) { R::decodeInto(element, r); })
                R::decodeInto(element, out.emplaceBack()); // no temporary record to move and free
            else
                out.append(R::fromJson(element));
            ++index;
        }
    } catch (DecodeError &e) {
        e.addContext(record, key, index);
        throw;
    }
    return out;
}

// A list reader: `value` must be an array (null fails too) of objects, each decoded with
// R::fromJson. `record` names R in the error.
template <typename R>
QList<R> listFromJson(const simdjson::dom::element &value, std::string_view record)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        throw DecodeError(record, {},
                          QStringLiteral("expected an array of records, found %1").arg(QLatin1String(kindName(value))));
    return decodeEach<R>(array, {}, {});
}

} // namespace jsonread

// A record read in one pass over its object's members, for the small flat records a page holds
// by the hundred (a title and what it nests). Each member's key is looked up in the record's
// table of fields, so reading costs the same whatever order the server sends the keys in. The
// rules are JsonObject's: the first of duplicate keys wins (a later one is not looked at), absent
// and null leave the field empty, and a value of another kind throws DecodeError naming the
// record and the key.
class JsonFields
{
public:
    enum class Kind : quint8 { Integer, Text, TextList, Records };
    struct Field
    {
        std::string_view key;
        Kind kind;
        quint32 offset; // of the member in the record
        // Kind::Records: decodes the array into the member (an std::optional<RecordList<X>>).
        void (*records)(const simdjson::dom::array &array, void *member, TextArena *arena,
                        std::string_view record, std::string_view key);
    };

    // Reads `json` into `record`, a freshly constructed record whose fields are all empty.
    void decode(const simdjson::dom::element &json, void *record) const;

    // The arena of the answer being decoded, for a record that holds its texts' block.
    static TextArena arena();

    // Decodes each object of `array` in place with R::decodeInto into `arena`; the list holds
    // the arena when `hold`, else borrows it from the record it is in. A failure names the
    // element's index under `record`.`key`.
    template <typename R>
    static void fillRecordList(const simdjson::dom::array &array, TextArena *arena, std::string_view record,
                               std::string_view key, std::optional<RecordList<R>> &into, bool hold);

protected:
    explicit JsonFields(std::string_view record) : m_record(record) {}
    // Adds a field to the table; a key given twice or too many fields is a programming error.
    void add(const Field &field);

    template <typename R, typename M>
    static quint32 offsetOf(M R::*member)
    {
        static const R probe{};
        return quint32(reinterpret_cast<const char *>(&(probe.*member)) - reinterpret_cast<const char *>(&probe));
    }
    template <typename X>
    static void readRecords(const simdjson::dom::array &array, void *member, TextArena *arena,
                            std::string_view record, std::string_view key)
    {
        fillRecordList(array, arena, record, key, *static_cast<std::optional<RecordList<X>> *>(member), false);
    }

private:
    int find(const char *key, size_t length) const;
    // Reads an array of texts into `into` (borrowing `arena`); an element that is not a text fails.
    static void readTexts(const simdjson::dom::array &array, RecordList<Utf8Text> &into, TextArena *arena,
                          std::string_view record, std::string_view key);
    static quint32 slotOf(const char *key, size_t length);
    [[noreturn]] void failKind(std::string_view key, const char *expected, const simdjson::dom::element &found) const;
    [[noreturn]] static void failNoArena();

    static constexpr quint32 kSlots = 128; // four times the 32 fields a table may have
    static constexpr quint8 kFirst = 32;
    std::string_view m_record;
    QVarLengthArray<Field, 32> m_fields;
    quint8 m_slots[kSlots] = {}; // a field's index + 1, 0 where empty
    // The field whose key came after each field's (at kFirst: first) in the last object read.
    // A page's objects come from one server in one order, so the next key is nearly always the
    // one guessed, and checking that costs less than looking it up. Any thread may read and
    // learn; a stale guess only costs the look-up.
    mutable std::atomic<quint8> m_next[kFirst + 1] = {};
};

// The table of a record type R: each field named by its key and its member.
template <typename R>
class RecordFields : public JsonFields
{
public:
    struct Entry : Field
    {
        Entry(std::string_view key, std::optional<qint64> R::*member)
            : Field{key, Kind::Integer, offsetOf(member), nullptr}
        {
        }
        Entry(std::string_view key, Utf8Text R::*member) : Field{key, Kind::Text, offsetOf(member), nullptr} {}
        Entry(std::string_view key, RecordList<Utf8Text> R::*member)
            : Field{key, Kind::TextList, offsetOf(member), nullptr}
        {
        }
        template <typename X>
        Entry(std::string_view key, std::optional<RecordList<X>> R::*member)
            : Field{key, Kind::Records, offsetOf(member), &readRecords<X>}
        {
        }
    };

    RecordFields(std::string_view record, std::initializer_list<Entry> entries) : JsonFields(record)
    {
        for (const Entry &entry : entries)
            add(entry);
    }

    void decodeInto(const simdjson::dom::element &json, R &into) const { decode(json, &into); }
};

// Reads the members of one JSON object under the decoding rules: each reader takes one key
// once; an absent key and null both give nullopt; a present value of another kind throws
// DecodeError naming `record` and the key.
class JsonObject
{
public:
    // Throws DecodeError when `value` is not an object.
    JsonObject(const simdjson::dom::element &value, std::string_view record);

    std::string_view record() const { return m_record; }

    // A JSON integer only: 3.0 and 12e0 are reals and fail.
    [[gnu::always_inline]] std::optional<qint64> integer(std::string_view key)
    {
        const Integer found = integerAt(key, atCursor(key));
        return found.present ? std::optional<qint64>(found.value) : std::nullopt;
    }
    // A JSON integer or real.
    std::optional<double> number(std::string_view key);
    std::optional<QString> text(std::string_view key);
    std::optional<bool> boolean(std::string_view key);
    // The member itself, checked to be an object.
    std::optional<simdjson::dom::element> object(std::string_view key);
    [[gnu::always_inline]] std::optional<simdjson::dom::array> array(std::string_view key)
    {
        return arrayAt(key, atCursor(key));
    }
    // An array whose elements must all be strings.
    std::optional<QStringList> texts(std::string_view key);
    // An array whose elements must all be objects, each decoded with R::fromJson.
    template <typename R>
    std::optional<QList<R>> records(std::string_view key);
    // An array whose elements must all be objects, each decoded in place with R::decodeInto
    // into the answer's TextArena.
    template <typename R>
    std::optional<RecordList<R>> recordList(std::string_view key);
    // An object decoded with R::fromJson.
    template <typename R>
    std::optional<R> record(std::string_view key);

    // For keys the record cannot do without.
    [[noreturn]] void failRequired(std::string_view key) const;

private:
    using Cursor = simdjson::dom::object::iterator;

    // Records read their keys in the order the server sends them, so the wanted member is
    // nearly always the one at the cursor. This check is inlined into each record's reader, where
    // the key's length is a constant and the comparison a couple of instructions; what follows
    // it (one call per field) is not.
    [[gnu::always_inline]] bool atCursor(std::string_view key) const
    {
        return m_members.isEmpty() && m_cursor != m_end && m_cursor.key_length() == key.size()
            && std::memcmp(m_cursor.key_c_str(), key.data(), key.size()) == 0;
    }
    // The first member named `key` (the one at the cursor when `atCursor`); false when there is
    // none or that first one is null.
    [[gnu::always_inline]] bool take(std::string_view key, bool atCursor, simdjson::dom::element &value);
    // Comes back in two whole registers: an optional<qint64> is assembled in memory from a byte
    // and a word and read back whole, which stalls the load on every field.
    struct Integer
    {
        qint64 value;
        quint64 present;
    };
    Integer integerAt(std::string_view key, bool atCursor);
    std::optional<simdjson::dom::array> arrayAt(std::string_view key, bool atCursor);
    bool takeElsewhere(std::string_view key, simdjson::dom::element &value);
    void indexRemaining();
    [[noreturn]] void failKind(std::string_view key, const char *expected,
                               const simdjson::dom::element &found) const;
    [[noreturn]] void failInteger(std::string_view key, const simdjson::dom::element &found) const;

    // One member not yet taken when the first key was missed at the cursor.
    struct Member
    {
        const char *key; // null once taken
        quint32 length;
        quint32 next; // the next member in the same bucket, in document order
        Cursor at;
    };
    static constexpr quint32 kNoMember = 0xFFFFFFFFu;
    static quint32 bucketOf(const char *key, size_t length, quint32 mask)
    {
        const quint32 first = length ? quint8(key[0]) : 0;
        const quint32 last = length ? quint8(key[length - 1]) : 0;
        return (quint32(length) * 9 + first + last * 3) & mask;
    }

    // Members are visited in document order. While every key asked for is the one at m_cursor,
    // nothing else is kept. At the first miss the members from m_cursor on are indexed once
    // (m_members in document order, chained per bucket), and every later look-up is a probe
    // of one short chain, so a record whose keys come in another order costs one pass over
    // the object instead of one per key. Taking the first untaken member of a chain keeps
    // "the first of duplicate keys wins".
    Cursor m_cursor;
    Cursor m_end;
    QVarLengthArray<Member, 32> m_members;
    QVarLengthArray<quint32, 32> m_buckets;
    std::string_view m_record;
    TextArena *m_arena; // the document's, looked up once per object
};

template <typename R>
std::optional<QList<R>> JsonObject::records(std::string_view key)
{
    auto array = this->array(key);
    if (!array)
        return std::nullopt;
    return jsonread::decodeEach<R>(*array, m_record, key);
}

template <typename R>
std::optional<RecordList<R>> JsonObject::recordList(std::string_view key)
{
    std::optional<RecordList<R>> out;
    if (auto array = this->array(key))
        JsonFields::fillRecordList(*array, m_arena, m_record, key, out, true);
    return out;
}

template <typename R>
void JsonFields::fillRecordList(const simdjson::dom::array &array, TextArena *arena, std::string_view record,
                                std::string_view key, std::optional<RecordList<R>> &into, bool hold)
{
    // The arena is let go of as a whole, without running a destructor per record.
    static_assert(std::is_trivially_destructible_v<R>);
    qsizetype size = qsizetype(array.size());
    if (size >= 0xFFFFFF) { // the count simdjson keeps saturates there
        size = 0;
        for ([[maybe_unused]] simdjson::dom::element element : array)
            ++size;
    }
    if (size == 0) {
        into.emplace();
        return;
    }
    if (!arena)
        failNoArena();
    R *items = static_cast<R *>(arena->allocate(qsizetype(sizeof(R)) * size));
    qsizetype index = 0;
    try {
        for (simdjson::dom::element element : array) {
            R::decodeInto(element, *new (items + index) R());
            ++index;
        }
    } catch (DecodeError &e) {
        e.addContext(record, key, index);
        throw;
    }
    RecordList<R> &list = into.emplace();
    list.m_block = arena->block();
    list.m_items = items;
    list.m_size = size;
    if (hold)
        list.hold();
}

template <typename R>
std::optional<R> JsonObject::record(std::string_view key)
{
    auto object = this->object(key);
    if (!object)
        return std::nullopt;
    try {
        return R::fromJson(*object);
    } catch (DecodeError &e) {
        e.addContext(m_record, key);
        throw;
    }
}

// A whole reply body parsed into simdjson's DOM. The elements it hands out live as long as the
// document. Throws DecodeError naming `record` when the body is not JSON.
class JsonDocument
{
public:
    JsonDocument(const QByteArray &body, std::string_view record);
    ~JsonDocument();
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    const simdjson::dom::element &root() const { return m_root; }

    // Parses `body` and decodes its root with R::fromJson.
    template <typename R>
    static R decode(const QByteArray &body, std::string_view record)
    {
        const JsonDocument document(body, record);
        return R::fromJson(document.root());
    }

private:
    std::unique_ptr<simdjson::dom::parser> m_parser;
    simdjson::dom::element m_root;
    // The texts the decoded records keep.
    TextArena m_arena;
    TextArena *m_outerArena = nullptr;
};
