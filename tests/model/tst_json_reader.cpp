/*
 * Checks the typed member readers of JsonObject, the JsonDocument and DecodeError types around
 * them, and JsonMap. Each reader must accept only its own JSON kind, give nothing for an absent or
 * null member, and throw DecodeError otherwise, while duplicate keys resolve to their first
 * occurrence whatever order a record reads its keys in. Failures must name record, key and path,
 * keep the offending value out of the message, and attribute unparseable bodies to the record
 * "body". The local helpers wrap a value as the single member "k" and dispatch on a kind name, so
 * one data table covers every reader.
 */
#include "test_main.h"

#include "decode_helpers.h"
#include "model/json_reader.h"
#include "model/movie_info.h"

#include <QtTest>

#include <limits>

namespace {

// Reads member "k" with the reader named `kind`; true when it gave a value.
bool readWith(const QString &kind, JsonObject &o)
{
    // The kind names match the rows of the data tables; an unknown name ends the run through
    // qFatal instead of passing silently.
    if (kind == u"integer")
        return o.integer("k").has_value();
    if (kind == u"number")
        return o.number("k").has_value();
    if (kind == u"text")
        return o.text("k").has_value();
    if (kind == u"boolean")
        return o.boolean("k").has_value();
    if (kind == u"object")
        return o.object("k").has_value();
    if (kind == u"array")
        return o.array("k").has_value();
    if (kind == u"texts")
        return o.texts("k").has_value();
    if (kind == u"records")
        return o.recordList<Tags>("k").has_value();
    qFatal("unknown reader %s", qPrintable(kind));
}

// A value such as 12 becomes {"k":12}, so every probe reads member k.
QByteArray member(const QByteArray &value)
{
    return "{\"k\":" + value + "}";
}

} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readerAcceptsOnlyItsKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("accepted");
        // Row names join kind and value, for example "integer 12.0", so each row stays unique.
        auto row = [](const char *kind, const char *value, bool accepted) {
            QTest::addRow("%s %s", kind, value) << QString::fromLatin1(kind) << QByteArray(value) << accepted;
        };
        row("integer", "12", true);
        row("integer", "-3", true);
        row("integer", "0", true);
        // The largest signed 64-bit value is still accepted.
        row("integer", "9223372036854775807", true);
        // Only plain integer literals count: a fraction or exponent fails even when the value is
        // whole.
        row("integer", "12.0", false);
        row("integer", "12e0", false);
        row("integer", "1E2", false);
        row("integer", "18446744073709551615", false); // beyond a signed 64-bit id
        row("integer", "\"12\"", false);
        row("integer", "true", false);
        row("integer", "[]", false);
        // number takes integer literals as well as reals and exponents.
        row("number", "12", true);
        row("number", "12.5", true);
        row("number", "0.0", true);
        row("number", "-1e3", true);
        row("number", "\"1\"", false);
        row("number", "false", false);
        row("text", "\"2020\"", true);
        // The empty string is a present value, not an absent one.
        row("text", "\"\"", true);
        row("text", "2020", false);
        row("text", "true", false);
        row("text", "[\"a\"]", false);
        row("text", "{}", false);
        row("boolean", "true", true);
        row("boolean", "false", true);
        row("boolean", "1", false);
        row("boolean", "\"true\"", false);
        row("object", "{}", true);
        row("object", "{\"a\":1}", true);
        row("object", "[]", false);
        row("object", "\"{}\"", false);
        row("array", "[]", true);
        // array takes elements of mixed kinds, including null, while texts below needs every
        // element to be a string.
        row("array", "[1,\"a\",null]", true);
        row("array", "{}", false);
        row("array", "\"[]\"", false);
        row("texts", "[]", true);
        row("texts", "[\"a\",\"b\"]", true);
        row("texts", "[\"a\",1]", false);
        // A null element is not skipped; it fails texts.
        row("texts", "[null]", false);
        row("texts", "\"a\"", false);
        row("records", "[]", true);
        // Each element is decoded as Tags, and an empty object is a valid element.
        row("records", "[{\"id\":1},{}]", true);
        // A non-object element fails with a path pointing at that element, here Probe.k[1].
        row("records", "[{\"id\":1},2]", false);
        row("records", "[[]]", false);
        row("records", "{\"id\":1}", false);
    }
    void readerAcceptsOnlyItsKind()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(bool, accepted);
        const JsonDocument document(member(value), "Probe");
        JsonObject o(document.root(), "Probe");
        try {
            // readWith either returns or throws DecodeError, so reaching the next line means the
            // value was taken, which only accepted rows allow.
            QVERIFY(readWith(kind, o));
            QVERIFY2(accepted, "a value of another kind was accepted");
        } catch (const DecodeError &e) {
            QVERIFY2(!accepted, e.what());
            // Named at this member, or at the element record below it.
            QVERIFY2(e.key() == u"k" || e.path().startsWith(u"Probe.k["), e.what());
        }
    }

    void absentAndNullGiveNothing_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"integer", "number", "text", "boolean", "object", "array", "texts", "records"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void absentAndNullGiveNothing()
    {
        QFETCH(QString, kind);
        // The absent case holds another member so the object is not empty.
        const JsonDocument absent("{\"other\":1}", "Probe");
        JsonObject a(absent.root(), "Probe");
        QVERIFY(!readWith(kind, a));
        const JsonDocument null(member("null"), "Probe");
        JsonObject n(null.root(), "Probe");
        // Neither case throws; both give no value.
        QVERIFY(!readWith(kind, n));
    }

    void valuesComeThroughExactly()
    {
        // Escapes as a PHP back end writes them: \u sequences, a surrogate pair, an escaped slash.
        const JsonDocument document("{\"i\":-9007199254740993,\"n\":7,\"r\":0.25,"
                                    "\"t\":\"caf\\u00e9 \\\"x\\\" \\/ \\ud83c\\udfac\",\"e\":\"\",\"b\":false}",
                                    "Probe");
        JsonObject o(document.root(), "Probe");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a path through a double
        // would yield ...992 instead.
        QCOMPARE(*o.integer("i"), qint64(-9007199254740993LL)); // not rounded through a double
        QCOMPARE(*o.number("n"), 7.0);
        QCOMPARE(*o.number("r"), 0.25);
        // The surrogate pair must combine into one code point, as the expected \U0001F3AC shows,
        // and the escaped slash becomes a plain one.
        QCOMPARE(*o.text("t"), QStringLiteral("café \"x\" / \U0001F3AC"));
        const auto empty = o.text("e");
        QVERIFY(empty && empty->isEmpty());
        QCOMPARE(*o.boolean("b"), false);
    }

    void firstOfDuplicateKeysWins_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("order"); // the order the record reads its keys
        QTest::addColumn<QVariant>("a");
        // order lists the keys read in sequence; reads of b only move the reader and their results
        // are discarded.
        QTest::newRow("two values") << QByteArray(R"({"a":1,"a":2})") << "ab" << QVariant(1);
        QTest::newRow("later one of another kind") << QByteArray(R"({"a":1,"b":2,"a":"x"})") << "ab" << QVariant(1);
        QTest::newRow("read after others") << QByteArray(R"({"b":2,"a":3,"a":4})") << "ba" << QVariant(3);
        QTest::newRow("read before others") << QByteArray(R"({"b":2,"a":3,"a":4})") << "ab" << QVariant(3);
        // A null first occurrence wins, so the later 5 is never seen.
        QTest::newRow("first is null") << QByteArray(R"({"a":null,"a":5})") << "ab" << QVariant();
        QTest::newRow("three") << QByteArray(R"({"a":6,"x":0,"a":7,"a":8})") << "ba" << QVariant(6);
        // The first look-up misses at the cursor, so "a" is found through the object's index.
        QTest::newRow("twice, after a miss") << QByteArray(R"({"a":1,"b":2,"a":3})") << "ba" << QVariant(1);
        QTest::newRow("twice, after a miss, first null") << QByteArray(R"({"x":0,"a":null,"b":2,"a":5})") << "ba" << QVariant();
        // Here a is read twice, and the test expects the second read to give the later duplicate 3
        // while the single read above gives 1.
        QTest::newRow("read twice, after a miss") << QByteArray(R"({"x":0,"a":1,"b":2,"a":3})") << "baa" << QVariant(3);
        // A key found nowhere in the object still gives nothing after a miss.
        QTest::newRow("absent, after a miss") << QByteArray(R"({"x":0,"b":2,"c":3})") << "ba" << QVariant();
        // 700 members k0 to k699 precede b and a, and k3 repeats after them, so the lookup runs
        // through a large object with duplicates on both sides and must still return the first a,
        // 9.
        QByteArray many = "{";
        for (int i = 0; i < 700; ++i)
            many += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
        many += R"("b":1,"a":9,"k3":3,"a":10})";
        QTest::newRow("among very many members") << many << "ba" << QVariant(9);
    }
    void firstOfDuplicateKeysWins()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, order);
        QFETCH(QVariant, a);
        const JsonDocument document(json, "Probe");
        JsonObject o(document.root(), "Probe");
        std::optional<qint64> value;
        // Each character of order drives one read, so the table controls the sequence of look-ups.
        for (const QChar key : order) {
            if (key == u'a')
                value = o.integer("a");
            else
                o.integer("b");
        }
        QCOMPARE(value.has_value(), a.isValid());
        if (value)
            QCOMPARE(*value, a.toLongLong());
    }

    void keysAreFoundWhateverTheirOrder()
    {
        // Keys are read in a different order from the document, with unread members between them.
        const JsonDocument document(R"({"z":1,"extra":[1,2],"c":"x","b":true,"a":2.5,"more":{}})", "Probe");
        JsonObject o(document.root(), "Probe");
        QCOMPARE(*o.number("a"), 2.5);
        QCOMPARE(*o.boolean("b"), true);
        QCOMPARE(*o.text("c"), QStringLiteral("x"));
        // A missing key in the middle does not stop z from being found afterwards.
        QVERIFY(!o.text("d"));
        QCOMPARE(*o.integer("z"), 1);
    }

    void errorNamesRecordKeyAndPath()
    {
        const auto failure = decodeFailure<MovieInfo>(
            R"({"id":1,"casts":[{"name":"A"},{"name":"B","profile_path":7}]})");
        QVERIFY(failure);
        // The record is the element type Casts, while the path names the container and the
        // zero-based index of the failing element.
        QCOMPARE(failure->record(), QStringLiteral("Casts"));
        QCOMPARE(failure->key(), QStringLiteral("profile_path"));
        QCOMPARE(failure->path(), QStringLiteral("MovieInfo.casts[1]"));
        // what() joins record.key, the expected and found kinds, and the path in parentheses.
        QCOMPARE(QString::fromUtf8(failure->what()),
                 QStringLiteral("Casts.profile_path: expected text, found integer (in MovieInfo.casts[1])"));
    }

    void errorCarriesNoValue()
    {
        // An array given for url must fail without its contents being copied into the message.
        const auto failure = decodeFailure<MovieStreamingLinks>(R"({"url":["secret-stream-address"]})");
        QVERIFY(failure);
        QVERIFY(!QString::fromUtf8(failure->what()).contains(u"secret"));
    }

    void bodyThatIsNotJsonFails_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Empty and blank bodies count as not JSON.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank") << QByteArray("  \n");
        QTest::newRow("unclosed") << QByteArray(R"({"id":1)");
        QTest::newRow("missing value") << QByteArray(R"({"id":})");
        // Anything after the first complete value fails the whole body.
        QTest::newRow("trailing text") << QByteArray(R"({"id":1} x)");
        QTest::newRow("two documents") << QByteArray(R"({} {})");
        QTest::newRow("html") << QByteArray("<html><body>502 Bad Gateway</body></html>");
        // Invalid UTF-8 inside a string fails at parse time.
        QTest::newRow("bad utf-8") << QByteArray("{\"title\":\"\xff\xfe\"}");
        QTest::newRow("single quotes") << QByteArray("{'id':1}");
    }
    void bodyThatIsNotJsonFails()
    {
        QFETCH(QByteArray, body);
        const auto failure = decodeFailure<MovieInfo>(body);
        QVERIFY(failure);
        // Parse failures are named at the record "body" with no key, distinct from a valid body of
        // the wrong kind below.
        QCOMPARE(failure->record(), QStringLiteral("body"));
        QVERIFY(failure->key().isEmpty());
    }

    void recordOfAnotherKindFails_data()
    {
        QTest::addColumn<QByteArray>("body");
        // null at the top level is valid JSON but not an object.
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("text") << QByteArray("\"id\"");
        QTest::newRow("number") << QByteArray("1");
    }
    void recordOfAnotherKindFails()
    {
        QFETCH(QByteArray, body);
        const auto failure = decodeFailure<MovieInfo>(body);
        QVERIFY(failure);
        // These fail at MovieInfo itself, with an empty key because no member was reached.
        QCOMPARE(failure->record(), QStringLiteral("MovieInfo"));
        QVERIFY(failure->key().isEmpty());
    }

    void documentsAliveTogetherStayApart()
    {
        // Parsers are reused between replies; two documents alive at once must not share one.
        const auto first = std::make_unique<JsonDocument>(R"({"id":1,"title":"First"})", "A");
        {
            const JsonDocument second(R"({"id":2,"title":"Second"})", "B");
            QCOMPARE(*MovieInfo::fromJson(second.root()).title, QStringLiteral("Second"));
        }
        const JsonDocument third(R"({"id":3,"title":"Third"})", "C");
        // first is read only after the other documents were built and decoded, so any sharing
        // would show up as a wrong title.
        QCOMPARE(*MovieInfo::fromJson(first->root()).title, QStringLiteral("First"));
        QCOMPARE(*MovieInfo::fromJson(third.root()).id, 3);
    }

    void objectMapKeepsOrderAndFirstOfDuplicates()
    {
        const JsonDocument document(
            R"({"z":"1","a":{"y":2,"x":[true,null,1.5]},"z":"3","m":-4})", "Probe");
        // fromJson copies the whole object, nested values included, into the map.
        const JsonMap map = JsonMap::fromJson(document.root().get_object().value());
        QCOMPARE(map.keys(), (QStringList{u"z"_qs, u"a"_qs, u"m"_qs}));
        // The first z, "1", wins over "3", and only three keys remain.
        QCOMPARE(map.value(u"z"_qs), QVariant(u"1"_qs));
        // Integers come back as QVariants convertible to qint64.
        QCOMPARE(map.value(u"m"_qs).toLongLong(), -4);
        // A missing key gives an invalid QVariant.
        QVERIFY(!map.value(u"missing"_qs).isValid());
        // Nested objects are held as JsonMap inside the QVariant, keeping their own order.
        const JsonMap nested = map.value(u"a"_qs).value<JsonMap>();
        QCOMPARE(nested.keys(), (QStringList{u"y"_qs, u"x"_qs}));
        const QVariantList list = nested.value(u"x"_qs).toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0), QVariant(true));
        // JSON null inside an array becomes a null QVariant, so the list keeps all three elements.
        QVERIFY(list.at(1).isNull());
        QCOMPARE(list.at(2).toDouble(), 1.5);
    }
};

TAVLION_TEST_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
