/*
 * Qt tests for the movie stream-link chooser page. Each test opens the page over a scripted server
 * that answers the movie detail and the subscription info. Each link's url is AES-encrypted with
 * the key and IV from the app config. The tests then drive the page with keys and mouse clicks and
 * check the rows, the selection key, the focus, the player it opens, the message for links that
 * cannot play, the premium notice and leaving the page. LogCapture swaps in a message handler so a
 * test can check that decrypted addresses and their ciphertexts never reach the log.
 */
#include "title_fixture.h"
#include "test_keys.h"
#include "test_main.h"

#include "player/player_screen.h"
#include "screens/movie/video_stream_link_select.h"
#include "screens/title/link_row_list.h"
#include "screens/title/title_buttons.h"

#include <QLabel>
#include <QScrollBar>

using namespace titletest;

namespace {

// The list is a function-local static because a QtMessageHandler is a plain function pointer and
// cannot carry state. The handler and LogCapture share it, and lines stay in it until the next
// LogCapture constructor clears it.
QStringList &capturedLines()
{
    static QStringList lines;
    return lines;
}

// Message type and context are dropped; only the text is kept for searching.
void captureLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLines() << message;
}

// Captures every log line while alive, to prove what never reaches the log.
class LogCapture
{
public:
    // Clearing before installing means all() only sees lines logged since this capture began. The
    // handler that was active is kept so the destructor can put it back.
    LogCapture()
    {
        capturedLines().clear();
        m_previous = qInstallMessageHandler(&captureLine);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString all() const { return capturedLines().join(QLatin1Char('\n')); }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestMovieLinkChooser : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // The window is rebuilt by every open() and destroyed in cleanup().
    std::unique_ptr<Window> m_window;
    // A QPointer reads as null once the page is destroyed, so a stale page is never dereferenced
    // silently.
    QPointer<VideoStreamLinkSelect> m_page;

    // Builds ciphertext the way the page is expected to receive it, using the same config key and
    // IV the page decrypts with.
    QString encrypt(const QString &address)
    {
        const AppConfig &config = m_fx.stores().config();
        return TestKeys::aesEncrypt(config.aesKey, config.aesIv, address.toUtf8());
    }

    // Missing resolution and quality default to "1080p" and "HD", so only the server and url
    // usually vary.
    QJsonObject link(qint64 id, const QString &server, const QString &url, const QString &resolution = "1080p",
                     const QString &quality = "HD")
    {
        return {{"id", id}, {"server_name", server}, {"url", url}, {"resolution", resolution}, {"quality", quality}};
    }

    // The chooser of a movie with `links`, over a movie detail whose "premium_expired" is given.
    void open(const QJsonArray &links, std::optional<bool> premiumExpired = false, const QSize &size = QSize(900, 600))
    {
        // The fixture is reset and a fresh window is made on every call, so no state from an
        // earlier test or data row carries over.
        m_fx.reset();
        m_window = std::make_unique<Window>(m_fx.stores(), size);
        QJsonObject movie = movieJson(517, "The Quiet Harbor", links);
        QJsonObject envelope{{"success", true}, {"data", movie}};
        // With std::nullopt the "premium_expired" key is left out of the envelope entirely; this
        // is the "not said" case of premiumNotice.
        if (premiumExpired)
            envelope["premium_expired"] = *premiumExpired;
        // Answers are registered before the requests below are made, so the first request already
        // gets the scripted reply.
        m_fx.server().on("GET", "/api/movies/517", ScriptedAnswer::json(compact(envelope)));
        m_fx.server().on("GET", "/api/subscription/info",
                         ScriptedAnswer::json(compact({{"data", QJsonObject{{"message", "Your premium has ended. Renew to keep watching."},
                                                                             {"landing_url", "https://tavlion.example/pay"}}}})));
        MovDetailsProvider &store = m_fx.stores().get<MovDetailsProvider>();
        // Clearing the stored detail makes the wait below pass only on the detail fetched now, not
        // on one left from before.
        store.updateMovieDetail(std::nullopt);
        store.getMovieDetail(QStringLiteral("517"));
        m_fx.stores().get<AppProvider>().getSubscriptionInfo();
        QTRY_VERIFY_WITH_TIMEOUT(store.movieDetail().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx.stores().get<AppProvider>().subscriptionMessage().isEmpty(), 15000);
        // The page is built only after both the movie detail and the subscription message have
        // arrived, so the notice text can be present from the start.
        m_page = new VideoStreamLinkSelect(m_fx.stores(), *store.movieDetail()->data);
        m_window->navigator().push(m_page);
        QTRY_VERIFY(m_page->isVisible());
    }

    QList<LinkRow *> rows() const { return m_page->linkRows()->rows(); }

    // Row 0 is id 31, an https .m3u8 at 1080p HD; row 1 is id 32, an http .mp4 at 720p SD.
    // choosingALinkOpensThePlayer expects exactly these ids and addresses.
    QJsonArray twoLinks()
    {
        return {link(31, "S1", encrypt("https://media.invalid/one.m3u8")),
                link(32, "S2", encrypt("http://media.invalid/two.mp4"), "720p", "SD")};
    }

    // Null while the top page is not a PlayerScreen, so QTRY_VERIFY(player()) waits until the
    // player has been pushed.
    PlayerScreen *player() const { return qobject_cast<PlayerScreen *>(m_window->navigator().topPage()); }

private Q_SLOTS:
    void cleanup() { m_window.reset(); }

    // The label format is "server : resolution, quality", and an absent field leaves empty text
    // around the separators. For example, no server gives " : 720p, SD".
    void labels_data()
    {
        QTest::addColumn<QJsonObject>("link");
        QTest::addColumn<QString>("label");
        QTest::newRow("all fields") << QJsonObject{{"id", 1}, {"server_name", "S1"}, {"resolution", "1080p"}, {"quality", "HD"}}
                                    << "S1 : 1080p, HD";
        QTest::newRow("no server") << QJsonObject{{"id", 1}, {"resolution", "720p"}, {"quality", "SD"}} << " : 720p, SD";
        QTest::newRow("no resolution") << QJsonObject{{"id", 1}, {"server_name", "S2"}, {"quality", "HD"}} << "S2 : , HD";
        QTest::newRow("no quality") << QJsonObject{{"id", 1}, {"server_name", "S3"}, {"resolution", "4K"}} << "S3 : 4K, ";
    }
    void labels()
    {
        QFETCH(QJsonObject, link);
        QFETCH(QString, label);
        // The same link is passed twice to show that duplicates are not merged into one row.
        open({link, link});
        QCOMPARE(rows().size(), 2); // equal labels are both listed
        QCOMPARE(rows().first()->label(), label);
    }

    // Row 0 has the focus and the selection; Down moves both on the release.
    void firstRowFocusedThenDown()
    {
        open(twoLinks());
        QTRY_VERIFY(rows().at(0)->hasFocus());
        // The selection key is the row index as text, or "backbtn" for the back button.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        QVERIFY(rows().at(0)->isHighlighted());
        // The key press moves the focus at once, but the selection only follows on the key
        // release, which the next two checks pin down.
        QTest::keyPress(rows().at(0), Qt::Key_Down);
        QTRY_VERIFY(rows().at(1)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0")); // not before the release
        QTest::keyRelease(rows().at(1), Qt::Key_Down);
        QCOMPARE(m_page->selectionKey(), QStringLiteral("1"));
        QVERIFY(rows().at(1)->isHighlighted());
        QVERIFY(!rows().at(0)->isHighlighted());
        // Up twice reaches the back button, drawn larger with its colours unchanged.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        auto *back = m_page->findChild<RoundBackButton *>("backButton");
        QTRY_VERIFY(back->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("backbtn"));
        QCOMPARE(back->scale(), 1.2);
        QCOMPARE(back->fill(), QColor(0x26, 0x27, 0x30));
    }

    // Each row gives the way the link is chosen, the row index, the decrypted address the player
    // must get, and the link id as text.
    void choosingALinkOpensThePlayer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("streamId");
        QTest::newRow("Select on row 0") << "Select" << 0 << "https://media.invalid/one.m3u8" << "31";
        QTest::newRow("Enter on row 1") << "Enter" << 1 << "http://media.invalid/two.mp4" << "32";
        QTest::newRow("keypad Enter on row 1") << "keypad" << 1 << "http://media.invalid/two.mp4" << "32";
        QTest::newRow("click on row 1") << "click" << 1 << "http://media.invalid/two.mp4" << "32";
    }
    void choosingALinkOpensThePlayer()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(QString, address);
        QFETCH(QString, streamId);
        open(twoLinks());
        QTRY_VERIFY(rows().at(0)->hasFocus());
        // Capture starts only after the page is open, so the check below covers just the step that
        // decrypts and plays the link.
        LogCapture log;
        if (how == QLatin1String("click")) {
            QTest::mouseClick(rows().at(row), Qt::LeftButton);
        } else if (how == QLatin1String("keypad")) {
            rows().at(row)->setFocus();
            // Keypad Enter is Key_Enter with KeypadModifier, distinct from the Return key used in
            // the other keyboard rows.
            QTest::keyPress(rows().at(row), Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyRelease(rows().at(row), Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            rows().at(row)->setFocus();
            press(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        }
        QTRY_VERIFY(player());
        QCOMPARE(m_page->selectionKey(), QString::number(row));
        QCOMPARE(player()->streamUrl(), address);
        QCOMPARE(player()->streamId(), streamId);
        QCOMPARE(player()->isLive(), false);
        QCOMPARE(player()->contentKind(), QStringLiteral("movies"));
        // A movie stream is opened without a referer, without a user agent and without the logo.
        QCOMPARE(player()->referer(), std::nullopt);
        QCOMPARE(player()->userAgent(), std::nullopt);
        QCOMPARE(player()->showLogo(), false);
        QVERIFY(!log.all().contains(address));
        // Closing the player shows the chooser as it was.
        QVERIFY(m_window->navigator().maybePop());
        QTRY_COMPARE(m_window->navigator().topPage(), m_page.data());
        QCOMPARE(m_page->selectionKey(), QString::number(row));
    }

    void unplayableLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("encryptIt");
        // When encryptIt is false the url text is used as the link's url unchanged, so the page
        // receives data that is not valid ciphertext.
        QTest::newRow("not Base64") << "%%%not-base64%%%" << false;
        QTest::newRow("wrong key") << "" << false; // replaced below by a text under another key
        QTest::newRow("a local file") << "file:///etc/passwd" << true;
        QTest::newRow("a script") << "javascript:alert(1)" << true;
        QTest::newRow("a relative address") << "/stream/one.m3u8" << true;
        QTest::newRow("empty") << "" << true;
    }
    void unplayableLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, encryptIt);
        m_fx.reset();
        QString cipher = encryptIt ? encrypt(url) : url;
        // For this tag the url becomes ciphertext under a different 32-byte key with the same IV,
        // so the page must reject it even though it decodes as Base64.
        if (QByteArray(QTest::currentDataTag()) == "wrong key") {
            const QString otherKey = QString::fromLatin1(QByteArray(32, 'k').toBase64());
            cipher = TestKeys::aesEncrypt(otherKey, m_fx.stores().config().aesIv, "https://media.invalid/x.m3u8");
        }
        // Row 0 holds the bad link and row 1 a good one, so the same page can show the failure and
        // then prove it still plays.
        open({link(41, "S1", cipher), link(42, "S2", encrypt("https://media.invalid/ok.m3u8"))});
        QTRY_VERIFY(rows().at(0)->hasFocus());
        LogCapture log;
        press(Qt::Key_Select);
        auto *message = m_page->findChild<QLabel *>("linkMessage");
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("This link cannot be played."));
        QCOMPARE(m_window->navigator().topPage(), m_page.data());
        QVERIFY(rows().at(0)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        // Both checks are skipped for empty text, because QString::contains finds an empty string
        // in any text.
        if (!cipher.isEmpty())
            QVERIFY(!log.all().contains(cipher));
        if (!url.isEmpty())
            QVERIFY(!log.all().contains(url));
        // The page stays usable: the next link plays.
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_VERIFY(player());
        QCOMPARE(player()->streamUrl(), QStringLiteral("https://media.invalid/ok.m3u8"));
    }

    void premiumNotice_data()
    {
        QTest::addColumn<std::optional<bool>>("expired");
        QTest::addColumn<bool>("shown");
        QTest::newRow("expired") << std::optional<bool>(true) << true;
        QTest::newRow("not expired") << std::optional<bool>(false) << false;
        QTest::newRow("not said") << std::optional<bool>() << false;
    }
    void premiumNotice()
    {
        QFETCH(std::optional<bool>, expired);
        QFETCH(bool, shown);
        open(twoLinks(), expired);
        auto *notice = m_page->findChild<QLabel *>("premiumNotice");
        // The notice is visible only when the detail says the premium has expired; its text comes
        // from the subscription info served in open().
        QCOMPARE(notice->isVisible(), shown);
        if (shown) {
            QCOMPARE(notice->text(), QStringLiteral("Your premium has ended. Renew to keep watching."));
            // The screenshot is saved only for the row where the notice shows.
            Screenshot::save(m_window->window(), QStringLiteral("movie_link_chooser_notice_900x600"));
        }
        // Every link stays listed and playable.
        QCOMPARE(rows().size(), 2);
        QTRY_VERIFY(rows().at(0)->hasFocus());
        press(Qt::Key_Select);
        QTRY_VERIFY(player());
    }

    void noticeAt1280()
    {
        // Same check as premiumNotice at 1280x720, with the notice forced on by passing true.
        open(twoLinks(), true, QSize(1280, 720));
        QVERIFY(m_page->findChild<QLabel *>("premiumNotice")->isVisible());
        Screenshot::save(m_window->window(), QStringLiteral("movie_link_chooser_notice_1280x720"));
    }

    // Many links: the panel scrolls and keeps the focused row in view.
    void longListKeepsTheFocusedRowInView()
    {
        QJsonArray links;
        // Thirty links with ids 100 to 129 that share one address; 29 presses of Down from row 0
        // reach row 29.
        for (int i = 0; i < 30; ++i)
            links.append(link(100 + i, QStringLiteral("S%1").arg(i), encrypt("https://media.invalid/a.m3u8")));
        open(links);
        QTRY_VERIFY(rows().at(0)->hasFocus());
        for (int i = 0; i < 29; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(rows().at(29)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("29"));
        LinkRowList *list = m_page->linkRows();
        // The scroll bar must have moved off the top, and the last row's rectangle, mapped into
        // viewport coordinates, must lie fully inside the viewport.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        const QRect inView = list->viewport()->rect();
        const QRect row(rows().at(29)->mapTo(list->viewport(), QPoint(0, 0)), rows().at(29)->size());
        QVERIFY(inView.contains(row));
    }

    // The four ways of leaving: Escape from a row, and Select, Return or a click on the back
    // button.
    void backLeaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Select on back") << "Select";
        QTest::newRow("Enter on back") << "Enter";
        QTest::newRow("click on back") << "click";
    }
    void backLeaves()
    {
        QFETCH(QString, how);
        open(twoLinks());
        QTRY_VERIFY(rows().at(0)->hasFocus());
        auto *back = m_page->findChild<RoundBackButton *>("backButton");
        if (how == QLatin1String("Escape")) {
            press(Qt::Key_Escape);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            back->setFocus();
            press(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        }
        // Leaving pops the chooser and shows the window's page named "root".
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    // Without links: no row, nothing highlighted, the back button still reachable.
    void noLinks()
    {
        // An empty array gives no rows, yet the focus must land somewhere in the window so that
        // Escape still works.
        open({});
        QVERIFY(rows().isEmpty());
        QTRY_VERIFY(focusInside(m_window->window()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }
};

TAVLION_TEST_MAIN(TestMovieLinkChooser)
#include "tst_movie_link_chooser.moc"
