// Filling the web player's page template, and what the player does when it cannot prepare
// its page.
#include "web_player_fixture.h"

#include "screens/live_tv/player_page_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QAbstractButton>
#include <QLabel>

#include <simdjson.h>

namespace {

// A JsonMap as the record decoder makes it from the link's "drm_keys_list".
JsonMap mapOf(const QByteArray &json)
{
    // The parser is static so its buffers are reused across rows; the object it yields belongs to
    // the parser and is turned into a JsonMap before the next parse.
    static simdjson::dom::parser parser;
    const std::string text = json.toStdString();
    simdjson::dom::object object;
    // The top level must be a JSON object: text such as "[]" or malformed JSON aborts the whole
    // test run rather than failing one row.
    if (parser.parse(text).get(object) != simdjson::SUCCESS)
        qFatal("bad test json");
    return JsonMap::fromJson(object);
}

// Every placeholder has its own label and a ";" after it, so one expected string shows what each
// placeholder became.
const QString kAll = QStringLiteral("k={{CLEAR_KEYS}};u={{USER_AGENT}};r={{REFERER}};v={{VIDEO_URL}};");

} // namespace

// Covers the pure filling of the page template and its JSON escaping, then the player's behaviour
// when the template or the stream address stops it before any page is served.
class TestTemplateFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Texts go into the template as JSON string literals with their quotes, and the keys go in as
    // one JSON object.
    void fill_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QString>("referer");
        QTest::addColumn<QString>("videoUrl");
        QTest::addColumn<QString>("expected");

        // Null QStrings come out as "" in quotes, so a missing text and an empty one are written
        // the same way.
        QTest::newRow("empty keys and texts")
            << kAll << QByteArray("{}") << QString() << QString() << QString()
            << QStringLiteral("k={};u=\"\";r=\"\";v=\"\";");
        // The keys keep the link's order: sorted, they would read "0abc", "12", "f00d".
        QTest::newRow("keys keep the link's order")
            << kAll << QByteArray("{\"f00d\":\"aa11\",\"0abc\":\"bb22\",\"12\":\"cc33\"}")
            << QStringLiteral("UA/1.0") << QStringLiteral("https://ref.example/") << QStringLiteral("https://cdn.example/a.mpd")
            << QStringLiteral("k={\"f00d\":\"aa11\",\"0abc\":\"bb22\",\"12\":\"cc33\"};u=\"UA/1.0\";r=\"https://ref.example/\";v=\"https://cdn.example/a.mpd\";");
        // Numbers, booleans, null, arrays and nested objects keep their JSON kinds, and the nested
        // object keeps "z" before "a".
        QTest::newRow("key values passed through as their kinds")
            << QStringLiteral("{{CLEAR_KEYS}}") << QByteArray("{\"a\":1,\"b\":2.5,\"c\":true,\"d\":null,\"e\":[1,\"x\"],\"f\":{\"z\":\"y\",\"a\":\"b\"}}")
            << QString() << QString() << QString()
            << QStringLiteral("{\"a\":1,\"b\":2.5,\"c\":true,\"d\":null,\"e\":[1,\"x\"],\"f\":{\"z\":\"y\",\"a\":\"b\"}}");
        // The template has no {{CLEAR_KEYS}} or {{REFERER}}: the referer "R" appears nowhere, and
        // filling neither fails nor adds anything.
        QTest::newRow("a missing placeholder is not filled, the others are")
            << QStringLiteral("u={{USER_AGENT}};v={{VIDEO_URL}}") << QByteArray("{\"k\":\"v\"}")
            << QStringLiteral("UA") << QStringLiteral("R") << QStringLiteral("http://x/")
            << QStringLiteral("u=\"UA\";v=\"http://x/\"");
        // A value that holds placeholder text is not searched again, so "{{VIDEO_URL}}" inside the
        // user agent stays as written.
        QTest::newRow("a placeholder inside a value stays literal")
            << kAll << QByteArray("{}") << QStringLiteral("agent {{VIDEO_URL}} {{REFERER}}")
            << QStringLiteral("{{CLEAR_KEYS}}") << QStringLiteral("http://x/")
            << QStringLiteral("k={};u=\"agent {{VIDEO_URL}} {{REFERER}}\";r=\"{{CLEAR_KEYS}}\";v=\"http://x/\";");
        QTest::newRow("every occurrence is filled")
            << QStringLiteral("{{VIDEO_URL}}|{{VIDEO_URL}}") << QByteArray("{}") << QString() << QString()
            << QStringLiteral("http://x/") << QStringLiteral("\"http://x/\"|\"http://x/\"");
        QTest::newRow("unknown and broken braces stay")
            << QStringLiteral("{{OTHER}} {{VIDEO_URL} {{{VIDEO_URL}}}") << QByteArray("{}") << QString() << QString()
            << QStringLiteral("http://x/") << QStringLiteral("{{OTHER}} {{VIDEO_URL} {\"http://x/\"}");
        QTest::newRow("a value cannot close the script")
            << QStringLiteral("<script>v={{VIDEO_URL}};r={{REFERER}}</script>") << QByteArray("{}") << QString()
            << QStringLiteral("a</script><script>alert(1)</script>") << QStringLiteral("http://x/?a=1&b=2")
            << QStringLiteral("<script>v=\"http://x/?a=1\\u0026b=2\";r=\"a\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\"</script>");
        QTest::newRow("line separators, quotes and controls are escaped")
            << QStringLiteral("{{USER_AGENT}}") << QByteArray("{}")
            << QStringLiteral("a\u2028b\u2029c\"d\\e\nf\x01g") << QString() << QString()
            << QStringLiteral("\"a\\u2028b\\u2029c\\\"d\\\\e\\nf\\u0001g\"");
        QTest::newRow("key names and values are escaped too")
            << QStringLiteral("{{CLEAR_KEYS}}") << QByteArray("{\"</script>\":\"\\u2028\"}") << QString() << QString()
            << QString() << QStringLiteral("{\"\\u003c/script\\u003e\":\"\\u2028\"}");
        QTest::newRow("non-ASCII stays as it is")
            << QStringLiteral("{{REFERER}}") << QByteArray("{}") << QString() << QStringLiteral("https://例え.jp/ü")
            << QString() << QStringLiteral("\"https://例え.jp/ü\"");
    }

    void fill()
    {
        QFETCH(QString, templateText);
        QFETCH(QByteArray, keys);
        QFETCH(QString, userAgent);
        QFETCH(QString, referer);
        QFETCH(QString, videoUrl);
        QFETCH(QString, expected);
        // The brace list gives the values in this order: keys, user agent, referer, video URL.
        const QString filled = PlayerPageTemplate::fill(templateText, {mapOf(keys), userAgent, referer, videoUrl});
        QCOMPARE(filled, expected);
    }

    // What the page's script will see: every text reads back as itself.
    void textsReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Mozilla/5.0 (X11; Linux x86_64)");
        QTest::newRow("markup") << QStringLiteral("</script><!-- <script> & \"'");
        QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c");
        QTest::newRow("controls") << QStringLiteral("\t\r\n\x1f\x7f");
        // Characters outside the BMP are surrogate pairs in a QString, and they must come back
        // whole after escaping.
        QTest::newRow("astral") << QStringLiteral("🎬 \U0001F600");
    }

    void textsReadBackUnchanged()
    {
        QFETCH(QString, text);
        // The result is a quoted JSON string literal ready to drop into a script.
        const QString json = PlayerPageTemplate::scriptJson(text);
        // With no raw "<", ">" or "&", the text cannot close the script element or open a comment
        // inside it.
        QVERIFY(!json.contains(u'<') && !json.contains(u'>') && !json.contains(u'&'));
        QVERIFY(!json.contains(QChar(0x2028)) && !json.contains(QChar(0x2029)));
        // QJsonDocument only reads an object or an array at the top level, so the literal is
        // wrapped in brackets and read back as element 0.
        const QJsonDocument doc = QJsonDocument::fromJson(("[" + json + "]").toUtf8());
        QCOMPARE(doc.array().at(0).toString(), text);
    }

    // The player cannot prepare its page: "Error" with the reason, no server, no page.
    void preparationFailures_data()
    {
        QTest::addColumn<QString>("streamUrl");
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<QString>("message");

        // The address is a valid http one, so only the missing template stops the player, and the
        // message carries the system's file error text.
        QTest::newRow("missing template") << QStringLiteral("http://127.0.0.1:9/a.mpd") << false
                                          << QStringLiteral("No such file or directory");
        // The template exists in these rows, so the address check is what fails: file, javascript,
        // ftp, relative and empty addresses all get the same message.
        QTest::newRow("file address") << QStringLiteral("file:///etc/passwd") << true
                                      << QStringLiteral("The stream address is not a web address.");
        QTest::newRow("script address") << QStringLiteral("javascript:alert(1)") << true
                                        << QStringLiteral("The stream address is not a web address.");
        QTest::newRow("relative address") << QStringLiteral("/live/a.mpd") << true
                                          << QStringLiteral("The stream address is not a web address.");
        QTest::newRow("other scheme") << QStringLiteral("ftp://example.com/a.mpd") << true
                                      << QStringLiteral("The stream address is not a web address.");
        QTest::newRow("empty address") << QString() << true
                                       << QStringLiteral("The stream address is not a web address.");
    }

    void preparationFailures()
    {
        QFETCH(QString, streamUrl);
        QFETCH(bool, withTemplate);
        QFETCH(QString, message);

        // The directory is removed when the test ends; without a template it stays empty.
        QTemporaryDir assets;
        if (withTemplate) {
            // The file is saved under the player's own asset name, with the keyboardInput element
            // and one placeholder.
            QFile f(assets.filePath(QString::fromLatin1(ClearKeyWebPlayer::kTemplateAsset)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><input id=\"keyboardInput\"><script>var v = {{VIDEO_URL}};</script></html>");
        }
        // Set before the player is created so it reads its template from the temporary directory,
        // and cleared once the dialog is up so later tests do not inherit it.
        qputenv("TAVLION_ASSETS", assets.path().toLocal8Bit());
        PlayerWindow w;
        // Recorded before opening, so the check at the end shows the failed player left no
        // listening socket behind.
        const QList<quint16> before = ownListeningPorts();
        ClearKeyWebPlayer *player = w.open(streamUrl);
        // The dialog opens asynchronously, after the failed preparation, so the test polls for it.
        QTRY_VERIFY_WITH_TIMEOUT(w.errorDialog(), 10000);
        // isActive activates the window again on each poll until it really is the active window.
        QTRY_VERIFY(w.isActive());
        qunsetenv("TAVLION_ASSETS");
        QWidget *dialog = w.errorDialog();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Error"));
        const QString shown = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text();
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // Port 0: no page server was started.
        QCOMPARE(player->port(), quint16(0));
        QCOMPARE(ownListeningPorts(), before);
        // An empty URL means the view never loaded anything.
        QVERIFY(player->webView()->url().isEmpty());
        // The dialog holds the focus; its OK closes only the dialog, and the player stays.
        QTRY_VERIFY2(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()),
                     QApplication::focusWidget() ? qPrintable(QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) + u' ' + QApplication::focusWidget()->objectName()) : "none");
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("okButton"));
        QVERIFY(ok);
        // If the focus landed on another control in the dialog, one Tab is expected to reach OK; a
        // null widget sends the key to whatever has the focus.
        if (!ok->hasFocus())
            QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);
        QVERIFY(ok->hasFocus());
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        QTRY_VERIFY(!w.errorDialog());
        // Only the dialog closed: the player's page, not home, is on top again and its view is
        // still empty.
        QCOMPARE(w.navigator->top()->objectName(), QStringLiteral("webPlayerPage"));
        QVERIFY(player->webView()->url().isEmpty());
        // The focus goes back into the player's page once the dialog is gone.
        QTRY_VERIFY(QApplication::focusWidget() && w.navigator->top()->isAncestorOf(QApplication::focusWidget()));
    }
};

TAVLION_WEB_TEST_MAIN(TestTemplateFill)
#include "tst_template_fill.moc"
