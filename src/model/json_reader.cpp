/*
 * Decodes JSON reply bodies into records using simdjson's DOM parser. JsonDocument parses a body
 * with a parser borrowed from a small per-thread pool and, while it lives, publishes its TextArena
 * in a thread-local so the decoders reached from it copy texts into that arena. JsonObject reads
 * keys one at a time, following the document through a cursor and falling back to a hashed index
 * of the members not yet read. JsonFields decodes a whole object against a table of at most 32
 * fields, predicting each next key from earlier decodes. Failures throw DecodeError, which gathers
 * the enclosing places as enclosing readers add them; JsonMap keeps an object as QVariants.
 */
#include "model/json_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

// Record and key names arrive as byte strings from the code and are widened as Latin-1.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Builds one place of a path: ("Season", "episodes", 2) gives "Season.episodes[2]", ("Data", "",
// -1) gives "Data", and ("", "data", -1) gives "data".
QString place(const QString &record, const QString &key, qsizetype index)
{
    QString out = record;
    if (!key.isEmpty()) {
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += key;
    }
    if (index >= 0)
        out += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    return out;
}

// Converts one value recursively; arrays and objects convert each member in turn, objects through
// JsonMap::fromJson.
QVariant toVariant(const element &value)
{
    switch (value.type()) {
    case element_type::STRING:
        return jsonread::toQString(value.get_string().value_unsafe());
    case element_type::INT64:
        return QVariant::fromValue(qint64(value.get_int64().value_unsafe()));
    case element_type::UINT64:
        return QVariant::fromValue(quint64(value.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return value.get_double().value_unsafe();
    case element_type::BOOL:
        return value.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
        return QVariant::fromValue(nullptr);
    case element_type::ARRAY: {
        QVariantList list;
        const simdjson::dom::array array = value.get_array().value_unsafe();
        for (const element item : array)
            list.append(toVariant(item));
        return list;
    }
    case element_type::OBJECT: {
        const simdjson::dom::object object = value.get_object().value_unsafe();
        return QVariant::fromValue(JsonMap::fromJson(object));
    }
    }
    // A type outside the cases above gives an invalid QVariant.
    return {};
}

// Replies arrive one after another on the GUI thread; a couple of spare parsers spare every
// reply the allocation of the parser's buffers. One grown by an unusually large reply is let go
// rather than kept holding its memory.
constexpr size_t kKeptParserCapacity = 4 * 1024 * 1024;
constexpr size_t kKeptParsers = 2;
// Per thread, so one thread never takes another's parser; JsonDocument takes from the back and
// returns parsers there.
thread_local std::vector<std::unique_ptr<simdjson::dom::parser>> t_spareParsers;

// The arena of the document being decoded on this thread. Read by every object decoded, so
// kept where one instruction reaches it (this library is linked, never loaded later).
[[gnu::tls_model("initial-exec")]] thread_local TextArena *t_arena = nullptr;

} // namespace

// The message is built at once, so what() is meaningful even when no enclosing context is ever
// added.
DecodeError::DecodeError(std::string_view record, std::string_view key, QString problem)
    : m_record(latin1(record)), m_key(latin1(key)), m_problem(std::move(problem))
{
    rebuildWhat();
}

QString DecodeError::path() const
{
    return m_path.join(QStringLiteral(" > "));
}

void DecodeError::addContext(std::string_view record, std::string_view key, qsizetype index)
{
    // Prepended because places are added innermost first as the error passes outward, which leaves
    // the list outermost first.
    m_path.prepend(place(latin1(record), latin1(key), index));
    rebuildWhat();
}

void DecodeError::rebuildWhat()
{
    // E.g. record "Episode", key "title", problem "expected text, found integer", then context
    // ("Season", "episodes", 2) gives "Episode.title: expected text, found integer (in
    // Season.episodes[2])".
    QString text = place(m_record, m_key, -1);
    text += QStringLiteral(": ") + m_problem;
    if (!m_path.isEmpty())
        text += QStringLiteral(" (in ") + path() + QLatin1Char(')');
    m_what = text.toStdString();
}

// The kind names used in the "expected X, found Y" messages; signed and unsigned integers both
// report "integer".
const char *jsonread::kindName(const element &value)
{
    switch (value.type()) {
    case element_type::ARRAY:
        return "array";
    case element_type::OBJECT:
        return "object";
    case element_type::INT64:
    case element_type::UINT64:
        return "integer";
    case element_type::DOUBLE:
        return "real";
    case element_type::STRING:
        return "text";
    case element_type::BOOL:
        return "boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "unknown";
}

JsonMap JsonMap::fromJson(const simdjson::dom::object &object)
{
    JsonMap map;
    for (const simdjson::dom::key_value_pair member : object) {
        QString key = jsonread::toQString(member.key);
        if (map.m_index.contains(key))
            continue; // the first of duplicate keys wins
        // The index maps each kept key to its position in m_members, so value() costs one hash
        // lookup while members() keeps document order.
        map.m_index.insert(key, map.m_members.size());
        map.m_members.append(Member(std::move(key), toVariant(member.value)));
    }
    return map;
}

QVariant JsonMap::value(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? QVariant() : m_members.at(*it).second;
}

QStringList JsonMap::keys() const
{
    QStringList out;
    out.reserve(m_members.size());
    for (const Member &member : m_members)
        out.append(member.first);
    return out;
}

// Throws with an empty key when the value is not an object; also records the arena of the document
// being decoded, null when none is open.
JsonObject::JsonObject(const element &value, std::string_view record) : m_record(record)
{
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw DecodeError(record, {},
                          QStringLiteral("expected an object, found %1").arg(QLatin1String(jsonread::kindName(value))));
    m_cursor = object.begin();
    m_end = object.end();
    m_arena = t_arena;
}

void JsonObject::indexRemaining()
{
    // Starts at the cursor: members the cursor already passed were consumed by take() and are
    // never looked up again.
    for (Cursor at = m_cursor; at != m_end; ++at)
        m_members.append(Member{at.key_c_str(), at.key_length(), kNoMember, at});
    m_cursor = m_end;
    if (m_members.isEmpty()) {
        // Nothing is left to find; one empty bucket marks the object as indexed.
        m_members.append(Member{nullptr, 0, kNoMember, m_end});
    }
    // The smallest power of two of at least 8 that holds every member, e.g. 20 members give 8, 16,
    // then 32 buckets and a mask of 31.
    quint32 buckets = 8;
    while (buckets < quint32(m_members.size()))
        buckets *= 2;
    m_buckets.resize(buckets);
    std::fill(m_buckets.begin(), m_buckets.end(), kNoMember);
    // Filled from the back, so each chain runs in document order.
    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        Member &member = m_members[i];
        // Skips the sentinel added for an object with nothing left.
        if (!member.key)
            continue;
        quint32 &head = m_buckets[bucketOf(member.key, member.length, buckets - 1)];
        // Each bucket's head ends as the earliest member, and next links on to later members of
        // the same bucket.
        member.next = head;
        head = quint32(i);
    }
}

inline bool JsonObject::take(std::string_view key, bool atCursor, element &value)
{
    // A key that is not next in the document goes through the hashed index; the cursor path just
    // consumes the next member.
    if (!atCursor)
        return takeElsewhere(key, value);
    value = m_cursor.value();
    ++m_cursor;
    // A null value counts as absent, though its member is still consumed.
    return !value.is_null();
}

// The second member is 1 when a value was read and 0 when the key was absent or null, so a present
// 0 is told apart from a missing one.
JsonObject::Integer JsonObject::integerAt(std::string_view key, bool atCursor)
{
    element value;
    if (!take(key, atCursor, value))
        return {0, 0};
    int64_t out;
    // Reals, texts and other kinds fail here; failInteger separates an unsigned value too large
    // for qint64 from a wrong kind.
    if (value.get_int64().get(out) != simdjson::SUCCESS)
        failInteger(key, value);
    return {qint64(out), 1};
}

std::optional<simdjson::dom::array> JsonObject::arrayAt(std::string_view key, bool atCursor)
{
    element value;
    if (!take(key, atCursor, value))
        return std::nullopt;
    simdjson::dom::array out;
    if (value.get_array().get(out) != simdjson::SUCCESS)
        failKind(key, "array", value);
    return out;
}

bool JsonObject::takeElsewhere(std::string_view key, element &value)
{
    // The index is built on the first out-of-order key only; the sentinel makes m_members
    // non-empty even for an object with nothing left.
    if (m_members.isEmpty())
        indexRemaining();
    const quint32 mask = quint32(m_buckets.size()) - 1;
    for (quint32 i = m_buckets[bucketOf(key.data(), key.size(), mask)]; i != kNoMember;) {
        Member &member = m_members[i];
        if (member.key && member.length == key.size() && std::memcmp(member.key, key.data(), key.size()) == 0) {
            // Clearing the key marks the member taken, so asking for the same key again finds the
            // next duplicate in document order, or nothing.
            member.key = nullptr;
            value = member.at.value();
            return !value.is_null();
        }
        i = member.next;
    }
    return false;
}

void JsonObject::failKind(std::string_view key, const char *expected, const element &found) const
{
    throw DecodeError(m_record, key,
                      QStringLiteral("expected %1, found %2")
                          .arg(QLatin1String(expected), QLatin1String(jsonread::kindName(found))));
}

void JsonObject::failRequired(std::string_view key) const
{
    throw DecodeError(m_record, key, QStringLiteral("required, but absent or null"));
}

void JsonObject::failInteger(std::string_view key, const element &found) const
{
    // simdjson keeps an integer as UINT64 only when it does not fit int64, so this case is a range
    // error rather than a wrong kind.
    if (found.type() == element_type::UINT64)
        throw DecodeError(m_record, key, QStringLiteral("integer out of range"));
    failKind(key, "integer", found);
}

std::optional<double> JsonObject::number(std::string_view key)
{
    element value;
    if (!take(key, atCursor(key), value))
        return std::nullopt;
    double out;
    // get_double also accepts integers, converting them, so 0 and 0.0 both succeed.
    if (value.get_double().get(out) == simdjson::SUCCESS)
        return out;
    failKind(key, "number", value);
}

std::optional<QString> JsonObject::text(std::string_view key)
{
    element value;
    if (!take(key, atCursor(key), value))
        return std::nullopt;
    std::string_view out;
    if (value.get_string().get(out) == simdjson::SUCCESS)
        return jsonread::toQString(out);
    failKind(key, "text", value);
}

std::optional<bool> JsonObject::boolean(std::string_view key)
{
    element value;
    if (!take(key, atCursor(key), value))
        return std::nullopt;
    bool out;
    if (value.get_bool().get(out) == simdjson::SUCCESS)
        return out;
    failKind(key, "boolean", value);
}

std::optional<element> JsonObject::object(std::string_view key)
{
    element value;
    if (!take(key, atCursor(key), value))
        return std::nullopt;
    if (value.is_object())
        return value;
    failKind(key, "object", value);
}

std::optional<QStringList> JsonObject::texts(std::string_view key)
{
    const auto array = this->array(key);
    if (!array)
        return std::nullopt;
    QStringList out;
    out.reserve(qsizetype(array->size()));
    for (const element item : *array) {
        std::string_view text;
        // The index in the message is the count already read, which is the failing item's
        // position.
        if (item.get_string().get(text) != simdjson::SUCCESS)
            throw DecodeError(m_record, key,
                              QStringLiteral("expected text at [%1], found %2")
                                  .arg(out.size())
                                  .arg(QLatin1String(jsonread::kindName(item))));
        out.append(jsonread::toQString(text));
    }
    return out;
}

void JsonFields::readTexts(const simdjson::dom::array &array, RecordList<Utf8Text> &into, TextArena *arena,
                           std::string_view record, std::string_view key)
{
    // The size is needed up front to allocate every item in one block.
    qsizetype size = qsizetype(array.size());
    if (size >= 0xFFFFFF) { // the count simdjson keeps saturates there
        // Walks the array to count it, e.g. an array of 20 million items would otherwise report
        // the saturated count.
        size = 0;
        for ([[maybe_unused]] const element item : array)
            ++size;
    }
    // An empty array leaves `into` as it was and needs no arena.
    if (size == 0)
        return;
    // Texts are copied into the current document's arena, so decoding with no JsonDocument open on
    // this thread is a programming error.
    if (!arena)
        failNoArena();
    // One arena allocation holds every item's header; the items are then constructed in place.
    auto *items = static_cast<Utf8Text *>(arena->allocate(qsizetype(sizeof(Utf8Text)) * size));
    qsizetype index = 0;
    for (const element item : array) {
        std::string_view text;
        if (item.get_string().get(text) != simdjson::SUCCESS)
            throw DecodeError(record, key,
                              QStringLiteral("expected text at [%1], found %2")
                                  .arg(index)
                                  .arg(QLatin1String(jsonread::kindName(item))));
        // Empty texts point at a literal and take no arena space.
        new (items + index) Utf8Text(text.empty() ? "" : arena->append(text), qsizetype(text.size()));
        ++index;
    }
    // Borrowed: the record holds the arena (see RecordList).
    into.m_block = arena->block();
    into.m_items = items;
    into.m_size = size;
}

TextArena TextArena::create()
{
    TextArena arena;
    arena.m_block = new Block;
    return arena;
}

// Small enough for the heap to hand out without mapping fresh pages for every answer, large
// enough that a page of titles takes a handful.
constexpr qsizetype kArenaChunk = 32 * 1024;

void TextArena::grow(qsizetype atLeast)
{
    // Chunks are at least 32 KiB; a larger request gets a chunk of exactly its size, e.g. a 100
    // KiB text gets a 100 KiB chunk. The new chunk becomes the place later appends are taken from.
    const qsizetype size = std::max(atLeast, kArenaChunk);
    m_block->chunks.emplace_back(new char[size_t(size)]);
    m_block->free = m_block->chunks.back().get();
    m_block->left = size;
}

JsonDocument::JsonDocument(const QByteArray &body, std::string_view record)
    : m_arena(TextArena::create()), m_outerArena(t_arena)
{
    // Reuses a pooled parser when one is left, saving the allocation of its buffers.
    if (!t_spareParsers.empty()) {
        m_parser = std::move(t_spareParsers.back());
        t_spareParsers.pop_back();
    } else {
        m_parser = std::make_unique<simdjson::dom::parser>();
    }
    // The parser copies the body into its own padded buffer, so `body` need not outlive us.
    const auto error = m_parser->parse(body.constData(), size_t(body.size())).get(m_root);
    // On failure the destructor never runs, so this parser is freed rather than pooled and t_arena
    // keeps the outer document's arena.
    if (error != simdjson::SUCCESS)
        throw DecodeError(record, {},
                          QStringLiteral("not a JSON text (%1)").arg(QLatin1String(simdjson::error_message(error))));
    // Only now: a body that is not JSON throws above, and no destructor would restore it.
    t_arena = &m_arena;
}

JsonDocument::~JsonDocument()
{
    // Restores the arena of any enclosing document on this thread, so nested documents unwind in
    // reverse order.
    t_arena = m_outerArena;
    // Pools the parser only when its buffers stayed within 4 MiB and fewer than two are already
    // kept.
    if (m_parser && m_parser->capacity() <= kKeptParserCapacity && t_spareParsers.size() < kKeptParsers)
        t_spareParsers.push_back(std::move(m_parser));
}

namespace {

// Keys are a few bytes long; a call to the library's memcmp would cost more than comparing them.
// Only the keys' own bytes are read, the overlapping last word covering what the whole ones leave.
template <typename Word>
[[gnu::always_inline]] inline Word wordAt(const char *at)
{
    Word word;
    // memcpy reads a word from any byte address without an alignment requirement.
    std::memcpy(&word, at, sizeof word);
    return word;
}

[[gnu::always_inline]] inline bool sameKey(const char *a, const char *b, size_t length)
{
    // E.g. length 13: last is 5, the loop compares bytes 0 to 7, and the final word compares bytes
    // 5 to 12, overlapping rather than reading past the key.
    if (length >= 8) {
        const size_t last = length - 8;
        for (size_t i = 0; i < last; i += 8) {
            if (wordAt<quint64>(a + i) != wordAt<quint64>(b + i))
                return false;
        }
        return wordAt<quint64>(a + last) == wordAt<quint64>(b + last);
    }
    // E.g. length 6 compares bytes 0 to 3 and 2 to 5.
    if (length >= 4)
        return ((wordAt<quint32>(a) ^ wordAt<quint32>(b)) | (wordAt<quint32>(a + length - 4) ^ wordAt<quint32>(b + length - 4))) == 0;
    if (length == 0)
        return true;
    // Lengths 1 to 3 are covered by the first, middle and last bytes: length 3 checks 0, 1, 2 and
    // length 2 checks 0, 1, 1.
    return a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1];
}

} // namespace

[[gnu::always_inline]] inline quint32 JsonFields::slotOf(const char *key, size_t length)
{
    // Only the length and three bytes feed the hash, so keys agreeing on those share a slot and
    // find() separates them by sameKey.
    const quint32 first = length ? quint8(key[0]) : 0;
    const quint32 middle = length ? quint8(key[length / 2]) : 0;
    const quint32 last = length ? quint8(key[length - 1]) : 0;
    // The length and the three bytes are packed into 32 bits and multiplied by an odd constant;
    // the top bits mix all four.
    const quint32 mixed = (quint32(length) << 24 | first << 16 | middle << 8 | last) * 0x9E3779B1u;
    return mixed >> 25; // the top 7 bits: one of kSlots
}

void JsonFields::add(const Field &field)
{
    static_assert(kSlots == 128);
    // At most 32 because decode() tracks the fields already seen in one 32-bit mask; a duplicate
    // key would make one field unreachable.
    if (m_fields.size() >= 32 || find(field.key.data(), field.key.size()) >= 0)
        throw std::logic_error("a record's field table holds at most 32 fields, each key once");
    m_fields.append(field);
    quint32 slot = slotOf(field.key.data(), field.key.size());
    // Linear probing wrapping at 128; with at most 32 fields in 128 slots a free slot is always
    // found.
    while (m_slots[slot])
        slot = (slot + 1) % kSlots;
    // Stores the field's index plus one, so 0 marks an empty slot.
    m_slots[slot] = quint8(m_fields.size());
}

inline int JsonFields::find(const char *key, size_t length) const
{
    // Probes from the key's slot until an empty slot; a key not in the table returns -1.
    for (quint32 slot = slotOf(key, length); m_slots[slot]; slot = (slot + 1) % kSlots) {
        const Field &field = m_fields[m_slots[slot] - 1];
        if (field.key.size() == length && sameKey(field.key.data(), key, length))
            return m_slots[slot] - 1;
    }
    return -1;
}

TextArena JsonFields::arena()
{
    // A copy of the current document's arena, or an empty arena when no document is open on this
    // thread.
    return t_arena ? *t_arena : TextArena();
}

// Writes each known member into the record at its field's offset; unknown keys are skipped, and
// fields whose keys are absent or null keep whatever the record held before.
void JsonFields::decode(const element &json, void *record) const
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        throw DecodeError(m_record, {},
                          QStringLiteral("expected an object, found %1").arg(QLatin1String(jsonread::kindName(json))));
    // Read once for the whole object; texts need it, while integers, empty texts and empty text
    // lists do not.
    TextArena *const arena = t_arena;
    char *const base = static_cast<char *>(record);
    quint32 seen = 0;
    quint32 previous = kFirst;
    const auto end = object.end();
    for (auto member = object.begin(); member != end; ++member) {
        const char *const key = member.key_c_str();
        const size_t length = member.key_length();
        // m_next remembers which field followed `previous` in an earlier decode, so objects with a
        // steady key order skip the hashed lookup. It is only a hint, checked against the key
        // before use, so relaxed ordering suffices and a stale value costs one find().
        int index = m_next[previous].load(std::memory_order_relaxed);
        // A predicted index past the table, as before any prediction is learned, falls back to
        // find().
        if (index >= m_fields.size() || m_fields[index].key.size() != length
            || !sameKey(m_fields[index].key.data(), key, length)) {
            index = find(key, length);
            // Unknown keys leave `previous` unchanged, so the next prediction still follows the
            // last known field.
            if (index < 0)
                continue; // a key the record does not read
            m_next[previous].store(quint8(index), std::memory_order_relaxed);
        }
        // Updated before the duplicate check, so a repeated key still trains the prediction.
        previous = quint32(index);
        // Only the first of duplicate keys is decoded, matching JsonMap.
        if (seen >> index & 1)
            continue; // a later one of duplicate keys
        seen |= 1u << index;
        const element value = member.value();
        if (value.is_null())
            continue;
        const Field &field = m_fields[index];
        void *const at = base + field.offset;
        switch (field.kind) {
        case Kind::Integer: {
            int64_t number;
            if (value.get_int64().get(number) != simdjson::SUCCESS) {
                // An unsigned value beyond qint64 reports a range error, other kinds a wrong kind.
                if (value.type() == element_type::UINT64)
                    throw DecodeError(m_record, field.key, QStringLiteral("integer out of range"));
                failKind(field.key, "integer", value);
            }
            *static_cast<std::optional<qint64> *>(at) = qint64(number);
            break;
        }
        case Kind::Text: {
            std::string_view text;
            if (value.get_string().get(text) != simdjson::SUCCESS)
                failKind(field.key, "text", value);
            // An empty text is stored without the arena, so it decodes even when none is open.
            if (text.empty()) {
                *static_cast<Utf8Text *>(at) = Utf8Text("", 0);
                break;
            }
            if (!arena)
                failNoArena();
            *static_cast<Utf8Text *>(at) = Utf8Text(arena->append(text), qsizetype(text.size()));
            break;
        }
        case Kind::TextList:
        case Kind::Records: {
            simdjson::dom::array array;
            if (value.get_array().get(array) != simdjson::SUCCESS)
                failKind(field.key, "array", value);
            // Records go through the field's own callback, which decodes each item of the array
            // into the list at `at`.
            if (field.kind == Kind::Records)
                field.records(array, at, arena, m_record, field.key);
            else
                readTexts(array, *static_cast<RecordList<Utf8Text> *>(at), arena, m_record, field.key);
            break;
        }
        }
    }
}

void JsonFields::failKind(std::string_view key, const char *expected, const element &found) const
{
    throw DecodeError(m_record, key,
                      QStringLiteral("expected %1, found %2")
                          .arg(QLatin1String(expected), QLatin1String(jsonread::kindName(found))));
}

// A logic_error rather than a DecodeError, since the cause is how the decoder was called, not the
// answer's content.
void JsonFields::failNoArena()
{
    throw std::logic_error("a text was read outside its answer's document");
}
