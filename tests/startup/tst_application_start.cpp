#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The program as shipped: the executable draws a kept picture of the first frame, and the client
// module, opened after it, takes the window over. Each case runs it in a home of its own.
class TestApplicationStart : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QStringList marks;
        bool framePrinted = false;
    };

    std::unique_ptr<QTemporaryDir> m_home;

    QProcessEnvironment environment(const char *probe) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_home->path();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TAVLION_START_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("TAVLION_FIRST_FRAME_PROBE"), QString::fromLatin1(probe));
        return env;
    }

    QString picturePath() const { return m_home->filePath(QStringLiteral("cache/Tavlion/Tavlion/first-frame.raw")); }

    static QStringList marksIn(const QByteArray &stderrText)
    {
        QStringList marks;
        for (const QByteArray &line : stderrText.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() >= 3 && words.at(0) == "start-mark")
                marks << QString::fromUtf8(words.mid(2).join(' '));
        }
        return marks;
    }

    // Starts the program, which leaves after its first frame.
    Run runToFirstFrame(const QStringList &arguments = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment("exit"));
        process.start(QStringLiteral(TAVLION_APPLICATION), arguments);
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.marks = marksIn(process.readAllStandardError());
        run.framePrinted = process.readAllStandardOutput().contains("first-frame-monotonic-us ");
        return run;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(m_home->filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void aLaterStartShowsThePictureOfTheFirstFrame()
    {
        const Run first = runToFirstFrame();
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.framePrinted);
        // No picture yet: the client module made the window and drew the frame itself.
        QVERIFY2(first.marks.contains(QStringLiteral("root")), qPrintable(first.marks.join(QLatin1Char(','))));
        QVERIFY(!first.marks.contains(QStringLiteral("picture shown")));
        QVERIFY(QFileInfo(picturePath()).size() > 900 * 600 * 4);

        const Run second = runToFirstFrame();
        QCOMPARE(second.exitCode, 0);
        QVERIFY(second.framePrinted);
        QVERIFY2(second.marks.contains(QStringLiteral("picture shown")), qPrintable(second.marks.join(QLatin1Char(','))));
        // The frame came before the client module was opened.
        QVERIFY(!second.marks.contains(QStringLiteral("root")));
    }

    void aDamagedPictureIsReplaced_data()
    {
        // A picture kept by a start whose pixels were damaged since; else bytes that are no picture.
        QTest::addColumn<bool>("keptFirst");
        QTest::newRow("not a picture") << false;
        QTest::newRow("pixels damaged") << true;
    }
    void aDamagedPictureIsReplaced()
    {
        QFETCH(bool, keptFirst);
        if (keptFirst) {
            QCOMPARE(runToFirstFrame().exitCode, 0);
            QFile kept(picturePath());
            QVERIFY(kept.open(QIODevice::ReadWrite));
            const qint64 size = kept.size();
            QVERIFY(kept.seek(size / 2));
            kept.write(QByteArray(4096, '\x5a'));
            kept.close();
            QCOMPARE(QFileInfo(picturePath()).size(), size);
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(picturePath()).absolutePath()));
            QFile damaged(picturePath());
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray("TLFF") + QByteArray(5000, '\xff'));
            damaged.close();
        }

        const Run first = runToFirstFrame();
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.framePrinted);
        QVERIFY(!first.marks.contains(QStringLiteral("picture shown")));
        QVERIFY(first.marks.contains(QStringLiteral("root")));

        const Run second = runToFirstFrame();
        QVERIFY(second.marks.contains(QStringLiteral("picture shown")));
    }

    void aTerminationSignalClosesTheClient_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    // The session ends, the system shuts down, or Ctrl+C in the terminal: the client closes as
    // its window's close does and leaves normally, instead of being cut off by the signal.
    void aTerminationSignalClosesTheClient()
    {
        QFETCH(int, signalNumber);
        QProcess running;
        running.setProcessEnvironment(environment("print"));
        // As from a terminal: a job started in the background would ignore SIGINT.
        running.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
        running.start(QStringLiteral(TAVLION_APPLICATION), {});
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += running.readAllStandardError(), marksIn(err).contains(QStringLiteral("root"))),
                                 60000);
        QCOMPARE(::kill(running.processId(), signalNumber), 0);
        QVERIFY(running.waitForFinished(30000));
        err += running.readAllStandardError();
        QVERIFY2(running.exitStatus() == QProcess::NormalExit && running.exitCode() == 0, err.constData());
        QVERIFY(err.contains("Closing on signal"));
    }

    void theClientTakesOverThePictureAndLaterStartsHandOver()
    {
        QCOMPARE(runToFirstFrame().exitCode, 0); // keeps the picture

        QProcess running;
        running.setProcessEnvironment(environment("print"));
        running.start(QStringLiteral(TAVLION_APPLICATION), {});
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += running.readAllStandardError(), marksIn(err).contains(QStringLiteral("root"))),
                                 60000);
        const QStringList marks = marksIn(err);
        QVERIFY2(marks.indexOf(QStringLiteral("picture shown")) >= 0
                     && marks.indexOf(QStringLiteral("picture shown")) < marks.indexOf(QStringLiteral("single instance")),
                 qPrintable(marks.join(QLatin1Char(','))));
        QVERIFY(!err.contains("could not be opened"));

        // A later start sees the running client: no window of its own, its link handed over.
        const Run later = runToFirstFrame({QStringLiteral("tlapp://x/live?title=A")});
        QCOMPARE(later.exitCode, 0);
        QVERIFY(!later.framePrinted);
        QVERIFY(!later.marks.contains(QStringLiteral("picture shown")));
        QVERIFY(!later.marks.contains(QStringLiteral("root")));
        QVERIFY(later.marks.contains(QStringLiteral("single instance")));

        QCOMPARE(running.state(), QProcess::Running);
        running.kill();
        QVERIFY(running.waitForFinished(30000));
    }
};

TAVLION_TEST_MAIN(TestApplicationStart)
#include "tst_application_start.moc"
