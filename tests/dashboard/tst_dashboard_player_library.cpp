// The video library and the dashboard: it stays loaded while the member is on a page above the
// dashboard (a title page, a link chooser) so a later play starts at once, and goes when the
// member is back on the home.
#include "test_main.h"

#include "dashboard_fixture.h"
#include "mapped_libraries.h"

#include "player/mpv_library.h"
#include "player/mpv_player.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// A page a play starts from, as a link chooser is: one focused button.
QWidget *titlePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("titlePage"));
    auto *layout = new QVBoxLayout(page);
    auto *link = new QPushButton(QStringLiteral("Server 1"), page);
    link->setObjectName(QStringLiteral("link"));
    layout->addWidget(link);
    Navigator::setDefaultFocus(page, link);
    return page;
}

// A player made and ended, as the player screen does; true once libmpv let it go.
bool playOnce()
{
    MpvPlayer::Configuration configuration;
    configuration.videoOutput = false;
    configuration.audioOutput = false;
    {
        MpvPlayer player(configuration);
        if (!player.isValid())
            return false;
    }
    return QTest::qWaitFor([] { return MpvLibrary::livePlayers() == 0; });
}

} // namespace

class TestDashboardPlayerLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeLetsTheLibraryGo_data()
    {
        QTest::addColumn<int>("entry");   // the dashboard's entry below the title page
        QTest::addColumn<QString>("back"); // how the member comes back: "Escape", or "Escape Up" to the home
        QTest::addColumn<bool>("closed");

        QTest::newRow("back to the home") << int(DashboardEntries::kHome) << QStringLiteral("Escape") << true;
        QTest::newRow("back to the movies") << DashboardEntries::kHome + 1 << QStringLiteral("Escape") << false;
        QTest::newRow("back to the movies, then home") << DashboardEntries::kHome + 1 << QStringLiteral("Escape Up")
                                                        << true;
    }

    void homeLetsTheLibraryGo()
    {
        QFETCH(int, entry);
        QFETCH(QString, back);
        QFETCH(bool, closed);

        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(entry);
        QCOMPARE(f.dashboard->selectedIndex(), entry);

        QPointer<QWidget> page = titlePage();
        f.navigator->push(page);
        QTRY_COMPARE(QApplication::focusWidget(), page->findChild<QWidget *>(QStringLiteral("link")));
        QVERIFY(playOnce());
        // Among the title pages the library waits for a later play.
        QTest::qWait(2500);
        QVERIFY(MpvLibrary::isLoaded());
        QVERIFY(libraryMapped("/libmpv.so"));

        for (int key : keysOf(back))
            f.press(key);
        QTRY_VERIFY(page.isNull());
        QTRY_VERIFY(f.menuHasFocus());
        if (closed) {
            QTRY_VERIFY(!MpvLibrary::isLoaded());
            QVERIFY(!libraryMapped("/libmpv.so"));
        } else {
            QTest::qWait(500);
            QVERIFY(MpvLibrary::isLoaded());
            // Let it go for the next row.
            QVERIFY(MpvLibrary::closeIfUnused());
        }
    }
};

TAVLION_TEST_MAIN(TestDashboardPlayerLibrary)
#include "tst_dashboard_player_library.moc"
