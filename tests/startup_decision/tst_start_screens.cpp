/*
 * Checks the start-up screens one by one, with the start-up decision switched off so each test
 * pushes the page it wants through ScreenFixture::show. It verifies the splash layout and its
 * fading-text timeline, and the update and maintenance notice pages: their texts, sizes, focus,
 * keys and scroll bar. It also checks the fonts that draw the Burmese maintenance notice and which
 * addresses Browser opens. Browser's opener is replaced by a recorder, both in the fixture and in
 * the address test, so no real browser starts and each call can be counted.
 */
#include "test_main.h"

#include "decision_fixture.h"

#include "screenshot.h"

#include "platform/browser.h"
#include "screens/app_maintainence/app_maintainence.h"
#include "screens/splash_screen/fading_text.h"
#include "screens/splash_screen/splash_screen.h"
#include "screens/version_check/version_check.h"
#include "utils/widgets/rounded_picture.h"

#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QtTest>

namespace {

// Only the two fields the notice pages show are set; the rest of AppConfig keeps its defaults.
AppConfig screenConfig()
{
    AppConfig config;
    config.downloadsPage = QStringLiteral("https://tavlion.example/downloads");
    config.webSiteHost = QStringLiteral("tavlion.example");
    return config;
}

// The window with the start-up decision held, so the test decides what is shown.
struct ScreenFixture : AppWindow
{
    // Every URL that Browser::open passed to the recording opener, in order.
    QList<QUrl> opened;

    // With the decision held, the window stays on its first page, SplashScreen, until a test
    // replaces it.
    ScreenFixture()
        : AppWindow(screenConfig(), [](AppProvider &p) { p.setStartUpDecisionEnabled(false); })
    {
        // The opener reports success without opening anything, so Browser::open returns true for
        // accepted addresses.
        Browser::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // Resets the opener so a later test does not write into this destroyed fixture's list.
    ~ScreenFixture() { Browser::setOpener({}); }

    // Builds Page from the window's stores plus the test's arguments, then replaces the top page,
    // so the stack holds a single page; for example, show<VersionCheck>(message) leaves
    // {"VersionCheck"}.
    template <typename Page, typename... Args> Page *show(Args &&...args)
    {
        auto *page = new Page(*stores, std::forward<Args>(args)...);
        navigator->pushReplacement(page);
        return page;
    }
};

// The families that actually draw `text` in `font`.
QStringList familiesDrawing(const QString &text, const QFont &font)
{
    // Layout does the font fallback itself: each glyph run carries the raw font that really drew
    // its glyphs, which may differ from `font`.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        // Each family is listed once, in order of first use.
        if (!families.contains(family))
            families << family;
        // A marker is added for every glyph with index 0, so a caller only has to search the list
        // for it.
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) // the missing-glyph box
                families << QStringLiteral("<missing glyph>");
        }
    }
    return families;
}

} // namespace

class TestStartScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splashScreen()
    {
        TempPreferences temp;
        ScreenFixture f;
        // With the decision held, the window shows the splash page and nothing replaces it.
        QCOMPARE(f.stack(), QStringList{"SplashScreen"});
        auto *logo = f.find<RoundedPicture>("logo");
        QVERIFY(logo && logo->hasPicture());
        QCOMPARE(logo->size(), QSize(100, 100));
        auto *title = f.find<FadingText>("title");
        auto *version = f.find<FadingText>("version");
        QCOMPARE(title->text(), QStringLiteral("Tavlion TV"));
        QCOMPARE(version->text(), QStringLiteral("1.5.1"));
        // Both texts are animating right away, before any wait.
        QVERIFY(title->isAnimating() && version->isAnimating());
        // Everything sits in one centred column.
        const int centre = f.navigator->width() / 2;
        // Each centre is compared with half the navigator width, with 1 px of slack.
        for (QWidget *w : {static_cast<QWidget *>(logo), static_cast<QWidget *>(title),
                           static_cast<QWidget *>(version)})
            QVERIFY(qAbs(w->geometry().center().x() - centre) <= 1);
        // The title must start at least 19 rows below the logo's last row, since QRect::bottom()
        // is the last row inside the rectangle.
        QVERIFY(logo->geometry().bottom() + 20 <= title->geometry().top() + 1);

        // Shot while the texts are fully shown, inside the first run's hold.
        QTRY_COMPARE_WITH_TIMEOUT(title->opacity(), 1.0, 3000);
        QVERIFY(!Screenshot::save(f.window.get(), "startup_splash").isEmpty());
    }

    // The rows pin the opacity curve. A run repeats every 3000 ms: 0 and 3000 ms both give 0, and
    // 500 and 6500 ms both give 0.5. From 8000 ms on, the text stays fully shown.
    void fadingTextTimeline_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("start") << 0 << 0.0;
        QTest::newRow("fading in") << 500 << 0.5;
        QTest::newRow("held") << 1200 << 1.0;
        QTest::newRow("fading out") << 1800 << 0.5;
        QTest::newRow("pause shows the text") << 2500 << 1.0;
        QTest::newRow("second run starts") << 3000 << 0.0;
        QTest::newRow("third run fading in") << 6500 << 0.5;
        QTest::newRow("last run ends shown") << 8000 << 1.0;
        QTest::newRow("stays shown") << 60000 << 1.0;
    }

    void fadingTextTimeline()
    {
        QFETCH(int, ms);
        QFETCH(qreal, opacity);
        // opacityAt depends only on the elapsed milliseconds, so the curve is checked without
        // running timers.
        QVERIFY(qAbs(FadingText::opacityAt(ms) - opacity) < 0.01);
    }

    // Three rows: the update page with and without a message, and the maintenance page. The label
    // tooltip holds the downloads page for updates and the site host for maintenance, and an empty
    // shot name skips the screenshot.
    void noticePages_data()
    {
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("appBarTitle");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("buttonLabel");
        QTest::addColumn<QString>("shot");

        const QString downloads = screenConfig().downloadsPage;
        QTest::newRow("update with message")
            << false << std::optional<QString>("Please install Tavlion 1.6.0 to keep watching.")
            << "App Version"
            << "Version Update Notice!" << downloads << "startup_update";
        QTest::newRow("update without message")
            << false << std::optional<QString>() << "App Version"
            << "Version Update Notice!" << downloads << QString();
        QTest::newRow("maintenance") << true << std::optional<QString>() << "App Maintenance"
                                     << "App Under Maintenance"
                                     << "tavlion.example"
                                     << "startup_maintenance";
    }

    void noticePages()
    {
        QFETCH(bool, maintenance);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, appBarTitle);
        QFETCH(QString, heading);
        QFETCH(QString, buttonLabel);
        QFETCH(QString, shot);

        TempPreferences temp;
        ScreenFixture f;
        // The cast gives both branches the NoticePage type, against whose width the button is
        // measured.
        NoticePage *page = maintenance ? static_cast<NoticePage *>(f.show<AppMaintainence>())
                                       : f.show<VersionCheck>(message);
        QCOMPARE(f.stack(), QStringList{maintenance ? "AppMaintainence" : "VersionCheck"});
        QCOMPARE(f.find<QLabel>("appBarTitle")->text(), appBarTitle);
        QCOMPARE(f.find<QLabel>("heading")->text(), heading);
        // A missing message shows as an empty label.
        QCOMPARE(f.find<QLabel>("message")->text(), message.value_or(QString()));
        // The picture is 120 px square on the maintenance page and 70 px on the update page.
        QCOMPARE(f.find<RoundedPicture>("picture")->size(),
                 maintenance ? QSize(120, 120) : QSize(70, 70));
        QVERIFY(f.find<RoundedPicture>("picture")->hasPicture());
        QCOMPARE(f.find<QLabel>("downloadLabel")->toolTip(), buttonLabel);
        // The site notice exists only on the maintenance page.
        QCOMPARE(f.find<QWidget>("siteNotice") != nullptr, maintenance);

        auto *button = f.find<QPushButton>("downloadButton");
        // The button takes 80% of the page width, rounded, and 40 px of height; for example, a 500
        // px page gives 400×40.
        QCOMPARE(button->size(), QSize(qRound(page->width() * 0.8), 40));
        // Without a message the layout keeps its place: the button does not move up.
        const int emptyMessageHeight = QFontMetrics(f.find<QLabel>("message")->font()).height();
        // One text line of the label's font is the least height an empty message may take.
        QVERIFY(f.find<QLabel>("message")->height() >= emptyMessageHeight);

        if (!shot.isEmpty())
            QVERIFY(!Screenshot::save(f.window.get(), shot).isEmpty());

        // The page's one control has the focus; Enter, Select and a click each open the
        // downloads page once.
        QTRY_VERIFY(button->hasFocus());
        const QUrl downloads(screenConfig().downloadsPage);
        // Return, Select and a click all reach the focused button. Each adds one entry, and every
        // entry is the downloads page, even on the maintenance page.
        pressKey(Qt::Key_Return);
        QCOMPARE(f.opened, QList<QUrl>{downloads});
        pressKey(Qt::Key_Select);
        QCOMPARE(f.opened.size(), 2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.opened, (QList<QUrl>{downloads, downloads, downloads}));
        // No way back or onward.
        pressKey(Qt::Key_Escape);
        pressKey(Qt::Key_Back);
        QCOMPARE(f.stack().size(), 1);
    }

    // The button's top is measured in window coordinates before and after the page is replaced, so
    // any shift caused by the missing message shows up as a different y.
    void versionPageWithoutMessageKeepsItsLayout()
    {
        TempPreferences temp;
        ScreenFixture f;
        f.show<VersionCheck>(std::optional<QString>("One line of news."));
        const int withMessage
            = f.find<QWidget>("downloadButton")->mapTo(f.window.get(), QPoint()).y();
        f.show<VersionCheck>(std::optional<QString>());
        QTRY_COMPARE(f.stack(), QStringList{"VersionCheck"});
        const int without = f.find<QWidget>("downloadButton")->mapTo(f.window.get(), QPoint()).y();
        QCOMPARE(without, withMessage);
    }

    // At the default size the content fits. At 320 px high the scroll bar must appear with room to
    // scroll, and at 600 px it must go again.
    void noticePageShowsAScrollBarOnlyWhenShort()
    {
        TempPreferences temp;
        ScreenFixture f;
        f.show<AppMaintainence>();
        auto *scroll = f.find<QScrollArea>("contentScroll");
        QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
        f.window->resize(900, 320);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        f.window->resize(900, 600);
        QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    }

    // The notice must be drawn with no missing-glyph box and by at least one family whose name
    // contains Myanmar; on failure, the families used are printed.
    void maintenanceNoticeRendersBurmese()
    {
        TempPreferences temp;
        ScreenFixture f;
        f.show<AppMaintainence>();
        auto *notice = f.find<QLabel>("siteNotice");
        QCOMPARE(notice->text(), QStringLiteral("အသေးစိတ်သိရှိနိုင်ရန် tavlion.example မှာဖတ်ရှုနိုင်ပါသည်"));
        const QStringList families = familiesDrawing(notice->text(), notice->font());
        QVERIFY2(!families.contains(QStringLiteral("<missing glyph>")),
                 qPrintable(families.join(", ")));
        bool myanmar = false;
        for (const QString &family : families)
            myanmar = myanmar || family.contains(QStringLiteral("Myanmar"), Qt::CaseInsensitive);
        QVERIFY2(myanmar, qPrintable(families.join(", ")));
    }

    // Only http and https addresses with a host are opened, whatever the case of the scheme. File,
    // javascript, other schemes, a missing scheme or host, and the empty string are refused.
    void browserOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://tavlion.example/downloads" << true;
        QTest::newRow("http with port and query")
            << "http://127.0.0.1:8443/downloads?os=window" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://tavlion.example" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("another scheme handler") << "tlapp://movie/12" << false;
        QTest::newRow("no scheme") << "tavlion.example/downloads" << false;
        QTest::newRow("no host") << "https:///downloads" << false;
        QTest::newRow("empty") << "" << false;
    }

    void browserOpensOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        Browser::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        // isOpenable and open must agree, and the opener is reached exactly once for accepted
        // addresses and never for refused ones.
        QCOMPARE(Browser::isOpenable(address), opens);
        QCOMPARE(Browser::open(address), opens);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        // The opener captures a local list by reference, so it is cleared before that list goes
        // away.
        Browser::setOpener({});
    }
};

TAVLION_TEST_MAIN(TestStartScreens)
#include "tst_start_screens.moc"
