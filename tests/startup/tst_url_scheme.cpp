/*
 * Checks the registration of the tlapp link scheme. The checks cover how desktopExecLine quotes an
 * executable path, what the written desktop entry contains, and that registering again rewrites
 * only after the executable moved. When gio or xdg-mime is installed, they also check that a real
 * launcher hands the link to the program and that the entry becomes the default handler. parseExec
 * reads an Exec value back in three passes, so the quoting can be checked as a round trip to the
 * original path. execLineOf reads back the Exec line from a written entry.
 */
#include "test_main.h"

#include "platform/registry_linux.h"
#include "platform/url_scheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads an Exec value back the way the desktop-entry rules say a launcher does: first the
// string escapes, then the quoting, then the field codes. Returns the arguments.
QStringList parseExec(const QString &value)
{
    // First pass: the key-file escapes, where \n, \t, \r and \s become their characters and any
    // other escaped character stands for itself, so a doubled backslash becomes one.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has no next character and is kept as it is.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n') ? QChar('\n')
                         : next == QLatin1Char('t') ? QChar('\t')
                         : next == QLatin1Char('r') ? QChar('\r')
                         : next == QLatin1Char('s') ? QChar(' ')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass: split on spaces outside double quotes; inside quotes a backslash takes the next
    // character literally.
    QStringList args;
    QString current;
    bool quoted = false;
    // Marks that an argument has begun, so "" still yields an empty argument while runs of spaces
    // yield none.
    bool any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // An opening quote starts an argument even if nothing follows before the closing
            // quote.
            quoted = any = true;
        } else if (c == QLatin1Char(' ')) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    // Third pass: %% becomes %, while %u is kept as text so the test can compare it. For example,
    // "/opt/50%%/tavlion" -- %u gives /opt/50%/tavlion, -- and %u.
    for (QString &arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Returns the text after "Exec=" on the first line that starts with it, or an empty string when
// the file cannot be read or has no such line.
QString execLineOf(const QString &entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Splitting only on \n keeps any \r on the line.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return QString();
}

} // namespace

class TestUrlScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a raw executable path with the exact Exec value expected in the file.
    void execLineQuotesThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("execLine"); // as written in the file
        QTest::newRow("plain") << "/opt/tavlion/tavlion" << R"("/opt/tavlion/tavlion" -- %u)";
        QTest::newRow("space") << "/home/ann/My Apps/tavlion" << R"("/home/ann/My Apps/tavlion" -- %u)";
        // A percent sign is doubled so it is not read as a field code.
        QTest::newRow("percent") << "/opt/50%/tavlion" << R"("/opt/50%%/tavlion" -- %u)";
        // A quote becomes backslash-quote for the quoting rule, then that backslash is doubled for
        // the string escapes: \\" in the file.
        QTest::newRow("double quote") << R"(/opt/say "hi"/tavlion)" << R"("/opt/say \\"hi\\"/tavlion" -- %u)";
        // One backslash becomes four in the file: two for the quoting rule, each doubled again for
        // the string escapes; parseExec halves them twice back to one.
        QTest::newRow("backslash") << R"(/opt/a\b/tavlion)" << R"("/opt/a\\\\b/tavlion" -- %u)";
        // Dollar and backtick each get the same doubled backslash in front, as they are special
        // inside a quoted argument.
        QTest::newRow("dollar and backtick") << "/opt/$HOME/`x`/tavlion" << R"("/opt/\\$HOME/\\`x\\`/tavlion" -- %u)";
        QTest::newRow("all at once") << R"(/tmp/My Apps/50% "best"/tavlion)"
                                     << R"("/tmp/My Apps/50%% \\"best\\"/tavlion" -- %u)";
    }
    void execLineQuotesThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, execLine);
        QCOMPARE(UrlScheme::desktopExecLine(path), execLine);
        // Parsing the written value must give back the path unchanged, followed by "--" and "%u".
        QCOMPARE(parseExec(execLine), (QStringList{path, QStringLiteral("--"), QStringLiteral("%u")}));
    }

    void desktopEntryDeclaresTheScheme()
    {
        QTemporaryDir dir;
        // The registry lives in the temporary directory, so nothing outside the test is touched.
        FileRegistry registry(dir.filePath(QStringLiteral("registry")));
        UrlScheme::Options options;
        options.executablePath = QStringLiteral("/opt/tavlion/tavlion");
        options.applicationsDir = dir.filePath(QStringLiteral("applications"));
        const UrlScheme::Result result = UrlScheme::registerScheme(registry, options);
        QVERIFY(result.registryWritten);
        QVERIFY(result.desktopEntryWritten);
        QFile file(QDir(options.applicationsDir).filePath(QLatin1String(UrlScheme::kDesktopEntryName)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The group header must be the very first line.
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("MimeType=x-scheme-handler/tlapp;")));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("NoDisplay=true")));
        QVERIFY(lines.contains(QStringLiteral(R"(Exec="/opt/tavlion/tavlion" -- %u)")));
    }

    void registeringAgainChangesOnlyWhatMoved()
    {
        QTemporaryDir dir;
        FileRegistry registry(dir.filePath(QStringLiteral("registry")));
        UrlScheme::Options options;
        options.executablePath = QStringLiteral("/opt/tavlion/tavlion");
        options.applicationsDir = dir.filePath(QStringLiteral("applications"));
        const QString entry = QDir(options.applicationsDir).filePath(QLatin1String(UrlScheme::kDesktopEntryName));

        // The first registration writes the entry and asks for the default handler to be set.
        QVERIFY(UrlScheme::registerScheme(registry, options).needsDefaultHandler);
        // With the entry read-only, a second call that tried to write would fail, so success
        // proves it saw the entry as current and skipped the write.
        QFile::setPermissions(entry, QFileDevice::ReadOwner); // a rewrite would now fail
        UrlScheme::Result again = UrlScheme::registerScheme(registry, options);
        QVERIFY(!again.desktopEntryWritten);
        QVERIFY(again.desktopEntryCurrent);
        // Nothing changed, so the default handler does not have to be set again.
        QVERIFY(!again.needsDefaultHandler);
        // Write permission comes back before the moved-path registration below, which must rewrite
        // the entry.
        QFile::setPermissions(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // A new executable path makes the entry stale: it is rewritten and the default handler is
        // needed again.
        options.executablePath = QStringLiteral("/srv/moved/tavlion");
        again = UrlScheme::registerScheme(registry, options);
        QVERIFY(again.desktopEntryWritten);
        QVERIFY(again.needsDefaultHandler);
        QCOMPARE(execLineOf(entry), QStringLiteral(R"("/srv/moved/tavlion" -- %u)"));
    }

    // The desktop's own launcher starts the entry with the link after "--". GLib checks that the
    // program exists before it expands %%, so this path avoids the percent sign.
    void desktopLauncherStartsTheEntryWithTheLink()
    {
        // The test needs the desktop's own launcher and is skipped without it.
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio is not installed");
        QTemporaryDir dir;
        // The folder name holds a space, a double quote, a dollar and a backslash, so the launcher
        // has to undo every kind of quoting the entry uses.
        const QString programDir = dir.filePath(QStringLiteral(R"(My Apps/say "hi" $x\y)"));
        QVERIFY(QDir().mkpath(programDir));
        const QString program = QDir(programDir).filePath(QStringLiteral("tavlion"));
        const QString output = dir.filePath(QStringLiteral("args.txt"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + "'\n");
        script.close();
        // The launcher can start the script only when it is executable.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        FileRegistry registry(dir.filePath(QStringLiteral("registry")));
        UrlScheme::Options options;
        options.executablePath = program;
        options.applicationsDir = dir.filePath(QStringLiteral("applications"));
        QVERIFY(UrlScheme::registerScheme(registry, options).desktopEntryWritten);

        QProcess launcher;
        // gio launch starts the entry as a launcher would, with one link to fill in %u.
        launcher.start(gio, {QStringLiteral("launch"),
                             QDir(options.applicationsDir).filePath(QLatin1String(UrlScheme::kDesktopEntryName)),
                             QStringLiteral("tlapp://movie/12")});
        QVERIFY(launcher.waitForFinished(30000));
        QCOMPARE(launcher.exitCode(), 0);
        QFile result(output);
        // The launcher can return before the script has written its output, so the file is polled.
        QTRY_VERIFY_WITH_TIMEOUT(result.exists() && result.size() > 0, 15000);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // Exactly "--" and the link arrive, so the path was parsed back whole and %u became the
        // one link.
        QCOMPARE(result.readAll(), QByteArray("--\ntlapp://movie/12\n"));
    }

    void desktopBecomesTheSchemeHandler()
    {
        // The test runs when either tool is installed and is skipped only when both are missing.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
            && QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("neither xdg-mime nor gio is installed");
        QTemporaryDir dir;
        // The XDG folders are pointed into the temporary directory so the default handler is
        // written there; the scope guard puts the earlier values back on every exit, including a
        // failed check.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qputenv("XDG_DATA_HOME", oldData);
        });
        // The config folder exists before the tools write mimeapps.list into it.
        QDir().mkpath(dir.filePath(QStringLiteral("config")));

        FileRegistry registry(dir.filePath(QStringLiteral("registry")));
        UrlScheme::Options options;
        // /bin/true is a program that exists, which is all this test needs.
        options.executablePath = QStringLiteral("/bin/true");
        options.applicationsDir = dir.filePath(QStringLiteral("data/applications"));
        QVERIFY(UrlScheme::registerScheme(registry, options).needsDefaultHandler);
        UrlScheme::makeDefaultHandler(options.applicationsDir);

        const QByteArray expected = "x-scheme-handler/tlapp=" + QByteArray(UrlScheme::kDesktopEntryName);
        // Looks for the scheme's line naming the entry in the mimeapps.list under the temporary
        // config folder.
        const auto defaultIsOurs = [&] {
            QFile list(dir.filePath(QStringLiteral("config/mimeapps.list")));
            return list.open(QIODevice::ReadOnly) && list.readAll().contains(expected);
        };
        // The tools can finish after makeDefaultHandler returns, so the file is polled for up to
        // 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(defaultIsOurs(), 20000);
    }
};

TAVLION_TEST_MAIN(TestUrlScheme)
#include "tst_url_scheme.moc"
