// Resuming as a member meets it, with real clips over local HTTPS and a real preference file:
// the prompt only with a stored position, its choices by keys and clicks, what is stored and when
// (also when a signal ends the client), positions out of range, and the check's own delay.
#include "test_main.h"

#include "player_screen_helpers.h"

using namespace playerscreen;

class TestPlayerScreenResume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        // A single-shot timer of 8 s may fire up to 5 per cent early (Qt's coarse timers), and
        // the screen starts it a moment before this case's own clock; never seconds early.
        QVERIFY2(checkedAfter >= 7500, qPrintable(QString::number(checkedAfter)));
        QTRY_VERIFY(screen->resumePrompt());
        closeScreen(f, screen);
    }
};

TAVLION_TEST_MAIN(TestPlayerScreenResume)
#include "tst_player_screen_resume.moc"
