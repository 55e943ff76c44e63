/*
 * Drives the new home page through the HomePageTest base, which supplies m_window, m_home,
 * m_navigator, m_fx, open, takeFocus, press and app(). Each test opens the page at a window size,
 * with or without the served answers, then presses keys and checks tile sizes, selection keys,
 * section focus, the focus handover to the side menu, scrolling, the pages Select opens and the
 * premium label. init installs hooks that record movie-detail clears into m_clears and browser
 * opens into m_opened. cleanup drops the window, the navigator instance and the browser hook
 * before the next test. Sizes are derived from the window width W, so one data row per size covers
 * both layouts.
 */
#include "new_home_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/theme.h"
#include "utils/widgets/shimmer.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace newhometest;

class TestNewHome : public HomePageTest
{
    Q_OBJECT

    int m_clears = 0;
    // Every address the browser hook received, in order; openers compares it against the single
    // web link it expects.
    QStringList m_opened;

private Q_SLOTS:
    void init()
    {
        m_clears = 0;
        // Counts calls instead of clearing anything, so openers can check that opening a movie
        // detail clears it exactly once.
        NewHome::setClearMovieDetail([this] { ++m_clears; });
        // Records the address and reports success, so the page treats the open as done.
        Browser::setOpener([this](const QUrl &url) { m_opened << url.toString(); return true; });
    }

    void cleanup()
    {
        // The opener lambda captures this, so the hook is reset here and does not outlive the test
        // object's state between tests.
        m_window.reset();
        Navigator::setInstance(nullptr);
        Browser::setOpener({});
    }

    void loadingAndLoaded_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

    // Placeholders while the answers are out, then the rows at the sizes the window width gives.
    void loadingAndLoaded()
    {
        QFETCH(QSize, size);
        // With false the answers are held back, so the page shows its placeholders; the second
        // open below passes true and gets the rows.
        open(size, false);
        QVERIFY(m_home->findChild<QWidget *>("livePlaceholders")->isVisible());
        QVERIFY(m_home->findChild<QWidget *>("rowPlaceholders")->isVisible());
        QCOMPARE(m_home->findChild<QLabel *>("premiumLabel")->text(), QStringLiteral("Premium - 0 Day"));
        const auto placeholders = m_home->findChild<QWidget *>("rowPlaceholders")->findChildren<HomeTile *>();
        QCOMPARE(placeholders.size(), 24);
        const qreal W = size.width();
        // A tile is W / 7.2 wide: at 900 px that is 125, at 1600 px qRound(222.22) = 222.
        QCOMPARE(placeholders.first()->width(), qRound(W / 7.2));
        // The placeholders shimmer while they are shown: the shared clock runs for them.
        QVERIFY(ShimmerClock::instance()->isRunning());
        // Freezing the shimmer phase makes the loading screenshot the same on every run; nullopt
        // afterwards lets the clock run again.
        ShimmerClock::instance()->freezeAt(0.4);
        Screenshot::save(m_window.get(), QString("home_loading_%1x%2").arg(size.width()).arg(size.height()));
        ShimmerClock::instance()->freezeAt(std::nullopt);

        open(size, true);
        QVERIFY(!m_home->findChild<QWidget *>("rowPlaceholders")->isVisible());
        takeFocus();
        const auto cards = m_home->findChildren<HomeTile *>("titleCard");
        QCOMPARE(cards.size(), 18);
        // Cards are W / 7.2 wide and 1.7 times that tall: at 1600 px, 222 by qRound(377.78) = 378.
        QCOMPARE(cards.first()->size(), QSize(qRound(W / 7.2), qRound(W / 7.2 * 1.7)));
        const auto banners = m_home->findChildren<HomeTile *>("bannerTile");
        QCOMPARE(banners.size(), 3);
        // The selected banner grows over a few frames.
        QTRY_COMPARE(banners.at(0)->size(), QSize(qRound(0.45 * W), 150));
        // The unselected banner keeps the smaller size: at 900 px it is 270 by 100, against 405 by
        // 150 for the selected one.
        QCOMPARE(banners.at(1)->size(), QSize(qRound(0.3 * W), 100));
        // A row section is one card tall plus 12 px: at 900 px, qRound(212.5) = 213, plus 12 gives
        // 225.
        QCOMPARE(m_home->section(3)->height(), qRound(W / 7.2 * 1.7) + 12);

        // Two Downs go from the banners (section 1) past the live strip (section 2) to the first
        // movie row (section 3).
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 00"));
        // The focused card grows to W / 5.7 wide, with its height taken from W / 5.8: at 900 px,
        // 158 by qRound(263.79) = 264.
        QTRY_COMPARE(cards.first()->size(), QSize(qRound(W / 5.7), qRound(W / 5.8 * 1.7)));
        // Lets the growth finish before the loaded screenshot is taken.
        QTest::qWait(400);
        Screenshot::save(m_window.get(), QString("home_loaded_%1x%2").arg(size.width()).arg(size.height()));
    }

    // Key sequences from the banners' focus: selection key, section, columns and focus state.
    void keySequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("focusType");
        QTest::addColumn<int>("leftIndex");

        // Focus types go into the table as ints; the test casts the live values to int to compare
        // them.
        const int idle = int(FocusSelectType::IDLE), slider = int(FocusSelectType::SLIDER);
        // Each row gives the keys, the expected selected key, the remembered key (empty means not
        // checked), the section, the column, the focus type and the side menu's leftIndex, which
        // is checked only for SLIDER rows.
        QTest::newRow("right along the banners") << "Right Right" << "banners" << "" << 1 << 2 << idle << 0;
        QTest::newRow("right on the last banner wraps") << "Right Right Right" << "banners" << "" << 1 << 0 << idle << 0;
        // Left from a section's first column hands the focus to the side menu: nothing is selected
        // and leftIndex equals the section that was left (1, 2 or 4 in these rows).
        QTest::newRow("left on the first banner") << "Left" << "" << "" << 1 << 0 << slider << 1;
        QTest::newRow("down to the live strip") << "Down Right" << "liveTv2" << "" << 2 << 1 << idle << 0;
        QTest::newRow("left on the first live tile") << "Down Left" << "" << "liveTv1" << 2 << 0 << slider << 2;
        QTest::newRow("down to the first row") << "Down Down Right" << "Row 01" << "Row 00" << 3 << 1 << idle << 0;
        QTest::newRow("left on the first card of row 2") << "Down Down Down Left" << "" << "Row 1100" << 4 << 0 << slider << 4;
        // Seven Rights from column 0 return to column 0: the row wraps after its last tile.
        QTest::newRow("right past the last card wraps") << "Down Down Right Right Right Right Right Right Right" << "Row 00" << "Row 00" << 3 << 0 << idle << 0;
        // Sections are 1 banners, 2 live strip, and 3 to 5 movie rows; a Down from section 5 keeps
        // the row and column where they were.
        QTest::newRow("down on the last row stays") << "Down Down Down Down Down Right Down" << "Row 2201" << "Row 2201" << 5 << 1 << idle << 0;
        // The letter word maps to Qt::Key_A in keysOf; it leaves the selection at "Row 0" while
        // the remembered card key stays "Row 00".
        QTest::newRow("a letter clears the card highlight") << "Down Down Right A" << "Row 0" << "Row 00" << 3 << 1 << idle << 0;
    }

    void keySequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        QFETCH(QString, remembered);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, focusType);
        QFETCH(int, leftIndex);

        open(QSize(900, 600));
        takeFocus();
        for (const int key : keysOf(keys))
            press(key);
        // IDLE rows do not compare the focus type; only a handover to the side menu is checked.
        if (focusType == int(FocusSelectType::SLIDER))
            QCOMPARE(int(app().focusType()), focusType);
        QCOMPARE(m_home->selectedKey(), selected);
        if (!remembered.isEmpty())
            QCOMPARE(m_home->rememberedKey(), remembered);
        QCOMPARE(m_home->currentRow(), row);
        // The live strip keeps a column of its own, so section 2 is read through liveColumn.
        QCOMPARE(row == 2 ? m_home->liveColumn() : m_home->currentColumn(), column);
        if (focusType == int(FocusSelectType::SLIDER)) {
            QCOMPARE(app().leftIndex(), leftIndex);
            QVERIFY(!selectedTile());
            // The side menu hands the focus back: the remembered section and key return.
            app().updateFocus(FocusSelectType::UI);
            QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
            QVERIFY(m_home->section(row)->hasFocus());
            // The banners' section has no remembered key to restore, so the key is compared only
            // for sections below it.
            if (row > 1)
                QCOMPARE(m_home->selectedKey(), remembered);
        }
    }

    // Turns a space-separated word list into key codes; any word other than the five names becomes
    // Qt::Key_A, which the letter row relies on.
    static QList<int> keysOf(const QString &sequence)
    {
        QList<int> out;
        for (const QString &k : sequence.split(' ', Qt::SkipEmptyParts)) {
            out << (k == "Up" ? Qt::Key_Up : k == "Down" ? Qt::Key_Down : k == "Left" ? Qt::Key_Left
                    : k == "Right" ? Qt::Key_Right : k == "Select" ? Qt::Key_Select : Qt::Key_A);
        }
        return out;
    }

    // Moving down scrolls the page so the selected row is in view; the banners' focus returns to 0.
    void followScroll()
    {
        open(QSize(900, 600));
        takeFocus();
        QScrollBar *bar = m_home->pageScrollBar();
        // Four Downs land on section 4, the second movie row, far enough down that the page has to
        // scroll.
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(bar->value() > 0);
        // Lets the scroll finish before the row's position is measured.
        QTest::qWait(400);
        HomeSection *row = m_home->section(4);
        const int top = row->mapTo(m_home, QPoint(0, 0)).y();
        // The whole section, top and bottom, must lie within the page's visible height.
        QVERIFY(top >= 0 && top + row->height() <= m_home->height());
        const int down = bar->value();
        press(Qt::Key_Up);
        QTRY_VERIFY(bar->value() < down);
        // Left hands the focus to the side menu and updateFocus(UI) hands it back; IDLE shows the
        // page took the focus again after scrolling.
        press(Qt::Key_Left);
        app().updateFocus(FocusSelectType::UI);
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
    }

    // Coming back up to the banners brings them into view, whichever section it comes from.
    void upToTheBannersScrollsThemIntoView_data()
    {
        QTest::addColumn<int>("downs");
        QTest::newRow("from the live strip") << 1;
        QTest::newRow("from the first row") << 2;
        QTest::newRow("from the last row") << 5;
    }

    void upToTheBannersScrollsThemIntoView()
    {
        QFETCH(int, downs);
        open(QSize(900, 600));
        takeFocus();
        QScrollBar *bar = m_home->pageScrollBar();
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(bar->value() > 0);
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Up);
        QTRY_VERIFY(m_home->section(1)->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("banners"));
        // Coming up to the banners must reset the scroll to exactly 0, not just bring part of them
        // into view.
        QTRY_COMPARE(bar->value(), 0);
        HomeSection *banners = m_home->section(1);
        QVERIFY(banners->mapTo(m_home, QPoint(0, 0)).y() >= 0);
    }

    void openers()
    {
        open(QSize(900, 600));
        takeFocus();
        // A banner opens in the browser only when its link is a web address.
        press(Qt::Key_Select);
        press(Qt::Key_Right);
        // Only the second Select reaches the opener, so the first banner's link does not count as
        // a web address.
        press(Qt::Key_Select);
        QCOMPARE(m_opened, QStringList{"https://example.com/a"});

        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Select);
        QCOMPARE(m_navigator->topPage()->objectName(), QStringLiteral("MovieDetail"));
        // Exactly one clear, made when the movie detail opened.
        QCOMPARE(m_clears, 1);
        // tapEnter reads true here, after the detail was opened with Select, and false at the
        // check below, after a Right.
        QVERIFY(app().tapEnter());
        // Popping returns to the home, which must restore the focus to the row and card it left.
        m_navigator->maybePop();
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        QCOMPARE(m_home->selectedKey(), QStringLiteral("Row 00"));
        press(Qt::Key_Right);
        QVERIFY(!app().tapEnter());
        press(Qt::Key_Select);
        QCOMPARE(m_navigator->topPage()->objectName(), QStringLiteral("SerieSelection"));
        // The second card of row 0 opens the series selection page, carrying seriesId 1.
        QCOMPARE(m_navigator->topPage()->property("seriesId").toString(), QStringLiteral("1"));
        m_navigator->maybePop();
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        // Five more Rights go from column 1 to column 6, the tile that opens the movies for the
        // row's tag.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Right);
        press(Qt::Key_Select);
        QCOMPARE(m_navigator->topPage()->objectName(), QStringLiteral("MoviesByTags"));
        QCOMPARE(m_navigator->topPage()->property("tag").toString(), QStringLiteral("tag0"));
        m_navigator->maybePop();

        // Live: a group opens its page; the last tile opens the live dashboard.
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        press(Qt::Key_Up);
        QTRY_VERIFY(m_home->section(2)->hasFocus());
        press(Qt::Key_Select);
        QCOMPARE(m_navigator->topPage()->objectName(), QStringLiteral("LiveTvByGroup"));
        QCOMPARE(m_navigator->topPage()->property("groupTitle").toString(), QStringLiteral("Group 1"));
        m_navigator->maybePop();
        QTRY_VERIFY(m_home->section(2)->hasFocus());
        // Four Rights reach the strip's last tile, which opens the live dashboard instead of a
        // group page.
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Right);
        press(Qt::Key_Select);
        QCOMPARE(m_navigator->topPage()->objectName(), QStringLiteral("NewLiveTvDashboard"));
    }

    // The premium label follows the profile the dashboard loads: green days while premium is
    // left, red "0 Day" otherwise. `earlier` is a profile loaded first, so a label that keeps an
    // older profile's text shows up.
    void premiumLabel_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");

        // The expected foreground colours; the test compares them exactly, both in the palette and
        // in drawn pixels.
        const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
        QTest::newRow("no profile yet") << QByteArray() << QByteArray() << "Premium - 0 Day" << red;
        // A single day still reads "Days".
        QTest::newRow("premium_life 1") << QByteArray() << QByteArray(R"({"id":7,"premium_life":1})")
                                        << "Premium - 1 Days" << green;
        // Going from 3 days to 0 checks that the label drops the older profile's text and colour.
        QTest::newRow("premium_life 0 after 3 days")
            << QByteArray(R"({"id":7,"premium_life":3})") << QByteArray(R"({"id":7,"premium_life":0})")
            << "Premium - 0 Day" << red;
        // A floating 0.0 must still read as no premium left.
        QTest::newRow("premium_life 0.0") << QByteArray() << QByteArray(R"({"id":7,"premium_life":0.0})")
                                          << "Premium - 0 Day" << red;
        // A profile without premium_life counts as 0, even after one that had days.
        QTest::newRow("premium_life absent after 3 days")
            << QByteArray(R"({"id":7,"premium_life":3})") << QByteArray(R"({"id":7,"name":"Ann"})")
            << "Premium - 0 Day" << red;
    }

    void premiumLabel()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, profile);
        QFETCH(QString, text);
        QFETCH(QColor, colour);

        open(QSize(900, 600));
        auto *label = m_home->findChild<QLabel *>("premiumLabel");
        QVERIFY(label);
        // Loads the profile as the dashboard does and waits until the store holds it.
        auto load = [this](const QByteArray &data) {
            // The scripted answer wraps the given profile in a data object; the request count
            // taken next lets the wait know this load's request went out.
            m_fx.server().on("GET", "/api/profile", ScriptedAnswer::json("{\"data\":" + data + "}"));
            const int before = m_fx.server().count("GET", "/api/profile");
            // A missing premium_life reads as 0.0 here, which matches value_or(0) in the wait
            // below.
            const double wanted = QJsonDocument::fromJson(data).object().value("premium_life").toDouble();
            app().getProfileFromDashboard(m_home);
            // Both waits allow 15 s, for the request and then for the store to hold the matching
            // premium value.
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/profile") == before + 1, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(app().profileData()
                                         && app().profileData()->premiumLife.value_or(0) == wanted, 15000);
        };
        if (!earlier.isEmpty()) {
            load(earlier);
            QTRY_COMPARE(label->text(), QStringLiteral("Premium - 3 Days"));
        }
        if (!profile.isEmpty())
            load(profile);
        else
            QVERIFY(!app().profileData());

        QTRY_COMPARE(label->text(), text);
        // Polishing applies the style first, so the palette holds the colour the label is drawn
        // with.
        label->ensurePolished();
        QCOMPARE(label->palette().color(label->foregroundRole()), colour);
        // And the label is drawn in it (the glyphs' solid pixels carry the colour exactly).
        const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int inColour = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                inColour += QColor(shot.pixel(x, y)) == colour;
        }
        // More than 10 exact pixels shows the text itself is drawn in the colour; the count goes
        // into the failure message.
        QVERIFY2(inColour > 10, qPrintable(QString::number(inColour)));
        // Spaces in the data tag become underscores in the screenshot name.
        Screenshot::save(m_window.get(), QString("home_premium_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // Fewer rows after a refresh, and an empty live list: no crash, the focus falls back.
    void shrinkingData()
    {
        open(QSize(900, 600));
        takeFocus();
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(m_home->section(4)->hasFocus());
        // Parks the focus in the side menu from section 4 before the data shrinks, so the handback
        // has to cope with a missing section.
        press(Qt::Key_Left);
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
        // The home answer now yields a single row and the live list is empty; both stores are
        // reloaded directly rather than through the page.
        m_fx.server().on("GET", "/api/home-3", ScriptedAnswer::json(homeBody(1, 2)));
        m_fx.server().on("GET", "/api/live/group/list-two", ScriptedAnswer::json(R"({"data":[]})"));
        m_fx.stores().get<MovieProvider>().getHomeNewestMovies();
        m_fx.stores().get<LiveTvProvider>().getLiveTvsListGroup();
        QTRY_VERIFY_WITH_TIMEOUT(m_home->rowSectionCount() == 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.stores().get<LiveTvProvider>().homeLiveList().isEmpty(), 15000);
        app().updateFocus(FocusSelectType::UI);
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
        // Section 4 no longer exists, so the handback falls back to the banners, section 1.
        QVERIFY(m_home->section(1)->hasFocus());
        // With the live strip empty, Down skips section 2 and lands on the only row, section 3.
        press(Qt::Key_Down);
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Right);
        // Down from the only row keeps the focus on section 3.
        press(Qt::Key_Down);
        QVERIFY(m_home->section(3)->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestNewHome)
#include "tst_new_home.moc"
