/*
 * Checks how the text members of decoded title records read after decoding. Escapes and raw UTF-8
 * bytes must give the same characters, and an empty text must stay apart from a null or missing
 * one, both of which read as no value. The helpers build one title, or a list of titles, and
 * decode the list through a JsonDocument that lives only inside titleList. The lifetime test uses
 * this to check that kept records, copies, and lists moved out of records still read correctly
 * after the document and the decoded list are gone and the heap has been reused. Further slots
 * cover texts larger than an arena block, reordered and duplicate keys, and the exact DecodeError
 * message for a member of the wrong kind.
 */
#include "test_main.h"

#include "decode_helpers.h"
#include "model/movie_detail_model.h"
#include "model/movie_info.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A title whose "overview" (kept as UTF-8 bytes) and first cast name carry `value` verbatim.
QByteArray titleWith(const QByteArray &value)
{
    // `value` is spliced in without quoting, so each row supplies a complete JSON literal: either
    // a quoted string, or null, which makes the member present but null rather than missing.
    return "{\"id\":1,\"overview\":" + value + ",\"casts\":[{\"name\":" + value + "}]}";
}

QList<MovieInfo> titleList(const QByteArray &body)
{
    // The document is a local that is destroyed on return, so every record handed back must stay
    // readable without it; textsOutliveTheirAnswer depends on this.
    const JsonDocument document(body, "list");
    return MovieInfo::listFromJson(document.root());
}

} // namespace

class TestRecordTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsComeThroughExactly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto row = [](const char *name, const char *json, std::optional<QString> expected) {
            QTest::newRow(name) << QByteArray(json) << expected;
        };
        row("plain", "\"Night Harbour\"", u"Night Harbour"_qs);
        row("escaped e acute", "\"L\\u00e9on\"", u"L\u00e9on"_qs);
        row("raw e acute", "\"L\xc3\xa9on\"", u"L\u00e9on"_qs);
        row("quote", "\"the \\\"accident\\\"\"", u"the \"accident\""_qs);
        row("escaped slash", "\"\\/poster\\/812.jpg\"", u"/poster/812.jpg"_qs);
        row("em dash", "\"off \\u2014 and why\"", u"off \u2014 and why"_qs);
        // The escape is a UTF-16 surrogate pair, which must combine into the single code point of
        // the raw four-byte form on the next row.
        row("escaped emoji", "\"\\ud83c\\udfac take\"", QStringLiteral("\U0001F3AC take"));
        row("raw emoji", "\"\xf0\x9f\x8e\xac take\"", QStringLiteral("\U0001F3AC take"));
        row("backslash and newline", "\"a\\\\b\\nc\"", u"a\\b\nc"_qs);
        // The expected value is an optional holding an empty QString, not nullopt, so an empty
        // text must still report a value.
        row("empty", "\"\"", QString());
        row("null", "null", std::nullopt);
    }
    void textsComeThroughExactly()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, expected);
        const MovieInfo title = decodeBody<MovieInfo>(titleWith(json));
        const Casts &cast = title.casts->at(0);
        // The top-level overview and the nested cast name get the same checks, so the record path
        // and the nested list path must agree.
        for (const Utf8Text *text : {&title.overview, &cast.name}) {
            QCOMPARE(text->has_value(), expected.has_value());
            // Besides has_value, the text is checked through its conversion to
            // std::optional<QString>, through value_or, and through == against a QString or
            // nullopt; all must give the same answer.
            QCOMPARE(std::optional<QString>(*text), expected);
            QCOMPARE(text->value_or(u"fallback"_qs), expected.value_or(u"fallback"_qs));
            if (expected) // empty stays apart from absent
                QVERIFY(*text == *expected);
            else
                QVERIFY(*text == std::nullopt);
        }
        // A missing key must read as no value, just as null does; the empty object in casts still
        // yields one cast, whose name is absent.
        const MovieInfo absent = decodeBody<MovieInfo>(R"({"id":1,"casts":[{}]})");
        QVERIFY(!absent.overview.has_value());
        QVERIFY(!absent.casts->at(0).name.has_value());
        QCOMPARE(absent.overview.value_or(u"fallback"_qs), u"fallback"_qs);
    }

    // A text read by a page after the answer's document, the other records and the list the
    // record came in are all gone, and the heap has been reused.
    void textsOutliveTheirAnswer()
    {
        QByteArray body = "[";
        for (int i = 0; i < 300; ++i) {
            if (i)
                body += ',';
            body += "{\"id\":" + QByteArray::number(i) + ",\"overview\":\"Overview " + QByteArray::number(i)
                    + " \\u2014 caf\\u00e9\",\"casts\":[{\"name\":\"Cast " + QByteArray::number(i)
                    + "\"}],\"movie_streaming_links\":[{\"url\":\"c2Vj\\/" + QByteArray::number(i)
                    + "\"}],\"directors\":[\"Director " + QByteArray::number(i) + "\"]}";
        }
        body += ']';
        // These are declared outside the inner block so that, once the list is destroyed, they are
        // the only things still holding decoded values.
        std::optional<MovieInfo> kept;
        std::optional<MovieInfo> moved;
        RecordList<Casts> casts;
        RecordList<MovieStreamingLinks> links;
        RecordList<Casts> movedCasts;
        RecordList<Utf8Text> movedDirectors;
        {
            // The list lives only in this block, and the document created inside titleList is
            // already gone by the time it returns.
            QList<MovieInfo> titles = titleList(body);
            kept = titles.at(123);
            casts = *titles.at(200).casts;
            links = *titles.at(299).movieStreamingLinks;
            // Lists moved out of their record, and a record moved out of its list.
            movedCasts = std::move(*titles[201].casts);
            movedDirectors = std::move(titles[202].directors);
            moved.emplace(std::move(titles[203]));
        }
        // These are 2000 allocations of 256 bytes, each filled with 'x', which take up freed
        // memory; a text still pointing into the freed answer would then read x's.
        std::vector<std::unique_ptr<char[]>> churn;
        for (int i = 0; i < 2000; ++i) {
            churn.emplace_back(new char[256]);
            std::memset(churn.back().get(), 'x', 256);
        }
        QCOMPARE(kept->overview.value(), u"Overview 123 \u2014 caf\u00e9"_qs);
        QCOMPARE(kept->casts->at(0).name.value(), u"Cast 123"_qs);
        QCOMPARE(casts.at(0).name.value(), u"Cast 200"_qs);
        QCOMPARE(links.at(0).url.value(), u"c2Vj/299"_qs);
        QCOMPARE(kept->directors.toStringList(), QStringList{u"Director 123"_qs});
        QCOMPARE(movedCasts.at(0).name.value(), u"Cast 201"_qs);
        QCOMPARE(movedDirectors.join(u", "), u"Director 202"_qs);
        QCOMPARE(moved->casts->at(0).name.value(), u"Cast 203"_qs);
        QCOMPARE(moved->directors.toStringList(), QStringList{u"Director 203"_qs});
        QCOMPARE(moved->movieStreamingLinks->at(0).url.value(), u"c2Vj/203"_qs);

        // A copy keeps the texts when the record it was copied from goes, and so does a list.
        const MovieInfo copy = *kept;
        kept.reset();
        QCOMPARE(copy.overview.value(), u"Overview 123 \u2014 caf\u00e9"_qs);
        const RecordList<Casts> castsOfCopy = *copy.casts;
        QCOMPARE(castsOfCopy.size(), 1);
        QCOMPARE(castsOfCopy.at(0).name.value(), u"Cast 123"_qs);
    }

    // More text than one block of the arena holds, some of it in texts larger than a block.
    void longAnswersKeepEveryText()
    {
        const QByteArray big(70 * 1024, 'b');
        QByteArray body = "[";
        for (int i = 0; i < 40; ++i) {
            if (i)
                body += ',';
            // i % 7 == 3 picks titles 3, 10, 17, 24, 31 and 38 for the 71680-byte text. Every
            // other title gets 3000 + i copies of a letter cycling from 'a', so title 27 gets 3027
            // 'b's.
            const QByteArray overview = i % 7 == 3 ? big : QByteArray(3000 + i, char('a' + i % 26));
            body += "{\"id\":" + QByteArray::number(i) + ",\"overview\":\"" + overview + "\",\"tagline\":\"t"
                    + QByteArray::number(i) + "\",\"casts\":[{\"name\":\"n" + QByteArray::number(i) + "\"}]}";
        }
        body += ']';
        const QList<MovieInfo> titles = titleList(body);
        QCOMPARE(titles.size(), 40);
        for (int i = 0; i < 40; ++i) {
            const QByteArray overview = i % 7 == 3 ? big : QByteArray(3000 + i, char('a' + i % 26));
            // utf8() is compared as raw bytes through std::string_view, which checks the stored
            // bytes without any QString conversion.
            QCOMPARE(titles.at(i).overview.utf8(), std::string_view(overview.constData(), size_t(overview.size())));
            QCOMPARE(titles.at(i).tagline.value(), u"t"_qs + QString::number(i));
            QCOMPARE(titles.at(i).casts->at(0).name.value(), u"n"_qs + QString::number(i));
        }
    }

    void firstOfDuplicatesAndKeysOutOfOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("overview");
        QTest::addColumn<std::optional<QString>>("tagline");
        QTest::addColumn<QString>("castName");
        QTest::newRow("in order") << QByteArray(R"({"overview":"o","tagline":"t","casts":[{"name":"n"}]})")
                                  << std::optional<QString>(u"o"_qs) << std::optional<QString>(u"t"_qs) << u"n"_qs;
        QTest::newRow("reversed") << QByteArray(R"({"casts":[{"profile_path":"p","name":"n"}],"tagline":"t","overview":"o"})")
                                  << std::optional<QString>(u"o"_qs) << std::optional<QString>(u"t"_qs) << u"n"_qs;
        // The nested extra object has an overview key of its own, which must not be taken for the
        // title's overview.
        QTest::newRow("unknown keys between")
            << QByteArray(R"({"slug":"x","overview":"o","extra":{"overview":"inner"},"tagline":"t","casts":[{"x":1,"name":"n","y":[]}]})")
            << std::optional<QString>(u"o"_qs) << std::optional<QString>(u"t"_qs) << u"n"_qs;
        QTest::newRow("duplicate: first wins") << QByteArray(R"({"overview":"first","tagline":"t","overview":"second"})")
                                               << std::optional<QString>(u"first"_qs) << std::optional<QString>(u"t"_qs) << QString();
        QTest::newRow("duplicate after out of order")
            << QByteArray(R"({"tagline":"t","overview":"first","tagline":"later","overview":"second"})")
            << std::optional<QString>(u"first"_qs) << std::optional<QString>(u"t"_qs) << QString();
        // A first null wins over a later string, so overview stays absent.
        QTest::newRow("duplicate: first null") << QByteArray(R"({"overview":null,"overview":"second","tagline":"t"})")
                                               << std::optional<QString>() << std::optional<QString>(u"t"_qs) << QString();
        // A later duplicate of the wrong kind is skipped without a kind error, because only the
        // first occurrence is read.
        QTest::newRow("duplicate: later of another kind") << QByteArray(R"({"overview":"o","overview":7,"tagline":"t"})")
                                                          << std::optional<QString>(u"o"_qs) << std::optional<QString>(u"t"_qs) << QString();
    }
    void firstOfDuplicatesAndKeysOutOfOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, overview);
        QFETCH(std::optional<QString>, tagline);
        QFETCH(QString, castName);
        const MovieInfo title = decodeBody<MovieInfo>(json);
        QCOMPARE(std::optional<QString>(title.overview), overview);
        QCOMPARE(std::optional<QString>(title.tagline), tagline);
        QCOMPARE(title.casts ? title.casts->at(0).name.value() : QString(), castName);
    }

    // One value of the wrong kind anywhere fails the whole list, named as before.
    void kindErrorsFailTheWholeList_data()
    {
        // `second` becomes the middle one of three titles, so every message names index [1].
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("what");
        QTest::newRow("overview number") << QByteArray(R"({"id":2,"overview":7})")
                                         << u"MovieInfo.overview: expected text, found integer (in [1])"_qs;
        QTest::newRow("tagline array") << QByteArray(R"({"id":2,"tagline":["t"]})")
                                       << u"MovieInfo.tagline: expected text, found array (in [1])"_qs;
        // A nested failure appends the list member and element index to the outer path; here that
        // is the second cast, [1], of the title at [1].
        QTest::newRow("cast name boolean") << QByteArray(R"({"id":2,"casts":[{"name":"a"},{"name":true}]})")
                                           << u"Casts.name: expected text, found boolean (in [1] > MovieInfo.casts[1])"_qs;
        QTest::newRow("link url object") << QByteArray(R"({"id":2,"movie_streaming_links":[{"url":{}}]})")
                                         << u"MovieStreamingLinks.url: expected text, found object (in [1] > MovieInfo.movie_streaming_links[0])"_qs;
        QTest::newRow("category not an object") << QByteArray(R"({"id":2,"categories":[{"id":1},"Drama"]})")
                                                << u"Categories: expected an object, found text (in [1] > MovieInfo.categories[1])"_qs;
        QTest::newRow("tags not an array") << QByteArray(R"({"id":2,"tags":{"id":1}})")
                                           << u"MovieInfo.tags: expected array, found object (in [1])"_qs;
        // Found through the index of a record whose keys come in another order.
        QTest::newRow("out of order: overview number") << QByteArray(R"({"tagline":"t","overview":7,"id":2})")
                                                       << u"MovieInfo.overview: expected text, found integer (in [1])"_qs;
        QTest::newRow("out of order: id text") << QByteArray(R"({"title":"x","id":"2"})")
                                               << u"MovieInfo.id: expected integer, found text (in [1])"_qs;
        // For a list of texts, the message gives the bad element's index inside directors before
        // the title's path.
        QTest::newRow("out of order: director number") << QByteArray(R"({"type":"movie","directors":["a",2],"id":2})")
                                                       << u"MovieInfo.directors: expected text at [1], found integer (in [1])"_qs;
    }
    void kindErrorsFailTheWholeList()
    {
        QFETCH(QByteArray, second);
        QFETCH(QString, what);
        // The first and third titles are valid, so any error can only come from `second`.
        const QByteArray body = R"([{"id":1,"overview":"fine","casts":[{"name":"ok"}]},)" + second + R"(,{"id":3}])";
        try {
            titleList(body);
            QFAIL("decoded, but should have failed");
        } catch (const DecodeError &e) {
            // The whole message is compared, so the record, key, both kinds and the path must all
            // match exactly.
            QCOMPARE(QString::fromUtf8(e.what()), what);
        }
    }
};

TAVLION_TEST_MAIN(TestRecordTexts)
#include "tst_record_texts.moc"
