// The live channel page as a member uses it: a real page over the fake API, keys through the
// window's focus, the links chosen and played. Its clear-key links in the web player are
// tst_live_channel_page_web_player.cpp.

#include "live_channel_fixture.h"

#include "provider/loading_dialog.h"

using namespace channeltest;

// Each slot starts a fresh page and checks it through what a member sees and presses; m_w and
// m_page come with the protected fixture base, and the page is reached again through m_page, which
// is compared against null after a page could have gone.
class TestLiveChannelPage : public QObject, protected ChannelPageFixture
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs cleanup after every test function and after every data row, so each case starts
    // without the previous case's page.
    void cleanup() { closePage(); }

    // The detail request is counted within 15 s, and by the time that one request is seen at least
    // 950 ms must have passed since push; the request must also carry type=tv and link_type=drm.
    void spinnerForAtLeastASecond()
    {
        prepare({1280, 720});
        // The answer is registered before push, so the page's first request already finds it.
        livetest::serveDetail(m_w->server(), kChannel, detail(threeLinks()));
        // The timer starts before push, so the measured time covers everything from the moment the
        // page opens.
        QElapsedTimer shown;
        shown.start();
        push();
        // Checked right after push, before the event loop turns, so the page is loading from the
        // start.
        QVERIFY(m_page->isLoading());
        QTRY_VERIFY(m_page->isVisible());
        // While the spinner shows, the loading back button is the one highlighted control.
        expectOneHighlight(m_page->loadingBackButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_w->server().count("GET", QStringLiteral("/api/live/%1").arg(kChannel)), 1, 15000);
        // 950 rather than 1000 leaves 50 ms for coarse timers; on failure the message prints the
        // measured milliseconds.
        QVERIFY2(shown.elapsed() >= 950, qPrintable(QString::number(shown.elapsed())));
        // first() is safe here because the count above is exactly 1.
        const RecordedRequest asked = m_w->server().requests("GET", QStringLiteral("/api/live/%1").arg(kChannel)).first();
        QCOMPARE(asked.queryValue("type"), QStringLiteral("tv"));
        QCOMPARE(asked.queryValue("link_type"), QStringLiteral("drm"));
        QTRY_VERIFY(!m_page->isLoading());
    }

    // The shown page at both window sizes: the list as high as its rows, link 0 the first focus
    // and the only highlight, the back button at the left, Return plays link 0.
    void shownPage_data()
    {
        // Four rows cross the two window sizes with a plain channel and a match.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("match");
        QTest::newRow("channel 900x600") << QSize(900, 600) << false;
        QTest::newRow("channel 1280x720") << QSize(1280, 720) << false;
        QTest::newRow("match 900x600") << QSize(900, 600) << true;
        QTest::newRow("match 1280x720") << QSize(1280, 720) << true;
    }

    void shownPage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, match);
        prepare(size);
        show(detail(threeLinks(), match));
        // The selection key is the chosen link's index as text, so the first link gives "0".
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        QVERIFY(m_page->firstLinkSelected());
        // threeLinks gives three links, so three rows.
        QCOMPARE(m_page->linkRows().size(), 3);
        expectOneHighlight(m_page->linkRows().at(0));

        QScrollArea *list = m_page->linkList();
        // Every row lies whole inside the list's visible area once the layout the answer asked
        // for has run (it is posted, and a loaded machine may not have run it yet).
        const auto firstRowOutOfView = [&] {
            for (LinkRow *row : m_page->linkRows()) {
                // mapTo gives the row's top-left in viewport coordinates; with the row's size that
                // is its rectangle as the viewport sees it.
                const QRect inList(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
                if (!list->viewport()->rect().contains(inList))
                    return row->index();
            }
            return -1;
        };
        QTRY_COMPARE(firstRowOutOfView(), -1);
        // Sums the row heights, each checked against its size hint, to compare with the list's own
        // height.
        int rows = 0;
        for (LinkRow *row : m_page->linkRows()) {
            QVERIFY(row->isVisible());
            QCOMPARE(row->height(), row->sizeHint().height());
            rows += row->height();
        }
        // The list is at least as high as its rows, and a scroll bar maximum of 0 means there is
        // nothing to scroll.
        QVERIFY(list->height() >= rows);
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        // The back button sits at the left of its column, channel or match.
        const QRect back(m_page->backButton()->mapTo(m_page, QPoint(0, 0)), m_page->backButton()->size());
        QVERIFY2(back.left() < 40, qPrintable(QString::number(back.left())));
        // The match title shows only on a match page.
        QCOMPARE(m_page->matchTitleLabel()->isVisible(), match);
        // Saved as, for example, "live_channel_match_1280x720".
        Screenshot::save(m_w->window(), QStringLiteral("live_channel_%1_%2x%3")
                                            .arg(match ? "match" : "channel").arg(size.width()).arg(size.height()));

        // The layout after a resize is the layout of the first show.
        const int height = list->height();
        // Growing the window by one pixel and back forces a new layout; height is polled since
        // that layout is posted, width is compared once height matches.
        const int width = list->width();
        m_w->window()->resize(size + QSize(1, 1));
        m_w->window()->resize(size);
        QTRY_COMPARE(list->height(), height);
        QCOMPARE(list->width(), width);

        // Return on link 0, which holds the focus, pushes the player.
        press(Qt::Key_Return);
        // qobject_cast gives null when the top page is not a PlayerScreen, which the next check
        // catches.
        auto *player = qobject_cast<PlayerScreen *>(m_w->navigator()->topPage());
        QVERIFY(player);
        // The player gets link 0's address, referer and user agent, the last two as optionals, and
        // plays it as live with the logo.
        QCOMPARE(player->streamUrl(), QStringLiteral("https://media.example/live/a.m3u8"));
        QVERIFY(player->isLive());
        QCOMPARE(player->referer(), std::optional<QString>(QStringLiteral("https://ref.example/live")));
        QCOMPARE(player->userAgent(), std::optional<QString>(QStringLiteral("LiveAgent/2")));
        QVERIFY(player->showLogo());
        QCOMPARE(player->contentKind(), QStringLiteral("live"));
    }

    void keysMoveTheOneHighlight()
    {
        prepare({900, 600});
        show(detail(threeLinks()));
        expectOneHighlight(m_page->linkRows().at(0));
        // Down moves the one highlight to row 1 and the selection key follows it to "1".
        press(Qt::Key_Down);
        expectOneHighlight(m_page->linkRows().at(1));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("1"));
        // The first Up goes back to row 0, the second leaves the list for the refresh button above
        // it.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        expectOneHighlight(m_page->refreshButton());
        // Left leaves the refresh button; the test only needs the focus to move, not where to.
        press(Qt::Key_Left);
        QTRY_VERIFY(focus() != m_page->refreshButton());
        // Exactly one control is drawn focused and it is the focus holder; names lists them on
        // failure.
        const QList<QWidget *> drawn = drawnFocused(m_page);
        QVERIFY2(drawn.size() == 1 && drawn.first() == focus(), qPrintable(names(drawn)));
        // The back button is drawn as the selection while it has the focus, and closes on Return.
        m_page->backButton()->setFocus();
        expectOneHighlight(m_page->backButton());
        // The same accent yellow as the selected link rows in looks.
        QCOMPARE(m_page->backButton()->fill(), QColor(0xFE, 0xF1, 0x02));
        press(Qt::Key_Return);
        // Return on the back button pops the channel page and leaves the base page on top.
        QTRY_COMPARE(m_w->navigator()->topPage()->objectName(), QStringLiteral("basePage"));
    }

    // The moment an answer changes the links, before the event loop turns again (a key the
    // member pressed then is handled next): the link that is the selection already holds the
    // keyboard focus and is the one control drawn focused. Were the focus still on the back
    // button, Return would close the page under the highlighted link.
    void focusOnTheLinkTheMomentTheLinksChange_data()
    {
        // relabel false checks the first answer; true also checks a reload that renames the
        // focused link.
        QTest::addColumn<bool>("relabel");
        QTest::newRow("first answer") << false;
        QTest::newRow("focused link renamed by a reload") << true;
    }

    void focusOnTheLinkTheMomentTheLinksChange()
    {
        QFETCH(bool, relabel);
        prepare({900, 600});
        livetest::serveDetail(m_w->server(), kChannel, detail(threeLinks()), false);
        // The store is kept to listen for its changes and to ask for the detail again.
        LiveTvProvider &live = m_w->stores().get<LiveTvProvider>();
        push();
        // Connected after the page, so it runs after the page has rebuilt itself.
        std::function<bool()> moment = [this] { return !m_page->isLoading(); };
        bool seen = false;
        // QPointer turns null if the recorded widget is deleted, so a vanished focus does not
        // compare as a dangling pointer.
        QPointer<QWidget> focusThen;
        QList<QWidget *> drawnThen;
        // Used as the connection's context: when probe is destroyed at the end of the function Qt
        // disconnects, so the handler never touches these locals afterwards.
        QObject probe;
        connect(&live, &Store::changed, &probe, [&] {
            // Records only the first change that meets the moment, and nothing once the page is
            // gone.
            if (seen || !m_page || !moment())
                return;
            seen = true;
            // Read inside the signal, before the event loop runs again, which is the moment the
            // test is about.
            focusThen = QApplication::focusWidget();
            drawnThen = drawnFocused(m_page);
        });
        QTRY_VERIFY_WITH_TIMEOUT(seen, 15000);
        // Without a reload the focus must be on the first row.
        QWidget *expected = m_page->linkRows().at(0);
        if (relabel) {
            // After the first answer row 0 has the focus; Down then puts it on row 1 before the
            // reload.
            QCOMPARE(focusThen.data(), expected);
            expectOneHighlight(expected);
            press(Qt::Key_Down);
            expectOneHighlight(m_page->linkRows().at(1));
            QJsonArray links = threeLinks();
            // Link 1 is replaced, so its row should read "S2 backup, 720p" after the reload.
            links[1] = link("S2 backup", "720p", "https://media.example/live/b2.m3u8");
            livetest::serveDetail(m_w->server(), kChannel, detail(links), false);
            // Waits for the change that carries the new label, so an earlier change signal is not
            // taken for it.
            moment = [this] { return m_page->linkRows().size() == 3 && m_page->linkRows().at(1)->label() == "S2 backup, 720p"; };
            // Cleared so the handler records again.
            seen = false;
            // Asks the store directly for the detail of the same channel, with type "tv", as a
            // reload.
            live.getLiveTvDetail(QString::number(kChannel), QStringLiteral("tv"));
            QTRY_VERIFY(seen);
            // Read after the change, so the row that exists now is what gets compared.
            expected = m_page->linkRows().at(1);
        }
        // At the recorded moment the focus and the drawn-focused list were exactly the expected
        // row.
        QCOMPARE(focusThen.data(), expected);
        QVERIFY2(drawnThen == QList<QWidget *>{expected}, qPrintable(names(drawnThen)));
        expectOneHighlight(expected);
        // Return then plays that link.
        press(Qt::Key_Return);
        auto *player = qobject_cast<PlayerScreen *>(m_w->navigator()->topPage());
        QVERIFY(player);
        // After the reload Return plays the renamed link's new address.
        QCOMPARE(player->streamUrl(), relabel ? QStringLiteral("https://media.example/live/b2.m3u8")
                                              : QStringLiteral("https://media.example/live/a.m3u8"));
        // Three entries stand on the navigator, and the channel page still exists under the
        // player.
        QCOMPARE(m_w->navigator()->entries().size(), 3);
        QVERIFY(m_page);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("server");  // "-": absent
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("label");
        // The label joins server and resolution with ", " and leaves out a part that is absent or
        // empty; with neither it is empty.
        QTest::newRow("both") << "S1" << "1080p" << "S1, 1080p";
        QTest::newRow("no resolution") << "S1" << "-" << "S1";
        QTest::newRow("no server") << "-" << "720p" << "720p";
        QTest::newRow("empty server name") << "" << "720p" << "720p";
        QTest::newRow("neither") << "-" << "-" << "";
    }

    void labels()
    {
        QFETCH(QString, server);
        QFETCH(QString, resolution);
        QFETCH(QString, label);
        // Starts from a complete link and removes the fields the row marks "-".
        QJsonObject o = link(server, resolution, "https://media.example/x.m3u8");
        if (server == QLatin1String("-"))
            o.remove("server_name");
        if (resolution == QLatin1String("-"))
            o.remove("resolution");
        prepare({900, 600});
        show(detail({o}));
        QCOMPARE(m_page->linkRows().at(0)->label(), label);
    }

    // "is_show_default_link" 0: the list waits for "Live Link (Update)" and hides again after a
    // link was chosen; any other value, or none, shows it.
    void hiddenListAndUpdate()
    {
        // A value of 0 hides the list until the update button is used.
        QJsonObject data = detail(threeLinks());
        data.insert("is_show_default_link", 0);
        prepare({900, 600});
        show(data);
        // The list starts hidden even though links arrived.
        QVERIFY(m_page->linkList()->isHidden());
        // The first link is the selection even while hidden; the update button has the focus.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        // With the list hidden, the update button holds the focus.
        expectOneHighlight(m_page->refreshButton());
        // Return on it reveals the list and asks for the detail again, so two requests in all, the
        // second also with type=tv.
        press(Qt::Key_Return);
        QVERIFY(m_page->linksRevealed());
        QVERIFY(m_page->linkList()->isVisible());
        QTRY_COMPARE(m_w->server().count("GET", QStringLiteral("/api/live/%1").arg(kChannel)), 2);
        QCOMPARE(m_w->server().requests("GET", QStringLiteral("/api/live/%1").arg(kChannel)).last().queryValue("type"),
                 QStringLiteral("tv"));
        // Once revealed, the highlight moves to the first row.
        expectOneHighlight(m_page->linkRows().at(0));
        // Down then Return plays link 1, b.m3u8.
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        auto *player = qobject_cast<PlayerScreen *>(m_w->navigator()->topPage());
        QVERIFY(player);
        QCOMPARE(player->streamUrl(), QStringLiteral("https://media.example/live/b.m3u8"));
        // Choosing a link hides the list again.
        QVERIFY(!m_page->linksRevealed());
        // Escape closes the player; back on the page the list is hidden and exactly one control
        // inside the page is drawn focused.
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->topPage(), static_cast<QWidget *>(m_page.data()));
        QVERIFY(m_page->linkList()->isHidden());
        QTRY_VERIFY(focus() && m_page->isAncestorOf(focus()));
        QCOMPARE(drawnFocused(m_page).size(), 1);
    }

    void noLinks_data()
    {
        QTest::addColumn<bool>("premium");
        QTest::newRow("premium link shown") << true;
        QTest::newRow("no premium link") << false;
    }

    void noLinks()
    {
        QFETCH(bool, premium);
        // A detail with no links at all.
        QJsonObject data = detail({});
        if (premium)
            data.insert("is_show_premium_btn", 1);
        prepare({900, 600});
        show(data);
        // With no links the selection key falls to "premiumLink" even when the premium button is
        // hidden.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("premiumLink"));
        QVERIFY(!m_page->firstLinkSelected());
        QCOMPARE(m_page->premiumButton()->isVisible(), premium);
        // The highlight is on the premium button when it shows, otherwise on the refresh button.
        expectOneHighlight(premium ? static_cast<QWidget *>(m_page->premiumButton()) : m_page->refreshButton());
    }

    void linkThatCannotBePlayed_data()
    {
        QTest::addColumn<QString>("cipher"); // "<enc>address": that address encrypted
        // Text that is not valid base64, an empty value, an address that decrypts but is a file,
        // and a link without a url field.
        QTest::newRow("not encrypted text") << "not-base64-%%";
        QTest::newRow("empty") << "";
        QTest::newRow("a file address") << "<enc>file:///etc/passwd";
        QTest::newRow("no address at all") << "<none>";
    }

    void linkThatCannotBePlayed()
    {
        QFETCH(QString, cipher);
        QJsonObject bad = link("Broken", "720p", "https://media.example/x.m3u8");
        if (cipher == QLatin1String("<none>"))
            bad.remove("url");
        else
            bad.insert("url", cipher.startsWith(QLatin1String("<enc>")) ? encrypt(cipher.mid(5)) : cipher);
        prepare({900, 600});
        // A good second link follows the bad one so a successful play can be tried afterwards.
        show(detail({bad, link("S2", "720p", "https://media.example/ok.m3u8")}));
        // The message line stays hidden until a link is tried.
        QVERIFY(m_page->messageLabel()->isHidden());
        expectOneHighlight(m_page->linkRows().at(0));
        press(Qt::Key_Return);
        // The failed play shows the message, leaves the page on top and keeps the highlight on row
        // 0.
        QTRY_VERIFY(m_page->messageLabel()->isVisible());
        QCOMPARE(m_page->messageLabel()->text(), QStringLiteral("This link cannot be played."));
        QCOMPARE(m_w->navigator()->topPage(), static_cast<QWidget *>(m_page.data()));
        expectOneHighlight(m_page->linkRows().at(0));
        // A link that plays takes the line away.
        press(Qt::Key_Down);
        // Playing link 1 pushes the player and hides the message again.
        press(Qt::Key_Return);
        QVERIFY(qobject_cast<PlayerScreen *>(m_w->navigator()->topPage()));
        QVERIFY(m_page->messageLabel()->isHidden());
    }

    void landingAddressThatCannotBeOpened()
    {
        QJsonObject data = detail({});
        // The premium button shows, but the detail carries no landing address for it.
        data.insert("is_show_premium_btn", 1);
        prepare({900, 600});
        show(data);
        // No landing address was ever given.
        expectOneHighlight(m_page->premiumButton());
        // Return on it shows the same message as a link that cannot be played.
        press(Qt::Key_Return);
        QTRY_VERIFY(m_page->messageLabel()->isVisible());
        QCOMPARE(m_page->messageLabel()->text(), QStringLiteral("This link cannot be played."));
    }

    void descriptionScrolls()
    {
        QJsonObject data = detail(threeLinks());
        QString text;
        // 80 lines make the text far taller than its view.
        for (int i = 0; i < 80; ++i)
            text += QStringLiteral("Line %1 of the programme.\n").arg(i);
        data.insert("description", text);
        prepare({900, 600});
        show(data);
        LiveDescription *description = m_page->description();
        description->setFocus();
        // A maximum over 250 leaves room for two steps of 100.
        QTRY_VERIFY(description->scrollArea()->verticalScrollBar()->maximum() > 250);
        // The keys are observed, not taken: the focus may move on with them, so each key is
        // given to the description again.
        press(Qt::Key_Down);
        // Each Down adds 100 to the target offset: 100, then 200.
        QCOMPARE(description->targetOffset(), 100);
        description->setFocus();
        press(Qt::Key_Down);
        QCOMPARE(description->targetOffset(), 200);
        // The target changes at once and the scroll bar reaches it later, so its value is polled.
        QTRY_COMPARE(description->scrollArea()->verticalScrollBar()->value(), 200);
        description->setFocus();
        press(Qt::Key_Up);
        // Up from 200 goes to 0, not back by one step to 100.
        QCOMPARE(description->targetOffset(), 0);
        QTRY_COMPARE(description->scrollArea()->verticalScrollBar()->value(), 0);
    }

    void goPremiumNoticeOnce()
    {
        prepare({900, 600});
        // The popup's info is served with a message, so the notice has something to say.
        m_w->server().on("GET", "/api/subscription-popup/info",
                         ScriptedAnswer::json(R"({"data":{"message":"Go premium to watch every channel."}})"));
        livetest::serveDetail(m_w->server(), kChannel, detail(threeLinks()));
        push();
        // top(), not topPage(): the notice is a dialog over the page, found by its object name.
        QTRY_COMPARE(m_w->navigator()->top()->objectName(), QStringLiteral("toPaymentDialog"));
        QTRY_VERIFY(!m_page->isLoading());
        // The info is asked for exactly once, and the focus is inside the notice.
        QCOMPARE(m_w->server().count("GET", "/api/subscription-popup/info"), 1);
        QTRY_VERIFY(focus() && m_w->navigator()->top()->isAncestorOf(focus()));
    }

    // A request that fails, an answer that cannot be read and one about another channel say so
    // the same way.
    void failedRequestSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        // Each row is a status, a body and a content type; the HTML row is the only one not sent
        // as JSON.
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})") << QByteArray("application/json");
        QTest::newRow("200, an HTML page") << 200 << QByteArray("<html><body>Gateway</body></html>")
                                           << QByteArray("text/html");
        QTest::newRow("200, data of the wrong shape") << 200 << QByteArray(R"({"success":true,"data":[1,2]})")
                                                      << QByteArray("application/json");
        // A number where the title is text, and an object where the links are a list.
        QTest::newRow("200, a wrongly typed field")
            << 200 << QByteArray(R"({"success":true,"data":{"id":"x4242","title":7,"streaming_links":{}}})")
            << QByteArray("application/json");
        QTest::newRow("200, no data") << 200 << QByteArray(R"({"success":true,"message":"Success"})")
                                      << QByteArray("application/json");
        // Well formed, but the id differs from the channel asked for.
        QTest::newRow("200, another channel")
            << 200 << QByteArray(R"({"success":true,"data":{"id":4343,"title":"Another","streaming_links":[]}})")
            << QByteArray("application/json");
        QTest::newRow("200, a channel without an id")
            << 200 << QByteArray(R"({"success":true,"data":{"title":"Nobody","streaming_links":[]}})")
            << QByteArray("application/json");
    }

    void failedRequestSaysSo()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        prepare({900, 600});
        // The answer carries the row's body and status; its content type is set from the row.
        ScriptedAnswer answer = ScriptedAnswer::json(body, status);
        answer.contentType = type;
        m_w->server().on("GET", QStringLiteral("/api/live/%1").arg(kChannel), answer);
        push();
        // The failure line shows while the page still counts as loading.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->loadingLine()->isVisible(), 15000);
        QCOMPARE(m_page->loadingLine()->text(), QStringLiteral("Could not load channels."));
        QVERIFY(m_page->isLoading());
        // The loading back button holds the highlight, and Return on it goes back to the base
        // page.
        expectOneHighlight(m_page->loadingBackButton());
        press(Qt::Key_Return);
        QTRY_COMPARE(m_w->navigator()->topPage()->objectName(), QStringLiteral("basePage"));
    }

    // Left right after its request failed and opened again, the channel shows the progress
    // indicator (not the earlier failure) from the moment it opens until the new answer, held
    // back a few seconds, comes; then the channel, its first link the one control drawn focused.
    void openedAgainAfterAFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("200, another channel")
            << 200 << QByteArray(R"({"success":true,"data":{"id":4343,"title":"Another","streaming_links":[]}})");
    }

    void openedAgainAfterAFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        prepare({900, 600});
        const QString path = QStringLiteral("/api/live/%1").arg(kChannel);
        // Shared by the handler's copy and the test, so setting it false later switches the
        // answers the handler gives.
        auto failing = std::make_shared<bool>(true);
        // The good body wraps the three-link detail as success and data, in compact JSON.
        const QByteArray good = QJsonDocument(QJsonObject{{"success", true}, {"data", detail(threeLinks())}})
                                    .toJson(QJsonDocument::Compact);
        // While failing, the row's failure is sent; after that, the good answer is held until
        // releaseHeld.
        m_w->server().on("GET", path, [failing, status, body, good](const RecordedRequest &) {
            if (*failing)
                return ScriptedAnswer::json(body, status);
            ScriptedAnswer a = ScriptedAnswer::json(good);
            a.hold = true;
            return a;
        });
        // The first opening fails and is left at once with Return on the back button.
        push();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->loadingLine()->isVisible(), 15000);
        expectOneHighlight(m_page->loadingBackButton());
        press(Qt::Key_Return);
        QTRY_COMPARE(m_w->navigator()->topPage()->objectName(), QStringLiteral("basePage"));

        *failing = false;
        // Collects at most three moments when the loading page showed the failure line or hid the
        // progress indicator.
        QStringList wrong;
        const auto look = [&](const char *when) {
            // Only a page that exists and is loading is checked.
            if (!m_page || !m_page->isLoading())
                return;
            if ((!m_page->loadingLine()->isHidden() || m_page->progressIndicator()->isHidden()) && wrong.size() < 3)
                wrong << QStringLiteral("%1: \"%2\"").arg(QLatin1String(when), m_page->loadingLine()->text());
        };
        // Opened again; checked at once, before the event loop turns, then on each store change
        // and every 10 ms.
        push();
        look("opened");
        QObject probe;
        connect(&m_w->stores().get<LiveTvProvider>(), &Store::changed, &probe, [&] { look("store changed"); });
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, &probe, [&] { look("sampled"); });
        sampler.start(10);
        // One held answer means the second request arrived and is waiting.
        QTRY_COMPARE_WITH_TIMEOUT(m_w->server().heldCount(), 1, 15000);
        // Three seconds with the answer held: the progress indicator and the loading back button
        // stay.
        QTest::qWait(3000);
        QVERIFY(m_page->isLoading());
        QVERIFY(m_page->progressIndicator()->isVisible());
        expectOneHighlight(m_page->loadingBackButton());
        m_w->server().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
        sampler.stop();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        // Exactly two requests: the failed one and the held one.
        QCOMPARE(m_w->server().count("GET", path), 2);
        // After the held answer, the first link is the one highlight.
        expectOneHighlight(m_page->linkRows().at(0));
    }

    // The home page's live strip: a match opens its own page (and, once its detail is in, its
    // links); a group opens the group's page.
    void homeLiveStripOpens_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("page");
        QTest::newRow("a match") << 0 << QStringLiteral("PlayerSelection");
        QTest::newRow("a group") << 1 << QStringLiteral("LiveTvByGroup");
    }

    void homeLiveStripOpens()
    {
        QFETCH(int, tile);
        QFETCH(QString, page);
        prepare({1280, 720});
        // The match from the detail, without its links, is the first strip item.
        QJsonObject match = detail(threeLinks(), true);
        match.remove("streaming_links");
        // The strip holds the match, a group item with id 901 and an empty object.
        const QJsonArray strip{match, QJsonObject{{"id", 901}, {"title", "News"}, {"type", "channel"}}, QJsonObject{}};
        m_w->server().on("GET", "/api/live/group/list-two",
                         ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", strip}}).toJson(QJsonDocument::Compact)));
        m_w->server().on("GET", "/api/home-3", ScriptedAnswer::json(R"({"data":[]})"));
        m_w->server().on("GET", "/api/banner-2", ScriptedAnswer::json(R"({"data":[]})"));
        // The match page asks for its own detail, served here.
        livetest::serveDetail(m_w->server(), kChannel, detail(threeLinks(), true));
        auto *home = new NewHome(m_w->stores());
        m_w->navigator()->push(home);
        // The store keeps all three items, empty one included.
        QTRY_COMPARE_WITH_TIMEOUT(m_w->stores().get<LiveTvProvider>().homeLiveList().size(), 3, 15000);
        QList<HomeTile *> tiles;
        // Only two tiles are found, so the empty item gets none; the assignment inside the poll
        // keeps the last lookup.
        QTRY_VERIFY((tiles = home->findChildren<HomeTile *>(QStringLiteral("liveTile"))).size() == 2);
        // Sorted by the tiles' "index" property rather than relying on findChildren's order.
        std::sort(tiles.begin(), tiles.end(), [](HomeTile *a, HomeTile *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        // onClick is called directly, without a key.
        tiles.at(tile)->onClick();
        // The opened page is told apart by its class name.
        QTRY_COMPARE(QString::fromLatin1(m_w->navigator()->topPage()->metaObject()->className()), page);
        if (tile == 0) {
            auto *channel = qobject_cast<PlayerSelection *>(m_w->navigator()->topPage());
            // The match page carries the strip item's id.
            QCOMPARE(channel->liveTvModel().id, std::optional<qint64>(kChannel));
            QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 15000);
            expectOneHighlight(channel->linkRows().at(0));
        }
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("match");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            // Row names such as "channel 900x600" and "match 1280x720".
            QTest::addRow("channel %dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("match %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees at two window sizes w x h, read from what the page paints: the right
    // column (2 parts of 5) a 0xFF1F2022 panel as high as the window; a channel's logo 0.195 w by
    // 0.13 w, a match's block 0.25 w high with its 0xFF1F2022 panel w / 8 x 1.4 high, "VS" in the
    // accent on Material blue 500 and "Live On  :" in the accent; the banner text white on
    // 0xFFF90000; the selected link black on the accent, the others white, labelled "server,
    // resolution"; "Premium Link" in the accent; "Live Link (Update)" on Material green 500; the
    // back button's chevron white at 0.9; the description in white.
    void looks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, match);
        QJsonObject data = detail(threeLinks(), match);
        data.insert("banner_text", "LIVE NOW");
        data.insert("is_show_premium_btn", 1);
        // Opens the page with the banner and premium button.
        open(data, size);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->linkRows().at(0)));
        // qreal so the fractions are not cut off: at 900 x 600 the column starts at 540 with a
        // width of 360.
        const qreal w = size.width();
        const qreal h = size.height();
        const QColor accent(0xFE, 0xF1, 0x02);
        const QColor panel(0x1F, 0x20, 0x22);
        const QColor white(Qt::white);

        const PaintRecord page = PaintRecord::of(m_page);
        // Any panel fill within 2 px of the right-hand column, as high as the window, passes.
        bool column = false;
        for (const PaintedItem &fill : page.filled(panel))
            column = column || nearRect(fill.rect, QRectF(w * 3 / 5, 0, w * 2 / 5, h), 2);
        QVERIFY(column);

        const PaintRecord header = PaintRecord::of(m_page->detailHeader());
        const PaintedItem banner = header.text(QStringLiteral("LIVE NOW"));
        QCOMPARE(banner.colour.rgba(), white.rgba());
        bool badge = false;
        // Some red fill must hold the banner text's centre.
        for (const PaintedItem &fill : header.filled(QColor(0xF9, 0x00, 0x00)))
            badge = badge || fill.rect.contains(banner.rect.center());
        QVERIFY(badge);
        if (match) {
            // The match header is a quarter of the width: 225 px at 900, 320 px at 1280.
            QCOMPARE(m_page->detailHeader()->height(), qRound(w * 0.25));
            QList<PaintedItem> panels = header.filled(panel);
            QCOMPARE(panels.size(), 1);
            // At 900 wide, 900 / 8 * 1.4 = 157.5, allowed within 1 px.
            QVERIFY(qAbs(panels.first().rect.height() - w / 8 * 1.4) <= 1);
            const PaintedItem vs = header.text(QStringLiteral("VS"));
            QCOMPARE(vs.colour.rgba(), accent.rgba());
            bool blue = false;
            // A Material blue 500 fill must hold the centre of "VS".
            for (const PaintedItem &fill : header.filled(QColor(0x21, 0x96, 0xF3)))
                blue = blue || fill.rect.contains(vs.rect.center());
            QVERIFY(blue);
            QVERIFY(header.hasText(QStringLiteral("Premier League")));
            // The label's painted text is looked up by its own current text.
            const PaintedItem liveOn = PaintRecord::of(m_page->liveOnLabel()).text(m_page->liveOnLabel()->text());
            QVERIFY(liveOn.text.startsWith(QStringLiteral("Live On  :")));
            QCOMPARE(liveOn.colour.rgba(), accent.rgba());
        } else {
            // The last visible ImageView child of the header is taken as the logo.
            QWidget *logo = nullptr;
            for (QWidget *child : m_page->detailHeader()->findChildren<QWidget *>()) {
                if (child->isVisible() && child->inherits("ImageView"))
                    logo = child;
            }
            QVERIFY(logo);
            // At 900 wide: qRound(175.5) = 176 by qRound(117) = 117; at 1280: 250 by 166.
            QCOMPARE(logo->size(), QSize(qRound(w * 0.195), qRound(w * 0.13)));
            QVERIFY(!m_page->liveOnLabel()->isVisible());
        }

        const QStringList labels{"S1, 1080p", "S2, 720p", "S3, 480p"};
        for (int i = 0; i < 3; ++i) {
            const PaintRecord row = PaintRecord::of(m_page->linkRows().at(i));
            const PaintedItem label = row.text(labels.at(i));
            // An empty text here fails the check; the message lists every text the row painted.
            QVERIFY2(!label.text.isEmpty(), qPrintable(row.allTexts().join(QLatin1Char(','))));
            // Row 0 is black text on the accent and only row 0 fills the accent; the others are
            // white.
            QCOMPARE(label.colour.rgba(), (i == 0 ? QColor(Qt::black) : white).rgba());
            QCOMPARE(!row.filled(accent).isEmpty(), i == 0);
        }
        const PaintRecord premium = PaintRecord::of(m_page->premiumButton());
        QCOMPARE(premium.text(QStringLiteral("Premium Link")).colour.rgba(), accent.rgba());
        const PaintRecord refresh = PaintRecord::of(m_page->refreshButton());
        QVERIFY(refresh.hasText(QStringLiteral("Live Link (Update)")));
        // The refresh button paints a Material green 500 fill.
        QVERIFY(!refresh.filled(QColor(0x4C, 0xAF, 0x50)).isEmpty());

        const PaintRecord back = PaintRecord::of(m_page->backButton());
        // The back button paints exactly one text, its chevron, in white, and is scaled to 0.9.
        const QList<PaintedItem> chevrons = back.ofKind(PaintedItem::Text);
        QCOMPARE(chevrons.size(), 1);
        QCOMPARE(chevrons.first().colour.rgba(), white.rgba());
        QCOMPARE(m_page->backButton()->scale(), 0.9);

        const PaintRecord description = PaintRecord::of(m_page->description());
        // The description's painted pieces join to the detail's text, each of them white.
        QCOMPARE(description.joinedText(), QStringLiteral("Live all day."));
        for (const PaintedItem &piece : description.ofKind(PaintedItem::Text))
            QCOMPARE(piece.colour.rgba(), white.rgba());
    }
};

CHANNEL_TEST_MAIN(TestLiveChannelPage)
#include "tst_live_channel_page.moc"
