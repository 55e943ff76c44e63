/*
 * Tests the movie detail page through the shared TitlePageTest harness, which is given the movie
 * path prefix, the id 517, a key and a screenshot prefix. serve() resets the fixture, stores the
 * token "tok-1" and scripts movies 517 and 600, their suggestions, the bookmark add and delete,
 * and the profile. serveTitles() and makePage() are the hooks the harness uses to serve routes and
 * build a page. makePage() clears the stored movie first, so the page starts with none in the
 * store. The tests check layout proportions, focus and highlight, the screens each control opens,
 * bookmark requests, failure and loading views, and that answers for an earlier id change nothing.
 */
#include "title_page_fixture.h"
#include "test_main.h"
#include "action_box_check.h"
#include "paint_record.h"

#include "model/json_reader.h"
#include "screens/movie/movie_detail.h"
#include "screens/movie/movies_by_cast_ui.h"
#include "screens/movie/movies_tags_by_detail_cate.h"
#include "screens/movie/video_stream_link_select.h"
#include "screens/title/details_panel.h"
#include "utils/assets.h"
#include "utils/widgets/image_view.h"
#include "utils/share_preference_util.h"
#include "screens/title/link_row_list.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/toast.h"

#include <QLabel>
#include <QScrollArea>

using namespace titletest;

class TestMovieDetailPage : public TitlePageTest<MovieDetail>
{
    Q_OBJECT

public:
    TestMovieDetailPage() : TitlePageTest(QStringLiteral("/api/movies/"), QStringLiteral("517"), Qt::Key_Down, QStringLiteral("movie_page")) {}

private:
    // The movie store shared with the page; tests seed it or clear it to control what the page
    // finds.
    MovDetailsProvider &store() { return m_fx.stores().get<MovDetailsProvider>(); }

    // Fresh stores and routes: movie 517 with suggestions 600 and 601, movie 600 with 517.
    void serve(const QJsonObject &movie517 = movieJson(517, "The Quiet Harbor"))
    {
        m_fx.reset();
        // A non-empty token is one of the conditions for the Watch button; watchRule overrides it.
        SharedPreferencesUtil::instance().setValue(QStringLiteral("token"), QStringLiteral("tok-1"));
        m_fx.server().on("GET", "/api/movies/517", ScriptedAnswer::json(detailBody(movie517)));
        m_fx.server().on("GET", "/api/movies/600", ScriptedAnswer::json(detailBody(movieJson(600, "North Light"))));
        // 517 suggests 600 and 601; 600 suggests 517 back, which suggestionBecomesTheMovie waits
        // for.
        m_fx.server().on("GET", "/api/you-may-also-like/movies/517", ScriptedAnswer::json(suggestionsBody({600, 601})));
        m_fx.server().on("GET", "/api/you-may-also-like/movies/600", ScriptedAnswer::json(suggestionsBody({517})));
        m_fx.server().on("POST", "/api/bookmark", ScriptedAnswer::json(R"({"success":true})"));
        // The delete route carries bookmark id 77, the id that bookmarkToggle puts on a bookmarked
        // movie.
        m_fx.server().on("DELETE", "/api/bookmark/77", ScriptedAnswer::json(R"({"success":true})"));
        m_fx.server().on("GET", "/api/profile",
                         ScriptedAnswer::json(R"({"data":{"id":1000,"name":"Ann","premium_life":1,"devicesList":[]}})"));
    }

    void serveTitles() override { serve(); }

    // Clears the stored movie so the new page cannot pick up one that an earlier test left behind.
    MovieDetail *makePage() override
    {
        store().updateMovieDetail(std::nullopt);
        return new MovieDetail(m_fx.stores(), QStringLiteral("517"));
    }

private Q_SLOTS:
    // Also removes kyiMal, which watchRule may set, so later tests run with the switch absent.
    void cleanup()
    {
        m_window.reset();
        SharedPreferencesUtil::instance().remove(QStringLiteral("kyiMal"));
    }

    // The content in its order of sections, with the two requests of the start.
    void rendersItsSections_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void rendersItsSections()
    {
        QFETCH(QSize, size);
        serve();
        open(size);
        // The first load makes exactly one detail request and one suggestions request.
        QCOMPARE(detailCalls("517"), 1);
        QCOMPARE(calls(m_fx, "GET", "/api/you-may-also-like/movies/517").size(), 1);
        QCOMPARE(child<QLabel>("titleText")->text(), QStringLiteral("The Quiet Harbor"));
        QCOMPARE(child<QLabel>("runtimeText")->text(), QStringLiteral("128 minute"));
        QCOMPARE(child<QLabel>("yearText")->text(), QStringLiteral("2019"));
        QVERIFY(child("resolutionBadge"));
        // The default movie has two category chips, three cast boxes and two suggestion cards.
        QCOMPARE(m_page->findChildren<QWidget *>("chipBox").size(), 2);
        QCOMPARE(m_page->findChildren<QWidget *>("castBox").size(), 3);
        QCOMPARE(m_page->findChildren<SuggestionCard *>().size(), 2);
        QStringList castNames;
        for (QLabel *l : m_page->findChildren<QLabel *>("castName"))
            castNames << l->text();
        QCOMPARE(castNames, (QStringList{"Ana Lind", "Bo Sten", "Cyd Ross"}));
        // The suggestion row is w / 7 x 1.8 high, its cards w / 8 x 1.25 wide.
        QCOMPARE(child("suggestionRow")->height(), qRound(size.width() / 7.0 * 1.8));
        QCOMPARE(m_page->findChildren<SuggestionCard *>().first()->width(), qRound(size.width() / 8.0 * 1.25));
        // Watch takes the focus and is drawn highlighted.
        auto *watch = child<ActionButton>("watchButton");
        QTRY_VERIFY(watch->hasFocus());
        QVERIFY(watch->isHighlighted());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("watch"));
        QVERIFY(!child<TitleControl>("backButton")->isHighlighted());
        Screenshot::save(m_window->window(), QStringLiteral("movie_page_watch_%1x%2").arg(size.width()).arg(size.height()));
    }

    void headerAndSections_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("casts"); // "three", "empty" (an empty list) or "absent"
        // Each cast case runs at both sizes.
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("three casts %dx%d", size.width(), size.height()) << size << "three";
            QTest::addRow("an empty cast list %dx%d", size.width(), size.height()) << size << "empty";
            QTest::addRow("no casts %dx%d", size.width(), size.height()) << size << "absent";
        }
    }

    // The header poster is 0.14 w wide and 0.2 w high; the action row 0.5 w with the buttons
    // 0.125 w, 0.1375 w and 0.175 w wide. The "Casts" heading and its
    // row only with a cast; "You may also like" always.
    void headerAndSections()
    {
        QFETCH(QSize, size);
        QFETCH(QString, casts);
        // "empty" keeps the key with an empty array, while "absent" removes it; both must hide the
        // cast section.
        QJsonObject movie = movieJson(517, "The Quiet Harbor");
        if (casts == QLatin1String("empty"))
            movie["casts"] = QJsonArray();
        else if (casts == QLatin1String("absent"))
            movie.remove("casts");
        serve(movie);
        open(size);
        const int w = size.width();
        // Waits for the page to take the window's width before the proportions are measured.
        QTRY_COMPARE(m_page->width(), w);
        auto *poster = child("headerPoster");
        QVERIFY(poster);
        // At 900 wide: poster 126 × 180, actions 450, watch qRound(112.5) = 113, reviews
        // qRound(123.75) = 124, bookmark qRound(157.5) = 158.
        QCOMPARE(poster->size(), QSize(qRound(w * 0.14), qRound(w * 0.2)));
        QCOMPARE(child("actions")->width(), qRound(w * 0.5));
        QCOMPARE(child("watchButton")->width(), qRound(w * 0.125));
        QCOMPARE(child("reviewsButton")->width(), qRound(w * 0.1375));
        QCOMPARE(child("bookmarkButton")->width(), qRound(w * 0.175));

        QStringList headings;
        for (QLabel *l : m_page->findChildren<QLabel *>())
            headings << l->text();
        const bool withCasts = casts == QLatin1String("three");
        QCOMPARE(headings.contains(QStringLiteral("Casts")), withCasts);
        QCOMPARE(child("castsSection") != nullptr, withCasts);
        QCOMPARE(m_page->findChildren<QWidget *>("castBox").size(), withCasts ? 3 : 0);
        QVERIFY(headings.contains(QStringLiteral("You may also like")));
        if (withCasts) {
            // The row is 130 high plus 16 for its scroll bar, and each tile's direct ImageView
            // child is 100 × 100.
            QCOMPARE(child("castsRow")->height(), 130 + 16); // 130 and room for its scroll bar
            for (QWidget *tile : m_page->findChildren<QWidget *>("castTile")) {
                auto *picture = tile->findChild<ImageView *>(QString(), Qt::FindDirectChildrenOnly);
                QVERIFY(picture);
                QCOMPARE(picture->size(), QSize(100, 100));
            }
        }
        // The screenshot name is the data tag with its spaces turned to underscores.
        Screenshot::save(m_window->window(), QStringLiteral("movie_page_sections_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }

    void watchRule_data()
    {
        QTest::addColumn<QVariant>("kyiMal");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("watch");
        const QList<QPair<const char *, QVariant>> switches{{"kyiMal true", true}, {"kyiMal false", false}, {"kyiMal absent", QVariant()}};
        for (const auto &[name, value] : switches) {
            // Watch exists only with a non-empty token and a kyiMal that is not false; an absent
            // switch counts like true.
            QTest::addRow("%s, token set", name) << value << "tok-1" << (value != QVariant(false));
            QTest::addRow("%s, token empty", name) << value << "" << false;
        }
    }
    void watchRule()
    {
        QFETCH(QVariant, kyiMal);
        QFETCH(QString, token);
        QFETCH(bool, watch);
        serve();
        // The switch is stored only when the row gives one; otherwise it stays removed, as cleanup
        // leaves it.
        if (kyiMal.isValid())
            SharedPreferencesUtil::instance().setValue(QStringLiteral("kyiMal"), kyiMal);
        SharedPreferencesUtil::instance().setValue(QStringLiteral("token"), token);
        open();
        auto *button = child<ActionButton>("watchButton");
        QCOMPARE(button != nullptr, watch);
        if (watch) {
            QTRY_VERIFY(button->hasFocus());
            QVERIFY(button->isHighlighted());
        } else {
            // The back button holds the focus and is the one control drawn highlighted; the keys
            // reach the page.
            QTRY_VERIFY(focusInside(m_window->window()));
            auto *back = child<TitleControl>("backButton");
            QTRY_VERIFY(back->hasFocus());
            // Every TitleControl but the back button must be drawn plain; the message names the
            // control that fails.
            for (TitleControl *c : m_page->findChildren<TitleControl *>())
                QVERIFY2(c->isHighlighted() == (c == back), qPrintable(c->objectName()));
            // Escape closing the page to root shows that the keys reach the page without a Watch
            // button.
            press(Qt::Key_Escape);
            QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
        }
    }

    // Watch opens the chooser with the shown movie's record.
    void watchOpensTheChooser_data() { howRows(); }
    void watchOpensTheChooser()
    {
        QFETCH(QString, how);
        serve();
        open();
        // The chooser opened from Watch carries the shown movie's id, 517.
        auto *chooser = openWith<VideoStreamLinkSelect>(QStringLiteral("watch"), how);
        QVERIFY2(chooser, qPrintable(m_window->topName()));
        QCOMPARE(chooser->movieInfo().id, std::optional<qint64>(517));
    }

    void bookmarkToggle_data()
    {
        QTest::addColumn<int>("isBookmark");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("not bookmarked: add") << 0 << QByteArray("POST") << "/api/bookmark";
        QTest::newRow("bookmarked: delete") << 1 << QByteArray("DELETE") << "/api/bookmark/77";
    }
    void bookmarkToggle()
    {
        QFETCH(int, isBookmark);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QJsonObject movie = movieJson(517, "The Quiet Harbor");
        // A bookmarked movie carries bookmark_id 77, the id in the delete path.
        movie["is_bookmark"] = isBookmark;
        movie["bookmark_id"] = isBookmark ? 77 : 0;
        serve(movie);
        // The change is slow to answer, so a second press finds it still on its way.
        ScriptedAnswer slow = ScriptedAnswer::json(R"({"success":true})");
        slow.delayMs = 1500;
        // Replaces serve()'s route with a 1500 ms answer, so the Return below arrives while the
        // first change is still pending.
        m_fx.server().on(method, path, slow);
        signIn();
        open();
        auto *bookmark = child<ActionButton>("bookmarkButton");
        // The bookmark icon is drawn in red when bookmarked and white otherwise.
        QCOMPARE(bookmark->iconColor(), isBookmark ? QColor(0xF9, 0, 0) : QColor(Qt::white));
        focusOn(QStringLiteral("bookmark"));
        // Select and Return press twice; only one add or delete may go out.
        press(Qt::Key_Select);
        press(Qt::Key_Return);
        expectOneBookmarkChange(method, path, QStringLiteral("movie"));
    }

    void categoryChip_data() { howRows(); }
    void categoryChip()
    {
        QFETCH(QString, how);
        // Category chip "18cat" opens the Drama listing with category "18".
        QCOMPARE(openedListingArguments<MoviesTagsByDetailCate>(QStringLiteral("18cat"), how),
                 (ArgumentMap{{"title", QString("Drama")}, {"category", QString("18")}}));
        // Closing it clears the page, which loads its movie again.
        expectClearedAndReloadedAfterClosing(detailBody(movieJson(517, "The Quiet Harbor")), 800);
    }

    void castTile_data() { castRows({"Select", "Enter", "click"}); }
    void castTile()
    {
        QFETCH(QString, how);
        QFETCH(int, index);
        QFETCH(QString, name);
        // Cast tile "cast:<index>" opens the listing for that cast member's name.
        QCOMPARE(openedListingArguments<MoviesByCastUI>(QStringLiteral("cast:%1").arg(index), how),
                 (ArgumentMap{{"castName", name}}));
        // Closing it reloads the movie without clearing the page.
        QVERIFY(m_window->navigator().maybePop());
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("517"), 2, 15000);
        QVERIFY(!m_page->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QVERIFY(!m_page->isLoading());
    }

    // A suggestion loaded in place becomes the page's movie: later reloads bring it back.
    void suggestionBecomesTheMovie()
    {
        serve();
        open();
        // Enter on a suggestion loads movie 600 into this page instead of pushing a new one.
        activate(QStringLiteral("600sug"), QStringLiteral("Enter"));
        QTRY_COMPARE_WITH_TIMEOUT(titleText(),
                                  QStringLiteral("North Light"), 15000);
        // The new movie's suggestions are asked for once, and 517 returns among them.
        QCOMPARE(calls(m_fx, "GET", "/api/you-may-also-like/movies/600").size(), 1);
        QCOMPARE(m_page->currentId(), QStringLiteral("600"));
        QTRY_VERIFY_WITH_TIMEOUT(withKey(QStringLiteral("517sug")), 15000);
        // The focus stays in the suggestion row, on the new movie's suggestions.
        QTRY_COMPARE(focusedKeyIn(m_page), QStringLiteral("517sug"));
        // Open and close a listing: the reload is for 600 (a second request), while 517 stays at
        // one request.
        QVERIFY2(openWith<MoviesTagsByDetailCate>(QStringLiteral("18cat"), QStringLiteral("click")), qPrintable(m_window->topName()));
        QVERIFY(m_window->navigator().maybePop());
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("600"), 2, 15000);
        QCOMPARE(detailCalls("517"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(titleText(),
                                  QStringLiteral("North Light"), 15000);
    }

    // Up and Down move by 100 pixels, never before the start nor past the end.
    void detailsPanelKeys_data()
    {
        QTest::addColumn<QString>("keys"); // u: Up, d: Down
        QTest::newRow("down, down, up") << "ddu";
        QTest::newRow("up at the top") << "u";
        QTest::newRow("down past the end, then up") << "dddddddddddddddu";
    }
    void detailsPanelKeys()
    {
        QFETCH(QString, keys);
        QJsonObject movie = movieJson(517, "The Quiet Harbor");
        // Ninety repeats make the overview long enough for the panel to scroll.
        movie["overview"] = QString(QStringLiteral("A long overview. ").repeated(90));
        serve(movie);
        open();
        activate(QStringLiteral("review_detail"), QStringLiteral("Select"));
        QPointer<DetailsPanel> panel;
        QTRY_VERIFY((panel = m_page->window()->findChild<DetailsPanel *>()));
        QTRY_VERIFY(panel->hasFocus());
        QTRY_VERIFY(panel->maximumScroll() > 250);
        const int max = panel->maximumScroll();
        // The maximum must not be a multiple of 100, so the last Down lands partway: with max
        // 1050, fifteen Downs reach 1000 and then stop at 1050, and Up brings it back to 950.
        QVERIFY2(max < 1300 && max % 100 != 0, qPrintable(QString::number(max)));
        int expected = 0;
        for (const QChar key : keys) {
            QTest::keyClick(panel, key == 'u' ? Qt::Key_Up : Qt::Key_Down);
            // The expected offset is clamped to [0, max] exactly as the page must clamp it.
            expected = qBound(0, expected + (key == 'u' ? -100 : 100), max);
            QTRY_COMPARE(panel->scrollOffset(), expected);
        }
    }

    void detailsPanelCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus"); // the element that holds the focus afterwards
        // Left closes onto Watch, Right onto Bookmark, while Escape and the click leave the focus
        // on the button that opened the panel.
        QTest::newRow("Left") << "Left" << "watch";
        QTest::newRow("Right") << "Right" << "bookmark";
        QTest::newRow("Escape") << "Escape" << "review_detail";
        QTest::newRow("click outside") << "click" << "review_detail";
    }
    void detailsPanelCloses()
    {
        QFETCH(QString, how);
        QFETCH(QString, focus);
        serve();
        open();
        activate(QStringLiteral("review_detail"), QStringLiteral("Enter"));
        QPointer<DetailsPanel> panel;
        QTRY_VERIFY((panel = m_page->window()->findChild<DetailsPanel *>()));
        QTRY_VERIFY(panel->hasFocus());
        QCOMPARE(panel->findChild<QLabel *>("directorText")->text(), QStringLiteral("Director : Mara Quell, Ode Vance"));
        QCOMPARE(panel->findChild<QLabel *>("tagsText")->text(), QStringLiteral("Tags : heist, city"));
        // The overview is set in the assets' Myanmar font family.
        QCOMPARE(panel->findChild<QLabel *>("overviewText")->font().families().first(),
                 QString::fromLatin1(Assets::kMyanmarFontFamily));
        if (how == QLatin1String("Left"))
            Screenshot::save(m_window->window(), QStringLiteral("movie_page_details_panel"));
        if (how == QLatin1String("click"))
            QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(40, panel->height() / 2));
        else
            QTest::keyClick(panel, how == QLatin1String("Left") ? Qt::Key_Left
                                   : how == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Escape);
        // The QPointer turns null once the panel is deleted, which is how its closing is observed.
        QTRY_VERIFY(!panel);
        QCOMPARE(m_window->topName(), QStringLiteral("MovieDetail"));
        QTRY_COMPARE(focusedKeyIn(m_page), focus);
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"The server is resting."})") << "The server is resting.";
        QTest::newRow("404") << 404 << QByteArray(R"({"success":false,"message":"Movie not found."})") << "Movie not found.";
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Not in your region."})")
                                       << "Not in your region.";
        // An undecodable body falls back to the page's generic failure text; the other rows show
        // the server's message.
        QTest::newRow("undecodable") << 200 << QByteArray("<html>busy</html>") << "This movie could not be loaded.";
    }
    void failedLoads() { expectFailedLoad(); }

    // A member whose premium has expired gets the movie with "success" false: the page shows it,
    // Watch takes the focus and opens the chooser, and the chooser shows the premium notice
    // above the links.
    void expiredPremiumStillShowsTheMovie_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("success false") << false;
        QTest::newRow("success true") << true;
    }
    void expiredPremiumStillShowsTheMovie()
    {
        QFETCH(bool, success);
        serve();
        // One link, so the chooser lists exactly one row.
        const QJsonArray links{QJsonObject{{"id", 31}, {"server_name", "S1"}, {"url", "not-opened-here"},
                                           {"resolution", "1080p"}, {"quality", "HD"}}};
        m_fx.server().on("GET", "/api/movies/517",
                         ScriptedAnswer::json(compact({{"success", success},
                                                       {"data", movieJson(517, "The Quiet Harbor", links)},
                                                       {"message", "Your premium has expired."},
                                                       {"premium_expired", true}})));
        m_fx.server().on("GET", "/api/subscription/info",
                         ScriptedAnswer::json(compact({{"data", QJsonObject{{"message", "Renew to keep watching."},
                                                                             {"landing_url", "https://tavlion.example/pay"}}}})));
        // The subscription message is loaded before the page opens, so the chooser's notice has
        // its text.
        m_fx.stores().get<AppProvider>().getSubscriptionInfo();
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx.stores().get<AppProvider>().subscriptionMessage().isEmpty(), 15000);
        open();
        QVERIFY(!m_page->showsError());
        QVERIFY(!m_page->isLoading());
        QVERIFY(!child("errorText"));
        QCOMPARE(titleText(), QStringLiteral("The Quiet Harbor"));
        auto *watch = child<ActionButton>("watchButton");
        QVERIFY(watch);
        QTRY_VERIFY(watch->hasFocus());
        if (!success)
            Screenshot::save(m_window->window(), QStringLiteral("movie_page_premium_expired"));
        // Both "success" values give the same page: no error, Watch focused, and Return opens the
        // chooser.
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("VideoStreamLinkSelect"));
        QWidget *chooser = m_window->navigator().topPage();
        auto *notice = chooser->findChild<QLabel *>("premiumNotice");
        QTRY_VERIFY(notice && notice->isVisible());
        // The notice shows the subscription message, not the "message" field of the movie answer.
        QCOMPARE(notice->text(), QStringLiteral("Renew to keep watching."));
        auto *rows = chooser->findChild<LinkRowList *>();
        QVERIFY(rows && rows->rows().size() == 1);
        QTRY_VERIFY(rows->rows().first()->hasFocus());
        if (!success)
            Screenshot::save(m_window->window(), QStringLiteral("movie_chooser_premium_expired"));
    }

    // Bookmark of a title whose type the service does not know (missing, empty, damaged or
    // another kind) sends nothing and says so; the focus stays on Bookmark.
    void unknownTypeIsNotBookmarked_data()
    {
        QTest::addColumn<QJsonValue>("type"); // undefined: the key is missing
        QTest::addColumn<bool>("sent");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty") << QJsonValue("") << false;
        QTest::newRow("oversized") << QJsonValue(QString(4096, QLatin1Char('m'))) << false;
        QTest::newRow("another kind") << QJsonValue("episode") << false;
        QTest::newRow("movie") << QJsonValue("movie") << true;
    }
    void unknownTypeIsNotBookmarked()
    {
        QFETCH(QJsonValue, type);
        QFETCH(bool, sent);
        QJsonObject movie = movieJson(517, "The Quiet Harbor");
        // An undefined value stands for the missing key, so the key is removed instead of being
        // set.
        if (type.isUndefined())
            movie.remove("type");
        else
            movie["type"] = type;
        serve(movie);
        signIn();
        open();
        // Clears any toast left over, so the toast checked below can only come from this press.
        Toast::cancel();
        activate(QStringLiteral("bookmark"), QStringLiteral("Select"));
        if (sent) {
            QTRY_COMPARE_WITH_TIMEOUT(calls(m_fx, "POST", "/api/bookmark").size(), 1, 15000);
            // When sent, a toast may still appear, but never with the cannot-bookmark text.
            QVERIFY(!Toast::current() || Toast::current()->text() != MovieDetail::cannotBookmarkText());
        } else {
            QTRY_VERIFY(Toast::current() && Toast::current()->isVisible());
            QCOMPARE(Toast::current()->text(), QStringLiteral("This title cannot be bookmarked."));
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
            QCOMPARE(calls(m_fx, "POST", "/api/bookmark").size(), 0);
            QCOMPARE(calls(m_fx, "DELETE", "/api/bookmark/77").size(), 0);
            // A refused bookmark sends neither change and does not reload the movie either.
            QCOMPARE(detailCalls("517"), 1); // no reload either
        }
        QTRY_COMPARE(focusedKeyIn(m_page), QStringLiteral("bookmark"));
    }

    void loadingViewCanBeLeft_data() { leavingKeyRows(); }
    void loadingViewCanBeLeft() { expectLoadingViewLeft(); }

    // An id that is no whole number asks for nothing and offers the way back at once.
    void idThatIsNoNumber()
    {
        serve();
        m_window = std::make_unique<Window>(m_fx.stores());
        // "517/../1" is not a whole number; ignoreMessage expects the warning, and the test fails
        // if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a whole number")));
        m_page = new MovieDetail(m_fx.stores(), QStringLiteral("517/../1"));
        m_window->navigator().push(m_page);
        // The error shows right after the push, without waiting, because nothing is requested.
        QVERIFY(m_page->showsError());
        QCOMPARE(m_page->findChild<QLabel *>("errorText")->text(), QStringLiteral("This movie could not be loaded."));
        QTRY_VERIFY(child<TitleControl>("backButton")->hasFocus());
        QTest::qWait(100);
        // After 100 ms the server has still seen no API request.
        QVERIFY(m_fx.apiRequests().isEmpty());
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    // Another movie left in the store is not shown for this page.
    void anotherMovieInTheStoreShowsLoading()
    {
        serve();
        // The answer for 517 is withheld, so only the stored movie 9 could fill the page.
        m_fx.server().on("GET", "/api/movies/517", withheld());
        m_window = std::make_unique<Window>(m_fx.stores());
        MovieDetailModel other;
        other.success = true;
        other.data = JsonDocument::decode<MovieInfo>(R"({"id":9,"title":"Someone Else"})", "MovieInfo");
        store().updateMovieDetail(other);
        m_page = new MovieDetail(m_fx.stores(), QStringLiteral("517"));
        m_window->navigator().push(m_page);
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("517"), 1, 15000);
        // The page keeps loading instead of showing the other movie's title or a Watch button.
        QVERIFY(m_page->isLoading());
        QVERIFY(!child("titleText"));
        QVERIFY(!child("watchButton"));
    }

    // A reload of the first movie that answers after a suggestion was loaded changes nothing.
    void lateAnswerForAnEarlierId()
    {
        serve();
        signIn();
        open();
        // The reload that follows the bookmark change answers 2500 ms late with a changed title.
        ScriptedAnswer slow = ScriptedAnswer::json(detailBody(movieJson(517, "The Quiet Harbor (late)")));
        slow.delayMs = 2500;
        m_fx.server().on("GET", "/api/movies/517", slow);
        activate(QStringLiteral("bookmark"), QStringLiteral("Select"));
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("517"), 2, 15000); // the reload after the change, slow
        // Movie 600 is loaded while the late 517 answer is still on its way; once every request is
        // done, the page must still show 600.
        activate(QStringLiteral("600sug"), QStringLiteral("click"));
        QTRY_COMPARE_WITH_TIMEOUT(titleText(),
                                  QStringLiteral("North Light"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(child<QLabel>("titleText")->text(), QStringLiteral("North Light"));
        QCOMPARE(m_page->currentId(), QStringLiteral("600"));
    }

    // Keys move the focus between the bands; the release selects what the focus reached.
    void arrowsMoveTheSelection()
    {
        serve();
        open();
        QTRY_VERIFY(child<ActionButton>("watchButton")->hasFocus());
        // Right steps along the action row; Up reaches a category chip; two Downs reach a cast
        // tile; one more reaches a suggestion.
        press(Qt::Key_Right);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("review_detail"));
        QVERIFY(child<ActionButton>("reviewsButton")->isHighlighted());
        press(Qt::Key_Right);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("bookmark"));
        press(Qt::Key_Up);
        QTRY_VERIFY(m_page->selectionKey().endsWith(QLatin1String("cat")));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_VERIFY(m_page->selectionKey().startsWith(QLatin1String("cast:")));
        press(Qt::Key_Down);
        QTRY_VERIFY(m_page->selectionKey().endsWith(QLatin1String("sug")));
        QVERIFY(focusInside(m_page));
    }

    void actionBoxes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // The action buttons' boxes: 60 high at rest, 1.1 times (66) in the accent while highlighted.
    void actionBoxes()
    {
        QFETCH(QSize, size);
        serve();
        open(size);
        // Each pair maps a selection key to its button's object name; the callbacks focus by key
        // and look up by name.
        titletest::checkActionBoxes({{QStringLiteral("watch"), QStringLiteral("watchButton")}, {QStringLiteral("review_detail"), QStringLiteral("reviewsButton")}, {QStringLiteral("bookmark"), QStringLiteral("bookmarkButton")}},
                                    [this](const QString &key) { focusOn(key); },
                                    [this](const QString &name) { return child(name); });
    }
};

// Builds the test entry point for this class; the moc include supplies the code for its Q_OBJECT.
TAVLION_TEST_MAIN(TestMovieDetailPage)
#include "tst_movie_detail_page.moc"
