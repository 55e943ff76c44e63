// The player screen as a member uses it: real clips over local HTTPS, the watch reports at the
// fake API, the resume prompt driven with keys and clicks, positions in a real preference file.
#include "test_main.h"

#include "player_fixture.h"
#include "player/mpv_player.h"
#include "player/player_layers.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "platform/termination_signals.h"
#include "screenshot.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

#include <csignal>
#include <cstdio>
#include <limits>

using namespace std::chrono_literals;

namespace {

constexpr auto kShortCheck = 300ms;
// Set for this program run as a child: the preference file its player screen writes to.
constexpr const char *kChildPreferences = "TAVLION_TEST_CHILD_PREFERENCES";

struct Opened
{
    QPointer<PlayerScreen> screen;
    std::unique_ptr<QSignalSpy> checked;
};

Opened openPlayer(PlayerAppFixture &f, const QString &url, bool isLive = false,
                  const QString &kind = QStringLiteral("movies"), bool showLogo = false,
                  std::optional<std::chrono::milliseconds> checkDelay = kShortCheck)
{
    auto *screen = new PlayerScreen(*f.stores, url, QStringLiteral("71"), isLive, std::nullopt, std::nullopt, showLogo,
                                    kind);
    if (checkDelay)
        screen->setResumeCheckDelay(*checkDelay);
    Opened o{screen, std::make_unique<QSignalSpy>(screen, &PlayerScreen::resumeCheckDone)};
    f.navigator->push(screen);
    // The first picture widget in a window makes Qt recreate the native window for GL; with no
    // window manager on the test display nobody activates the new one, so the test does.
    QCoreApplication::processEvents();
    f.window->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window.get()))
        qWarning("test window did not become active again");
    return o;
}

bool focusInside(const QWidget *w)
{
    // The window's own focus widget: with no window manager on the test display, the window can
    // lose its activation while the video surface is set up, which says nothing about the page.
    const QWidget *focus = w ? w->window()->focusWidget() : nullptr;
    if (qEnvironmentVariableIsSet("PLAYER_DEBUG_FOCUS"))
        qDebug() << "focus" << focus << "active" << QApplication::activeWindow();
    return focus && w && (focus == w || w->isAncestorOf(focus));
}

void closeScreen(PlayerAppFixture &f, QPointer<PlayerScreen> &screen)
{
    f.navigator->remove(screen);
    QTRY_VERIFY(screen.isNull());
}

int reports(const PlayerAppFixture &f)
{
    return f.media.server.count("POST", QStringLiteral("/api/watch/movies"))
        + f.media.server.count("POST", QStringLiteral("/api/watch/tv-shows"));
}

// Presses Tab until `button` holds the focus, then Enter on it.
bool chooseWithKeys(QAbstractButton *button)
{
    // The window's focus widget: the test display has no window manager to keep it active.
    QWidget *window = button->window();
    for (int i = 0; i < 4 && window->focusWidget() != button; ++i)
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    if (window->focusWidget() != button)
        return false;
    QTest::keyClick(button, Qt::Key_Return);
    return true;
}

qint64 storedPosition(const PlayerAppFixture &f, const QString &url)
{
    const QVariant v = f.prefs().getValue(PlayerScreen::positionKey(url));
    return v.isValid() ? v.toLongLong() : -1;
}

// The threads libmpv runs (it names each "mpv/<role>"), read from the kernel.
QStringList mpvThreads()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name.startsWith(QLatin1String("mpv/")))
            names.append(name);
    }
    return names;
}

} // namespace

class TestPlayerScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensPlayingWithTheFocusInside()
    {
        PlayerAppFixture f;
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QCOMPARE(o.screen->objectName(), QStringLiteral("PlayerScreen"));
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->playing(), kPlayerWait);
        QVERIFY(o.screen->findChild<VideoView *>(QStringLiteral("VideoView")));
        QVERIFY(o.screen->isContain());
        // The fit button of either control set toggles between the two.
        o.screen->changeBoxFit(o.screen->isContain());
        QVERIFY(!o.screen->isContain());
        QCOMPARE(o.screen->videoView()->fit(), VideoView::Fit::Fill);
        o.screen->changeBoxFit(o.screen->isContain());
        QVERIFY(o.screen->isContain());
    }

    void reportsOnceByKind_data()
    {
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path"); // empty: no report at all

        QTest::newRow("movie") << false << QStringLiteral("movies") << QStringLiteral("/api/watch/movies");
        QTest::newRow("episode") << false << QStringLiteral("series") << QStringLiteral("/api/watch/tv-shows");
        QTest::newRow("live") << true << QStringLiteral("live") << QString();
        QTest::newRow("live whatever the kind") << true << QStringLiteral("movies") << QString();
    }

    void reportsOnceByKind()
    {
        QFETCH(bool, isLive);
        QFETCH(QString, kind);
        QFETCH(QString, path);

        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        Opened o = openPlayer(f, url, isLive, kind);
        MpvPlayer *player = o.screen->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);

        if (path.isEmpty()) {
            QTest::qWait(1000);
            QCOMPARE(reports(f), 0);
            QCOMPARE(o.checked->count(), 0); // no resume check either
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.media.server.count("POST", path), 1, kPlayerWait);
            const QJsonObject body = QJsonDocument::fromJson(f.media.server.requests("POST", path).first().body).object();
            QCOMPARE(body.value(QStringLiteral("stream_id")).toString(), QStringLiteral("71"));
        }

        // Pausing, playing again and seeking never repeat it.
        player->pause();
        QTRY_VERIFY_WITH_TIMEOUT(!player->playing(), kPlayerWait);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);
        bool sought = false;
        player->seek(20000, [&](bool) { sought = true; });
        QTRY_VERIFY_WITH_TIMEOUT(sought, kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);
        QTest::qWait(500);
        QCOMPARE(reports(f), path.isEmpty() ? 0 : 1);
        QVERIFY(!o.screen->resumePrompt());

        // A live stream stores nothing, whatever happens to the window.
        f.window->resize(1000, 650);
        closeScreen(f, o.screen);
        QCOMPARE(storedPosition(f, url) >= 0, !isLive);
    }

    void promptOnlyWithAStoredValue_data()
    {
        QTest::addColumn<qint64>("stored"); // -1: nothing stored
        QTest::newRow("nothing") << qint64(-1);
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("middle") << qint64(12000);
        QTest::newRow("at the end") << qint64(45000);
    }

    void promptOnlyWithAStoredValue()
    {
        QFETCH(qint64, stored);
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        if (stored >= 0)
            f.prefs().setValue(PlayerScreen::positionKey(url), QVariant::fromValue<qlonglong>(stored));
        Opened o = openPlayer(f, url);
        QTRY_COMPARE_WITH_TIMEOUT(o.checked->count(), 1, kPlayerWait);
        QCOMPARE(o.checked->first().first().toBool(), stored >= 0);
        if (stored < 0) {
            QVERIFY(!o.screen->resumePrompt());
            QVERIFY(o.screen->player()->playing());
            return;
        }
        QTRY_VERIFY(o.screen->resumePrompt());
        AppDialog *prompt = o.screen->resumePrompt();
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Resume Previous Watch?"));
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("Do you want to resume from where you left off?"));
        QTRY_VERIFY(focusInside(prompt));
        QTRY_VERIFY_WITH_TIMEOUT(!o.screen->player()->playing(), kPlayerWait);
        if (stored == 12000)
            Screenshot::save(f.window.get(), QStringLiteral("player_resume_prompt"));

        // Nothing is written while it is open.
        f.window->resize(1000, 650);
        QCOMPARE(storedPosition(f, url), stored);
    }

    void resumeChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("resume seeks to the stored position") << QStringLiteral("resumeButton") << qint64(19000)
                                                             << qint64(24000);
        QTest::newRow("start over goes back to the start") << QStringLiteral("startOverButton") << qint64(0)
                                                           << qint64(4000);
    }

    void resumeChoices()
    {
        QFETCH(QString, button);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        f.prefs().setValue(PlayerScreen::positionKey(url), QVariant::fromValue<qlonglong>(20000));
        Opened o = openPlayer(f, url);
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->resumePrompt(), kPlayerWait);
        QPointer<AppDialog> prompt = o.screen->resumePrompt();
        QTRY_VERIFY(focusInside(prompt));
        auto *choice = prompt->findChild<QAbstractButton *>(button);
        QVERIFY(choice);
        QVERIFY(chooseWithKeys(choice));
        QTRY_VERIFY(prompt.isNull());
        MpvPlayer *player = o.screen->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);
        QVERIFY2(player->position() >= from && player->position() < to, qPrintable(QString::number(player->position())));
        QTRY_VERIFY(focusInside(o.screen));

        // Writing goes on once it plays again (from a position other than the stored one: right
        // after the seek, the player may still report exactly the stored position).
        QTRY_VERIFY_WITH_TIMEOUT(player->position() != 20000, kPlayerWait);
        f.window->resize(1000, 650);
        QTRY_VERIFY(storedPosition(f, url) != 20000);
        QVERIFY(storedPosition(f, url) >= from);
    }

    void dismissedPromptStaysPausedAndKeepsTheStoredValue()
    {
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        f.prefs().setValue(PlayerScreen::positionKey(url), QVariant::fromValue<qlonglong>(20000));
        Opened o = openPlayer(f, url);
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->resumePrompt(), kPlayerWait);
        QPointer<AppDialog> prompt = o.screen->resumePrompt();
        QTRY_VERIFY(focusInside(prompt));
        // A click outside the card.
        QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(prompt.isNull());
        QTRY_VERIFY(focusInside(o.screen));
        QTest::qWait(800);
        QVERIFY(!o.screen->player()->playing());

        // Neither a window change nor a close right after it overwrites the stored value.
        f.window->resize(1000, 650);
        QCOMPARE(storedPosition(f, url), qint64(20000));
        closeScreen(f, o.screen);
        QCOMPARE(storedPosition(f, url), qint64(20000));
    }

    void closedBeforeTheCheckStoresNothing()
    {
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        Opened o = openPlayer(f, url, false, QStringLiteral("movies"), false, std::nullopt); // the real 8 s
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->playing(), kPlayerWait);
        QTest::qWait(1500);
        f.window->resize(1000, 650);
        closeScreen(f, o.screen);
        QCOMPARE(o.checked->count(), 0);
        QCOMPARE(storedPosition(f, url), qint64(-1));
    }

    void writesAfterTheCheck_data()
    {
        QTest::addColumn<bool>("byResize");
        QTest::newRow("window resized") << true;
        QTest::newRow("screen closed") << false;
    }

    void writesAfterTheCheck()
    {
        QFETCH(bool, byResize);
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        Opened o = openPlayer(f, url);
        QTRY_COMPARE_WITH_TIMEOUT(o.checked->count(), 1, kPlayerWait);
        QCOMPARE(storedPosition(f, url), qint64(-1));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->position() > 1000, kPlayerWait);
        if (byResize) {
            f.window->resize(1000, 650);
            QTRY_VERIFY(storedPosition(f, url) > 0);
            QVERIFY(qAbs(storedPosition(f, url) - o.screen->player()->position()) < 2000);
        } else {
            const qint64 position = o.screen->player()->position();
            closeScreen(f, o.screen);
            QVERIFY(storedPosition(f, url) >= position);
        }
        // The key tells nothing of the address.
        const QString key = PlayerScreen::positionKey(url);
        QVERIFY(key.startsWith(QLatin1String("video_position_")));
        QCOMPARE(key.size(), 15 + 64);
        QVERIFY(!key.contains(QLatin1String("media")));
    }

    void twoAddressesOfOneTitleKeepTwoPositions()
    {
        PlayerAppFixture f;
        const QString first = f.media.url(QStringLiteral("feature"), QStringLiteral("?token=one"));
        const QString second = f.media.url(QStringLiteral("feature"), QStringLiteral("?token=two"));
        QVERIFY(PlayerScreen::positionKey(first) != PlayerScreen::positionKey(second));

        Opened a = openPlayer(f, first);
        QTRY_COMPARE_WITH_TIMEOUT(a.checked->count(), 1, kPlayerWait);
        bool sought = false;
        a.screen->player()->seek(30000, [&](bool) { sought = true; });
        QTRY_VERIFY_WITH_TIMEOUT(sought, kPlayerWait);
        closeScreen(f, a.screen);
        const qint64 firstStored = storedPosition(f, first);
        QVERIFY(firstStored >= 29000);

        Opened b = openPlayer(f, second);
        QTRY_COMPARE_WITH_TIMEOUT(b.checked->count(), 1, kPlayerWait);
        QCOMPARE(b.checked->first().first().toBool(), false); // the other address's value is not offered
        closeScreen(f, b.screen);
        QVERIFY(storedPosition(f, second) >= 0);
        QVERIFY(storedPosition(f, second) < 20000);
        QCOMPARE(storedPosition(f, first), firstStored);
    }

    void outOfRangePositionsAreDroppedNotOffered_data()
    {
        // The clip is 45 seconds long.
        QTest::addColumn<qint64>("stored");
        QTest::newRow("-9.2e18") << qint64(-9200000000000000000LL);
        QTest::newRow("lowest number") << std::numeric_limits<qint64>::min();
        QTest::newRow("one millisecond before the start") << qint64(-1);
        QTest::newRow("a minute past the end") << qint64(105000);
        QTest::newRow("highest number") << std::numeric_limits<qint64>::max();
    }

    void outOfRangePositionsAreDroppedNotOffered()
    {
        QFETCH(qint64, stored);
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        f.prefs().setValue(PlayerScreen::positionKey(url), QVariant::fromValue<qlonglong>(stored));
        Opened o = openPlayer(f, url);
        QTRY_COMPARE_WITH_TIMEOUT(o.checked->count(), 1, kPlayerWait);
        QCOMPARE(o.checked->first().first().toBool(), false);
        QVERIFY(o.screen->player()->duration() >= 44000);
        QCOMPARE(storedPosition(f, url), qint64(-1));
        // Gone from the file too, so the next start does not offer it either.
        f.prefs().init(f.prefs().filePath());
        QCOMPARE(storedPosition(f, url), qint64(-1));
        QVERIFY(!o.screen->resumePrompt());
        QVERIFY(o.screen->player()->playing());
        QTRY_VERIFY(focusInside(o.screen));
    }

    void terminationSignalDuringPlaybackStoresThePosition_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // The session ends, the system shuts down, or Ctrl+C in a terminal, while a title plays: the
    // client, in a process of its own, closes as its window's close does and keeps the position.
    void terminationSignalDuringPlaybackStoresThePosition()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString prefsFile = dir.filePath(QStringLiteral("preferences.json"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildPreferences), prefsFile);
        child.setProcessEnvironment(env);
        // As from a terminal: a job started in the background would ignore SIGINT.
        child.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("playsUntilTheClientCloses")});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput(), out.contains("\nplaying-at "))
                                     || child.state() == QProcess::NotRunning,
                                 2 * kPlayerWait);
        out += child.readAllStandardOutput();
        QVERIFY2(out.contains("\nplaying-at "), out.constData());
        const qsizetype at = out.indexOf("\nplaying-at ") + 12;
        const qint64 position = out.mid(at, out.indexOf('\n', at) - at).trimmed().toLongLong();
        QVERIFY(position > 0);

        QCOMPARE(::kill(child.processId(), signalNumber), 0);
        QVERIFY(child.waitForFinished(kPlayerWait));
        out += child.readAllStandardOutput();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());

        QFile file(prefsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        QStringList positions = stored.keys().filter(QRegularExpression(QStringLiteral("^video_position_")));
        QCOMPARE(positions.size(), 1);
        QVERIFY(stored.value(positions.first()).toInteger() >= position);
    }

    // The child's side of the case above: the player screen in the client's window, with the
    // client's signal route, until a signal closes it; then, as the program does after its event
    // loop, the client goes.
    void playsUntilTheClientCloses()
    {
        const QString prefsFile = qEnvironmentVariable(kChildPreferences);
        if (prefsFile.isEmpty())
            QSKIP("the child process of terminationSignalDuringPlaybackStoresThePosition");
        auto f = std::make_unique<PlayerAppFixture>();
        f->prefs().init(prefsFile);
        f->prefs().setValue(QStringLiteral("tlLoginCred"), TestKeys::encryptedServerKey("player-test-server-key"));
        QVERIFY(TerminationSignals::closeApplicationOnSignals());
        Opened o = openPlayer(*f, f->media.url(QStringLiteral("feature")));
        QTRY_COMPARE_WITH_TIMEOUT(o.checked->count(), 1, kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->position() > 1000, kPlayerWait);
        std::printf("\nplaying-at %lld\n", static_cast<long long>(o.screen->player()->position()));
        std::fflush(stdout);
        QCOMPARE(QApplication::exec(), 0);
        f.reset();
    }

    void watermarkOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("showLogo");
        QTest::newRow("shown") << true;
        QTest::newRow("not shown") << false;
    }

    void watermarkOnlyWhenAsked()
    {
        QFETCH(bool, showLogo);
        PlayerAppFixture f;
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")), true, QStringLiteral("live"), showLogo);
        auto *watermark = o.screen->findChild<PlayerWatermark *>(QStringLiteral("watermark"));
        QCOMPARE(watermark != nullptr, showLogo);
        if (!showLogo)
            return;
        QCOMPARE(watermark->text(), QStringLiteral("tavlion.example"));
        QTRY_VERIFY(watermark->isVisible());
        const QRect r = watermark->geometry();
        QCOMPARE(r.top(), int(o.screen->height() * 0.03));
        QCOMPARE(o.screen->width() - r.right() - 1, 20);
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QTest::qWait(300);
        Screenshot::save(f.window.get(), QStringLiteral("player_playing_with_watermark"));
    }

    // Players opened one after the other while a control of the page below holds the focus (a
    // link chooser's row): covering that page hands the focus along the chain, and it must land
    // on the controls, not on the back button beneath the picture. Space then pauses.
    void openedFromAFocusedControlTakesTheKeys()
    {
        PlayerAppFixture f;
        QWidget *below = f.navigator->top();
        auto *row = new QPushButton(QStringLiteral("Server 1"), below);
        row->setObjectName(QStringLiteral("chooserRow"));
        row->show();
        row->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(row->hasFocus());
        // The second player is the one that met it: the first leaves the chain reordered.
        Opened first = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY_WITH_TIMEOUT(first.screen->player()->playing(), kPlayerWait);
        QTest::keyClick(first.screen->window()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(first.screen.isNull());
        QTRY_VERIFY(row->hasFocus());
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->playing(), kPlayerWait);
        QWidget *focus = o.screen->window()->focusWidget();
        QVERIFY(focus);
        QVERIFY2(o.screen->videoView()->isAncestorOf(focus) || focus == o.screen->videoView(),
                 qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_Space);
        QTRY_VERIFY(!o.screen->player()->playing());
        QCOMPARE(f.navigator->top(), static_cast<QWidget *>(o.screen.data()));
    }

    // Leaving the player ends libmpv with it, not later with the page below: its threads and its
    // picture's resources go as the screen does.
    void leavingEndsThePlayerAndItsThreads_data()
    {
        QTest::addColumn<bool>("byEscape"); // else the screen's own back button
        QTest::newRow("Escape") << true;
        QTest::newRow("back button") << false;
    }

    void leavingEndsThePlayerAndItsThreads()
    {
        QFETCH(bool, byEscape);
        PlayerAppFixture f;
        QWidget *below = f.navigator->top();
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QPointer<MpvPlayer> player = o.screen->player();
        QPointer<VideoView> view = o.screen->videoView();
        QVERIFY(!mpvThreads().isEmpty());

        if (byEscape) {
            QTest::keyClick(o.screen->window()->focusWidget(), Qt::Key_Escape);
        } else {
            auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
            QVERIFY(back);
            QTest::mouseClick(back, Qt::LeftButton);
        }
        QTRY_VERIFY(o.screen.isNull());
        QVERIFY(player.isNull());
        QVERIFY(view.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(mpvThreads(), QStringList(), kPlayerWait);
        // The page below is the top again and holds the focus.
        QCOMPARE(f.navigator->top(), below);
        QTRY_VERIFY(focusInside(below));
    }

    void unplayableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("byEscape"); // else the screen's own back button
        QTest::newRow("a file, left by Escape") << QStringLiteral("file:///etc/hostname") << true;
        QTest::newRow("a file, left by the back button") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("missing on the server, left by Escape") << QStringLiteral("%1/media/absent.mp4") << true;
        QTest::newRow("missing on the server, left by the back button") << QStringLiteral("%1/media/absent.mp4")
                                                                         << false;
    }

    // Nothing plays: no report, no endless spinner, and the screen can still be left.
    void unplayableAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, byEscape);
        PlayerAppFixture f;
        if (address.contains(QLatin1String("%1")))
            address = address.arg(f.media.server.origin());
        // A window taller than wide leaves the screen's own back button uncovered.
        f.window->resize(600, 900);
        Opened o = openPlayer(f, address);
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(!o.screen->player()->buffering(), kPlayerWait);
        QTest::qWait(800);
        QVERIFY(!o.screen->player()->buffering());
        QCOMPARE(reports(f), 0);
        QCOMPARE(o.checked->count(), 0);

        auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
        QVERIFY(back);
        QTRY_VERIFY(back->isVisible());
        QVERIFY(!o.screen->videoView()->geometry().intersects(back->geometry()));
        if (byEscape)
            QTest::keyClick(o.screen->window()->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(o.screen.isNull());
    }

    void layers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("600x900, taller than wide") << QSize(600, 900);
    }

    // The layers of the screen: the round back button 50 x 50 at the top right, 16 from the
    // edges; the picture as wide as the window and as high as it is wide, bounded by the
    // window and centred; the watermark 3 % of the height from the top and 20 from the right;
    // subtitles white at 32 on 0xAA000000 with 16 on either side.
    void layers()
    {
        QFETCH(QSize, size);
        PlayerAppFixture f;
        f.window->resize(size);
        QTRY_COMPARE(f.window->size(), size);
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")), true, QStringLiteral("live"), true);
        QTRY_COMPARE(o.screen->size(), size);
        const int w = size.width();
        const int h = size.height();
        auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
        QVERIFY(back);
        QTRY_COMPARE(back->geometry(), QRect(w - 16 - 50, 16, 50, 50));
        const int side = qMin(w, h);
        QTRY_COMPARE(o.screen->videoView()->geometry(), QRect(0, (h - side) / 2, w, side));
        auto *watermark = o.screen->findChild<PlayerWatermark *>(QStringLiteral("watermark"));
        QVERIFY(watermark);
        QTRY_COMPARE(watermark->geometry().top(), int(h * 0.03));
        QCOMPARE(w - watermark->geometry().right() - 1, 20);
        const VideoView::SubtitleStyle style = o.screen->videoView()->subtitleStyle();
        QCOMPARE(style.color, QColor(Qt::white));
        QCOMPARE(style.fontSize, 32.0);
        QVERIFY(!style.bold);
        QCOMPARE(style.background.rgba(), 0xAA000000u);
        QCOMPARE(style.padding.left(), 16);
        QCOMPARE(style.padding.top(), 0);
        QCOMPARE(style.padding.right(), 16);
        closeScreen(f, o.screen);
    }

    void sendsTheLinksHeaders_data()
    {
        QTest::addColumn<QVariant>("referer");   // invalid: none given
        QTest::addColumn<QVariant>("userAgent"); // invalid: none given
        QTest::newRow("referer and user agent")
            << QVariant(QStringLiteral("https://watch.tavlion.example/live/7"))
            << QVariant(QStringLiteral("TavlionBox/2.1 (Linux; desk)"));
        QTest::newRow("user agent alone") << QVariant() << QVariant(QStringLiteral("StreamDesk/5"));
        QTest::newRow("referer alone") << QVariant(QStringLiteral("https://ref.tavlion.example/")) << QVariant();
        QTest::newRow("an empty referer is still sent") << QVariant(QString()) << QVariant();
        QTest::newRow("neither") << QVariant() << QVariant();
    }

    // The live channel page hands the link's referer and user agent on; every request for the
    // media carries them as its "Referer" and "User-Agent" headers.
    void sendsTheLinksHeaders()
    {
        QFETCH(QVariant, referer);
        QFETCH(QVariant, userAgent);
        const std::optional<QString> ref = referer.isValid() ? std::optional<QString>(referer.toString()) : std::nullopt;
        const std::optional<QString> agent = userAgent.isValid() ? std::optional<QString>(userAgent.toString()) : std::nullopt;

        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        QPointer<PlayerScreen> screen = new PlayerScreen(*f.stores, url, QString(), true, ref, agent, false,
                                                         QStringLiteral("live"));
        f.navigator->push(screen);
        QCoreApplication::processEvents();
        f.window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->playing(), kPlayerWait);

        const QList<RecordedRequest> media = f.media.server.requests("GET", QStringLiteral("/media/feature.mp4"));
        QVERIFY(!media.isEmpty());
        for (const RecordedRequest &r : media) {
            QCOMPARE(r.hasHeader("Referer"), ref.has_value());
            if (ref)
                QCOMPARE(QString::fromUtf8(r.header("Referer")), *ref);
            if (agent)
                QCOMPARE(QString::fromUtf8(r.header("User-Agent")), *agent);
            else
                QVERIFY2(!r.header("User-Agent").startsWith("TavlionBox") && !r.header("User-Agent").startsWith("StreamDesk"),
                         r.header("User-Agent").constData());
        }
        closeScreen(f, screen);
    }

    // The resume check runs 8 seconds after the first moment the stream plays: the screen's
    // own interval, and the time that really passes.
    void resumeCheckWaitsEightSecondsAfterTheFirstPlay()
    {
        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        f.prefs().setValue(PlayerScreen::positionKey(url), QVariant::fromValue<qlonglong>(12000));
        auto *made = new PlayerScreen(*f.stores, url, QStringLiteral("71"), false, std::nullopt, std::nullopt, false,
                                      QStringLiteral("movies"));
        QCOMPARE(made->resumeCheckDelay(), std::chrono::milliseconds(8000));
        QElapsedTimer sincePlaying;
        QObject::connect(made->player(), &MpvPlayer::playingChanged, made, [&sincePlaying](bool playing) {
            if (playing && !sincePlaying.isValid())
                sincePlaying.start();
        });
        qint64 checkedAfter = -1;
        QObject::connect(made, &PlayerScreen::resumeCheckDone, made, [&sincePlaying, &checkedAfter] {
            checkedAfter = sincePlaying.isValid() ? sincePlaying.elapsed() : -2;
        });
        QPointer<PlayerScreen> screen = made;
        f.navigator->push(screen);
        QCoreApplication::processEvents();
        f.window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(sincePlaying.isValid(), kPlayerWait);
        QVERIFY(!screen->resumePrompt());
        QTRY_VERIFY_WITH_TIMEOUT(checkedAfter != -1, kPlayerWait);
        // A single-shot timer of 8 s may fire a few per cent early; never seconds early.
        QVERIFY2(checkedAfter >= 7600, qPrintable(QString::number(checkedAfter)));
        QTRY_VERIFY(screen->resumePrompt());
        closeScreen(f, screen);
    }
};

TAVLION_TEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
