/*
 * Drives the episode link chooser page against a scripted server and checks what it shows, where
 * the focus goes and which requests it makes. serve() resets the fixture, scripts series 42, four
 * chained episodes and the subscription info, then loads the series and the subscription message
 * into the stores and waits for both. open() builds a fresh window, clears the stored episode,
 * pushes a SeriesStreamLinkSelect and, unless told not to, waits for its episode. A test that
 * changes a route must do so after serve(), which resets the routes, and before open(), which
 * sends the first episode request. init() swaps the browser opener for one that records addresses
 * in m_opened, and cleanup() destroys the window and puts the default opener back.
 */
#include "series_fixture.h"
#include "test_keys.h"
#include "test_main.h"

#include "network/network_call_controller.h"
#include "platform/browser.h"
#include "player/player_screen.h"
#include "screens/payment_form/select_package.h"
#include "screens/series/serie_selection_parts.h"
#include "screens/series/series_stream_link_select.h"
#include "screens/title/link_row_list.h"
#include "screens/title/title_buttons.h"

#include <QLabel>

using namespace seriestest;

class TestEpisodeLinkChooser : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Replaced by each open(), which destroys the previous window with its pages; cleanup()
    // destroys it so no test inherits a window.
    std::unique_ptr<Window> m_window;
    // A QPointer so that it reads null once the navigator deletes the page, rather than dangling.
    QPointer<SeriesStreamLinkSelect> m_page;
    // Every address the page hands to the browser opener installed in init(); premiumSelect
    // compares it with the landing address.
    QList<QUrl> m_opened;

    SeriesDetailProvider &store() { return m_fx.stores().get<SeriesDetailProvider>(); }

    // Link urls travel encrypted with the config's AES key and IV, so the page has to decrypt
    // them; enterOnALinkOpensThePlayer checks that the player receives the plain address.
    QString encrypt(const QString &address)
    {
        const AppConfig &config = m_fx.stores().config();
        return TestKeys::aesEncrypt(config.aesKey, config.aesIv, address.toUtf8());
    }

    // Two links with ids 421011 and 421012; a row's label reads "server : resolution, quality",
    // e.g. "S1 : 1080p, HD" for the first.
    QJsonArray twoLinks()
    {
        return {QJsonObject{{"id", 421011}, {"server_name", "S1"}, {"url", encrypt("https://media.invalid/e1.m3u8")},
                            {"resolution", "1080p"}, {"quality", "HD"}},
                QJsonObject{{"id", 421012}, {"server_name", "S2"}, {"url", encrypt("https://media.invalid/e1-sd.mp4")},
                            {"resolution", "720p"}, {"quality", "SD"}}};
    }

    // Series 42 in the store; the episodes of season 1 run 42101 - 42102 - 42103 and on into
    // season 2 with 42201.
    void serve(std::optional<bool> premiumExpired = false, const QJsonArray &links = QJsonArray{},
               const QString &landing = QStringLiteral("https://tavlion.example/pay"))
    {
        // Resets before scripting anything, so routes and stores from the previous test are gone;
        // it also removes any route a test set up earlier.
        m_fx.reset();
        // An empty links argument means the two default links, so an episode without links cannot
        // come from here; premiumButtonFocusedWithoutLinks scripts that route itself.
        const QJsonArray l = links.isEmpty() ? twoLinks() : links;
        m_fx.server().on("GET", "/api/tv-shows/42", ScriptedAnswer::json(seriesBody(seriesJson())));
        // Scripts one episode route. A null prev or next marks an end of the chain, and
        // premiumExpired goes into the envelope, where nullopt means the answer says nothing about
        // it.
        const auto episode = [&](qint64 id, int season, int number, QJsonValue prev, QJsonValue next) {
            m_fx.server().on("GET", QStringLiteral("/api/tv-shows/episodes/%1").arg(id),
                             ScriptedAnswer::json(episodeBody(episodeDetail(id, season, number, prev, next, l), premiumExpired)));
        };
        // 42103's next is 42201 in season 2, so Next from the last episode of season 1 crosses
        // seasons (seasonFollowsTheEpisode).
        episode(42101, 1, 1, QJsonValue(), 42102);
        episode(42102, 1, 2, 42101, 42103);
        episode(42103, 1, 3, 42102, 42201);
        episode(42201, 2, 1, 42103, QJsonValue());
        // The message and landing address that the premium notice and the premium button use.
        m_fx.server().on("GET", "/api/subscription/info",
                         ScriptedAnswer::json(compact({{"data", QJsonObject{{"message", "Your premium has ended. Renew to keep watching."},
                                                                             {"landing_url", landing}}}})));
        // Both loads are asynchronous; the two waits below hold the test until the series and a
        // non-empty subscription message have arrived.
        m_fx.stores().get<AppProvider>().getSubscriptionInfo();
        store().getSeriesWithId(QStringLiteral("42"));
        QTRY_VERIFY_WITH_TIMEOUT(store().seriesDetail().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx.stores().get<AppProvider>().subscriptionMessage().isEmpty(), 15000);
    }

    // wait=false leaves the page on its loading view, for tests that withhold, delay or refuse the
    // first episode answer.
    void open(qint64 episodeId = 42101, int season = 1, int number = 1, const QSize &size = QSize(900, 600),
              bool wait = true)
    {
        m_window = std::make_unique<Window>(m_fx.stores(), size);
        // Clears the stored episode so the page starts with none in the store.
        store().updateEpisodeData(std::nullopt);
        // The season passed as a string is the page's fallback for the header when an episode
        // answer has no season_number.
        m_page = new SeriesStreamLinkSelect(m_fx.stores(), episodeRecord(episodeId, season, number), QString::number(season));
        m_window->navigator().push(m_page);
        if (wait)
            QTRY_VERIFY_WITH_TIMEOUT(m_page->shownEpisode().has_value(), 15000);
    }

    QString titleText() const
    {
        auto *title = m_page->findChild<QLabel *>("titleText");
        return title ? title->text() : QString();
    }
    // Empty when no episode is shown or the shown one has no id, so it compares cleanly with the
    // expected id strings.
    QString shownId() const
    {
        return m_page->shownEpisode() && m_page->shownEpisode()->id ? QString::number(*m_page->shownEpisode()->id) : QString();
    }
    // Null when no control of that object name exists; the tests rely on this to assert that a
    // button is not shown.
    TitleControl *control(const char *name) const { return m_page->findChild<TitleControl *>(QLatin1String(name)); }

    // Waits until the focus has really arrived before pressing. A failed QVERIFY here returns from
    // this helper only; the test is already marked failed, but the caller keeps running.
    void focusAndPress(TitleControl *target, int key)
    {
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(target->hasFocus());
        press(key);
    }

private Q_SLOTS:
    // Runs before every test row: the opener records the address and reports success, so no real
    // browser starts.
    void init()
    {
        m_opened.clear();
        Browser::setOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }
    // The window goes first, then the opener is reset to an empty function.
    void cleanup()
    {
        m_window.reset();
        Browser::setOpener({});
    }

    // The header names the season and the episode; the info line comes with a runtime only.
    void header_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("runtime");
        QTest::newRow("900x600") << QSize(900, 600) << true;
        QTest::newRow("1280x720") << QSize(1280, 720) << true;
        QTest::newRow("without runtime") << QSize(900, 600) << false;
    }
    void header()
    {
        QFETCH(QSize, size);
        QFETCH(bool, runtime);
        // Premium is marked expired, so the notice appears and can be captured.
        serve(true);
        // Without runtime, the route for 42101 is replaced after serve() with a detail lacking
        // "runtime"; the info line must then be absent.
        if (!runtime) {
            QJsonObject e = episodeDetail(42101, 1, 1, QJsonValue(), 42102, twoLinks());
            e.remove("runtime");
            m_fx.server().on("GET", "/api/tv-shows/episodes/42101", ScriptedAnswer::json(episodeBody(e, true)));
        }
        open(42101, 1, 1, size);
        // The header reads "S<season>/Episode - <number>".
        QCOMPARE(titleText(), QStringLiteral("S1/Episode - 1"));
        auto *runtimeText = m_page->findChild<QLabel *>("runtimeText");
        QCOMPARE(runtimeText != nullptr, runtime);
        if (runtime) {
            QCOMPARE(runtimeText->text(), QStringLiteral("45"));
            QCOMPARE(m_page->findChild<QLabel *>("yearText")->text(), QStringLiteral("2021-03-01"));
        }
        // Once the episode arrives, the first link row takes the focus and is drawn highlighted.
        QTRY_VERIFY(m_page->linkRows()->rows().first()->hasFocus());
        QVERIFY(m_page->linkRows()->rows().first()->isHighlighted());
        QCOMPARE(m_page->linkRows()->rows().first()->label(), QStringLiteral("S1 : 1080p, HD"));
        if (runtime) {
            QTRY_VERIFY(m_page->findChild<QLabel *>("premiumNotice"));
            Screenshot::save(m_window->window(),
                             QStringLiteral("episode_chooser_notice_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    void previousNextPresence_data()
    {
        QTest::addColumn<qint64>("episode");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first: Next only") << qint64(42101) << false << true;
        QTest::newRow("middle: both") << qint64(42102) << true << true;
        QTest::newRow("last: Previous only") << qint64(42201) << true << false;
    }
    void previousNextPresence()
    {
        QFETCH(qint64, episode);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        serve();
        // Season and number come from the id: 42201 / 100 = 422, 422 % 10 = 2, 42201 % 100 = 1,
        // giving season 2, episode 1.
        open(episode, int(episode / 100 % 10), int(episode % 100));
        // The first episode has no Previous and the last no Next, because their prev or next in
        // the chain is null.
        QCOMPARE(control("previousButton") != nullptr, previous);
        QCOMPARE(control("nextButton") != nullptr, next);
    }

    // However the answers arrive, the episode asked for last is the one shown.
    void lastAskedIsShown_data()
    {
        QTest::addColumn<QString>("keys");       // n: Next, p: Previous
        QTest::addColumn<QString>("slowPath");   // its first answer comes late
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("Next twice, the first answer late") << "nn" << "42103" << "42103" << "second answer";
        QTest::newRow("Next, then Previous") << "np" << "42103" << "42101" << "Episode 42101";
    }
    void lastAskedIsShown()
    {
        QFETCH(QString, keys);
        QFETCH(QString, slowPath);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        serve();
        // Shared so that every copy of the route's lambda counts into one place.
        auto answered = std::make_shared<int>(0);
        const qint64 slowId = slowPath.toLongLong();
        // The first request for the slow id is answered 1500 ms late as "first answer"; later ones
        // answer at once as "second answer". With "nn" the second Next asks for 42103 again and
        // must win; with "np" Previous asks for 42101 and the late 42103 answer must be dropped.
        m_fx.server().on("GET", "/api/tv-shows/episodes/" + slowPath, [answered, slowId, this](const RecordedRequest &) {
            QJsonObject e = episodeDetail(slowId, 1, 3, 42102, 42201, twoLinks());
            e["name"] = ++*answered == 1 ? "first answer" : "second answer";
            ScriptedAnswer a = ScriptedAnswer::json(episodeBody(e));
            a.delayMs = *answered == 1 ? 1500 : 0;
            return a;
        });
        open(42102, 1, 2);
        for (const QChar k : keys)
            focusAndPress(control(k == 'n' ? "nextButton" : "previousButton"), Qt::Key_Select);
        // After the expected episode shows, the test waits for all requests, including the late
        // one, and then for 100 ms more. A late answer that replaced the episode would fail the
        // checks below.
        QTRY_COMPARE_WITH_TIMEOUT(shownId(), shown, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QTest::qWait(100);
        QCOMPARE(shownId(), shown);
        QCOMPARE(m_page->shownEpisode()->name.value_or(QString()), name);
        // The page's record of the last requested id must match the episode on screen.
        QCOMPARE(m_page->askedEpisodeId(), shown);
    }

    // The header's season is the shown episode's own, else the one the page was given.
    void seasonFollowsTheEpisode_data()
    {
        QTest::addColumn<bool>("seasonInAnswer");
        QTest::addColumn<QString>("title");
        QTest::newRow("across seasons") << true << "S2/Episode - 1";
        QTest::newRow("answer without season_number") << false << "S1/Episode - 1";
    }
    // Answers that carry a season give "S2"; without one the page falls back to the season it was
    // given, "1".
    void seasonFollowsTheEpisode()
    {
        QFETCH(bool, seasonInAnswer);
        QFETCH(QString, title);
        serve();
        if (!seasonInAnswer) {
            QJsonObject e = episodeDetail(42201, 2, 1, 42103, QJsonValue(), twoLinks());
            e.remove("season_number");
            m_fx.server().on("GET", "/api/tv-shows/episodes/42201", ScriptedAnswer::json(episodeBody(e)));
        }
        open(42103, 1, 3);
        QCOMPARE(titleText(), QStringLiteral("S1/Episode - 3"));
        QTest::mouseClick(control("nextButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(titleText(), title, 15000);
        // 42201 is the last episode, so after the step there is no Next button.
        QVERIFY(!control("nextButton"));
    }

    void premiumNotice_data()
    {
        QTest::addColumn<QVariant>("expired"); // invalid: the answer says nothing
        QTest::addColumn<bool>("shown");
        QTest::newRow("expired") << QVariant(true) << true;
        QTest::newRow("not said") << QVariant() << true;
        QTest::newRow("not expired") << QVariant(false) << false;
    }
    void premiumNotice()
    {
        QFETCH(QVariant, expired);
        QFETCH(bool, shown);
        // An invalid QVariant becomes nullopt, the answer without any premium_expired field.
        serve(expired.isValid() ? std::optional<bool>(expired.toBool()) : std::nullopt);
        open();
        // Waits until the store holds a premium state. The "not said" row shows that a missing
        // flag still yields the notice.
        QTRY_VERIFY_WITH_TIMEOUT(store().premiumExpired().has_value(), 15000);
        auto *notice = m_page->findChild<QLabel *>("premiumNotice");
        QCOMPARE(notice != nullptr, shown);
        QCOMPARE(control("premiumButton") != nullptr, shown);
        if (shown) {
            QCOMPARE(notice->text(), QStringLiteral("Your premium has ended. Renew to keep watching."));
            QCOMPARE(static_cast<TextControl *>(control("premiumButton"))->text(),
                     QString::fromUtf8("Premium ဝယ်ယူရန်နှိပ်ပါ။"));
        }
        // Two rows in every row of the test data: the premium notice never replaces the links.
        QCOMPARE(m_page->linkRows()->rows().size(), 2); // the links stay listed either way
    }

    // Without links the premium button takes the focus, highlighted from the first key on.
    void premiumButtonFocusedWithoutLinks()
    {
        serve(true);
        // An empty links array can only be scripted here, since serve() treats an empty array as
        // "use the defaults".
        QJsonObject e = episodeDetail(42101, 1, 1, QJsonValue(), 42102, QJsonArray());
        m_fx.server().on("GET", "/api/tv-shows/episodes/42101", ScriptedAnswer::json(episodeBody(e, true)));
        open();
        QTRY_VERIFY(control("premiumButton"));
        QTRY_VERIFY(control("premiumButton")->hasFocus());
        // Focused but not yet highlighted: the highlight waits for the first key.
        QVERIFY(!control("premiumButton")->isHighlighted());
        // Any key release, even Shift, makes the button the page's selection and draws it
        // highlighted.
        QTest::keyRelease(control("premiumButton"), Qt::Key_Shift);
        QCOMPARE(m_page->selectionKey(), QStringLiteral("premiumLink"));
        QVERIFY(control("premiumButton")->isHighlighted());
    }

    // Select opens the landing address only when it is a web address.
    void premiumSelect_data()
    {
        QTest::addColumn<QString>("landing");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://tavlion.example/pay" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void premiumSelect()
    {
        QFETCH(QString, landing);
        QFETCH(bool, opens);
        // The landing address comes from the data row; only the https one may reach the opener.
        serve(true, {}, landing);
        open();
        QTRY_VERIFY(control("premiumButton"));
        focusAndPress(control("premiumButton"), Qt::Key_Select);
        QTest::qWait(50);
        // Select never navigates: the chooser stays on top whether or not the address opens.
        QCOMPARE(m_window->navigator().topPage(), m_page.data());
        auto *message = m_page->findChild<QLabel *>("linkMessage");
        if (opens) {
            // Exactly one address is opened, the landing address, and the message under the links
            // stays hidden.
            QCOMPARE(m_opened, (QList<QUrl>{QUrl(landing)}));
            QVERIFY(!message->isVisible());
        } else {
            QVERIFY(m_opened.isEmpty());
            QTRY_VERIFY(message->isVisible());
            // Refused schemes and an empty address open nothing and show the page's fixed
            // cannot-open text instead.
            QCOMPARE(message->text(), SeriesStreamLinkSelect::cannotOpenLandingText());
        }
    }

    // A click on the premium button, unlike Select, pushes the package form with its header and
    // opens no browser.
    void premiumClickOpensThePaymentForm()
    {
        serve(true);
        open();
        QTRY_VERIFY(control("premiumButton"));
        QTest::mouseClick(control("premiumButton"), Qt::LeftButton);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("SelectPackage"));
        auto *form = qobject_cast<SelectPackage *>(m_window->navigator().topPage());
        QVERIFY(form->showHeader());
        QVERIFY(m_opened.isEmpty());
    }

    void escapeOnTheLoadingViewCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Back") << int(Qt::Key_Back);
        QTest::newRow("Enter on the back button") << int(Qt::Key_Return);
    }
    void escapeOnTheLoadingViewCloses()
    {
        QFETCH(int, key);
        serve();
        // A withheld answer never arrives, so the page stays on its spinner for the whole test.
        ScriptedAnswer never;
        never.withhold = true;
        m_fx.server().on("GET", "/api/tv-shows/episodes/42101", never);
        open(42101, 1, 1, QSize(900, 600), false);
        QVERIFY(m_page->isLoading());
        QVERIFY(m_page->findChild<QWidget *>("spinner"));
        QTRY_VERIFY(control("backButton") && control("backButton")->hasFocus());
        press(key);
        // Escape, Back and Return on the focused back button all close the page from the loading
        // view.
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    // The key that opened the page is released on the loading view's back button, which
    // selects it; the first link row that takes the focus when the episode arrives must then
    // be the highlighted one too, not the back button.
    void keyReleasedWhileLoadingLeavesTheHighlightToTheFirstRow()
    {
        serve();
        // The 600 ms delay leaves time to release a key on the loading view's back button before
        // the episode arrives.
        m_fx.server().on("GET", "/api/tv-shows/episodes/42101", [this](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json(episodeBody(episodeDetail(42101, 1, 1, QJsonValue(), 42102, twoLinks())));
            a.delayMs = 600;
            return a;
        });
        open(42101, 1, 1, QSize(900, 600), false);
        QTRY_VERIFY(control("backButton") && control("backButton")->hasFocus());
        QTest::keyRelease(control("backButton"), Qt::Key_Return);
        // The release selects the back button ("backbtn"); when the episode arrives the highlight
        // must pass to the first row.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("backbtn"));
        QTRY_VERIFY_WITH_TIMEOUT(m_page->shownEpisode().has_value(), 15000);
        LinkRow *first = m_page->linkRows()->rows().first();
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(first->isHighlighted());
        QVERIFY(!control("backButton")->isHighlighted());
    }

    void failedEpisodeLoad()
    {
        serve();
        // A refused load with a message: the error view shows the server's message and the back
        // button takes the focus.
        m_fx.server().on("GET", "/api/tv-shows/episodes/42101",
                         ScriptedAnswer::json(R"({"success":false,"message":"Episode not found."})", 404));
        open(42101, 1, 1, QSize(900, 600), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->showsError(), 15000);
        QCOMPARE(m_page->findChild<QLabel *>("errorText")->text(), QStringLiteral("Episode not found."));
        QTRY_VERIFY(control("backButton")->hasFocus());
    }

    // Previous or Next whose episode does not come (refused, or no answer in time) keeps the
    // episode shown, says so under the links, and leaves the focus on the button that asked.
    void failedStep_data()
    {
        QTest::addColumn<QString>("step");    // next | prev
        QTest::addColumn<QString>("failure"); // 404 | timeout
        QTest::newRow("Next, 404") << "next" << "404";
        QTest::newRow("Next, time-out") << "next" << "timeout";
        QTest::newRow("Previous, 404") << "prev" << "404";
    }
    void failedStep()
    {
        QFETCH(QString, step);
        QFETCH(QString, failure);
        serve();
        // From 42102, Next asks for 42103 and Previous for 42101.
        const QString target = step == QLatin1String("next") ? QStringLiteral("42103") : QStringLiteral("42101");
        if (failure == QLatin1String("404")) {
            m_fx.server().on("GET", "/api/tv-shows/episodes/" + target,
                             ScriptedAnswer::json(R"({"success":false,"message":"Episode not found."})", 404));
        } else {
            ScriptedAnswer never;
            never.withhold = true;
            m_fx.server().on("GET", "/api/tv-shows/episodes/" + target, never);
            // A 400 ms transfer timeout turns the withheld answer into a failure quickly; it is
            // set back to 30 s before the second step.
            m_fx.stores().network().setTransferTimeout(std::chrono::milliseconds(400));
        }
        open(42102, 1, 2);
        TitleControl *button = control(step == QLatin1String("next") ? "nextButton" : "previousButton");
        // The message under the links starts hidden, so becoming visible is caused by the failed
        // step.
        QVERIFY(!m_page->findChild<QLabel *>("linkMessage")->isVisible());
        focusAndPress(button, Qt::Key_Select);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->findChild<QLabel *>("linkMessage")
                                     && m_page->findChild<QLabel *>("linkMessage")->isVisible(),
                                 15000);
        QCOMPARE(m_page->findChild<QLabel *>("linkMessage")->text(), QStringLiteral("This episode could not be loaded."));
        QCOMPARE(m_page->findChild<QLabel *>("linkMessage")->text(), SeriesStreamLinkSelect::episodeFailedText());
        // The episode shown stays, whole, and no spinner is left behind.
        QCOMPARE(shownId(), QStringLiteral("42102"));
        QCOMPARE(titleText(), QStringLiteral("S1/Episode - 2"));
        QVERIFY(!m_page->findChild<QWidget *>("switchSpinner"));
        QCOMPARE(m_page->linkRows()->rows().size(), 2);
        // The focus stays on the button that asked, drawn selected.
        QWidget *focused = m_page->window()->focusWidget();
        QVERIFY(focused);
        // (The page was built again: the button is a new one of the same name.)
        QCOMPARE(focused->objectName(), QString::fromLatin1(step == QLatin1String("next") ? "nextButton" : "previousButton"));
        // The selection key is the step's own name, "next" or "prev".
        QCOMPARE(m_page->selectionKey(), step);
        QVERIFY(control(step == QLatin1String("next") ? "nextButton" : "previousButton")->isHighlighted());
        if (failure == QLatin1String("404") && step == QLatin1String("next"))
            Screenshot::save(m_window->window(), QStringLiteral("episode_chooser_next_failed"));

        // A later step that works shows its episode, and the word goes with the old one.
        m_fx.server().on("GET", "/api/tv-shows/episodes/" + target,
                         ScriptedAnswer::json(episodeBody(episodeDetail(target.toLongLong(), 1, target.right(1).toInt(),
                                                                        QJsonValue(), QJsonValue(), twoLinks()))));
        m_fx.stores().network().setTransferTimeout(std::chrono::seconds(30));
        focusAndPress(control(step == QLatin1String("next") ? "nextButton" : "previousButton"), Qt::Key_Select);
        QTRY_COMPARE_WITH_TIMEOUT(shownId(), target, 15000);
        // A step that succeeds hides the failure message and leaves the focus inside the page.
        QVERIFY(!m_page->findChild<QLabel *>("linkMessage")->isVisible());
        QTRY_VERIFY(focusInside(m_page));
    }

    // An episode answer with "success" false still holds the episode (an expired premium): it is
    // shown with the premium notice, and its links can be chosen.
    void expiredPremiumStillShowsTheEpisode()
    {
        serve(true);
        // The envelope says "success" false yet carries the episode in "data"; the page must show
        // it, not its error view.
        QJsonObject envelope{{"success", false}, {"message", "Your premium has expired."}, {"premium_expired", true},
                             {"data", episodeDetail(42101, 1, 1, QJsonValue(), 42102, twoLinks())}};
        m_fx.server().on("GET", "/api/tv-shows/episodes/42101", ScriptedAnswer::json(compact(envelope)));
        open();
        QVERIFY(!m_page->showsError());
        QCOMPARE(titleText(), QStringLiteral("S1/Episode - 1"));
        QTRY_VERIFY(m_page->findChild<QLabel *>("premiumNotice"));
        // The notice text comes from the subscription info, not from the envelope's own message.
        QCOMPARE(m_page->findChild<QLabel *>("premiumNotice")->text(),
                 QStringLiteral("Your premium has ended. Renew to keep watching."));
        QVERIFY(control("premiumButton"));
        QCOMPARE(m_page->linkRows()->rows().size(), 2);
        QTRY_VERIFY(m_page->linkRows()->rows().first()->hasFocus());
    }

    // A back request asks for the series again before closing; the back button only closes.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("reloads");
        QTest::newRow("Escape") << "Escape" << 1;
        QTest::newRow("Back") << "Back" << 1;
        QTest::newRow("Select on the back button") << "Select" << 0;
        QTest::newRow("click on the back button") << "click" << 0;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(int, reloads);
        serve();
        open();
        // Counts series requests made so far, so only the ones caused by closing are compared.
        const int before = calls(m_fx, "GET", "/api/tv-shows/42").size();
        // Escape and Back ask for series 42 again before closing; Select or a click on the back
        // button only closes.
        if (how == QLatin1String("Escape") || how == QLatin1String("Back"))
            press(how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Back);
        else if (how == QLatin1String("Select"))
            focusAndPress(control("backButton"), Qt::Key_Select);
        else
            QTest::mouseClick(control("backButton"), Qt::LeftButton);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
        // Waits for any reload still in flight, so a late one is counted too.
        QTest::qWait(100);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(calls(m_fx, "GET", "/api/tv-shows/42").size(), before + reloads);
    }

    void enterOnALinkOpensThePlayer_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("streamId");
        QTest::newRow("row 0") << 0 << "https://media.invalid/e1.m3u8" << "421011";
        QTest::newRow("row 1") << 1 << "https://media.invalid/e1-sd.mp4" << "421012";
    }
    void enterOnALinkOpensThePlayer()
    {
        QFETCH(int, row);
        QFETCH(QString, address);
        QFETCH(QString, streamId);
        serve();
        open();
        QTRY_VERIFY(m_page->linkRows()->rows().first()->hasFocus());
        // Row 1 is reached with one Down; the selection key is the row index as a string.
        if (row > 0)
            press(Qt::Key_Down);
        QTRY_COMPARE(m_page->selectionKey(), QString::number(row));
        press(Qt::Key_Return);
        PlayerScreen *player = nullptr;
        QTRY_VERIFY((player = qobject_cast<PlayerScreen *>(m_window->navigator().topPage())) != nullptr);
        // The player gets the decrypted address, the link's id as stream id, not live, with kind
        // "series".
        QCOMPARE(player->streamUrl(), address);
        QCOMPARE(player->streamId(), streamId);
        QCOMPARE(player->isLive(), false);
        QCOMPARE(player->contentKind(), QStringLiteral("series"));
    }
};

// Builds the test entry point for this class; the moc include supplies the code for its Q_OBJECT.
TAVLION_TEST_MAIN(TestEpisodeLinkChooser)
#include "tst_episode_link_chooser.moc"
