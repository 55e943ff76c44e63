/*
 * Registers the tlapp: scheme for this executable. registerScheme writes the Windows registry keys
 * through Registry and, off Windows, a desktop entry whose Exec line is escaped in two layers:
 * quoting for the argument, then the string-value escapes. The entry is rewritten only when its
 * bytes differ, through QSaveFile, and a rewrite sets needsDefaultHandler. The caller then runs
 * makeDefaultHandler, which starts xdg-mime or gio, and then update-desktop-database, each
 * detached.
 */
#include "platform/url_scheme.h"

#include "platform/registry.h"
#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace UrlScheme {

namespace {

const QString kClassesKey = QStringLiteral("Software\\Classes\\tlapp");
const QString kCommandKey = QStringLiteral("Software\\Classes\\tlapp\\shell\\open\\command");

// One argument of an Exec line, quoted so that any path survives: inside double quotes the
// desktop-entry rules escape ", `, $ and \ with a backslash, and a literal % is written %%.
QString quotedExecArgument(const QString &argument)
{
    // For my%app$ the result is "my%%app\$": a % is doubled so no part of a path is read as a
    // field code such as %u.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The general escapes of a desktop-entry string value, which readers undo before they look at
// the quoting; that is why a quoted " ends up as \\" in the file.
QString escapedStringValue(const QString &value)
{
    QString out;
    // The extra 8 only pre-sizes for a few escapes; more simply grow the string.
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        // Only backslash, newline, tab and carriage return are escaped, so the backslashes
        // quotedExecArgument added double here: \$ becomes \\$ in the file.
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

bool writeRegistry(Registry &registry, const QString &executablePath)
{
    const RegistryHive hive = RegistryHive::CurrentUser;
    // The && chain stops at the first failing call, so later keys are not written once one fails;
    // the empty URL Protocol value marks the key as a URL scheme.
    return registry.createKey(hive, kClassesKey)
           && registry.writeString(hive, kClassesKey, QStringLiteral("URL Protocol"), QString())
           && registry.writeString(hive, kClassesKey, QStringLiteral("FriendlyTypeName"),
                                   QStringLiteral("Tavlion"))
           && registry.createKey(hive, kCommandKey)
           && registry.writeString(hive, kCommandKey, QString(), registryCommand(executablePath));
}

// Detached, never waited for, and kept off our console.
void startQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // startDetached runs the program in its own process, so the local QProcess can go out of scope
    // at once; both output streams go to the null device.
    process.startDetached();
}

} // namespace

void makeDefaultHandler(const QString &applicationsDir)
{
    const QString mimeType = QStringLiteral("x-scheme-handler/") + QLatin1String(kScheme);
    const QString entry = QLatin1String(kDesktopEntryName);
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // xdg-mime takes the entry before the MIME type, gio mime the type before the entry; only one
    // of them runs, xdg-mime first.
    if (!xdgMime.isEmpty())
        startQuietly(xdgMime, {QStringLiteral("default"), entry, mimeType});
    else if (!gio.isEmpty())
        startQuietly(gio, {QStringLiteral("mime"), mimeType, entry});
    else
        qCInfo(lcTavlion) << "No desktop tool to make Tavlion the handler of tlapp: links";
    // Runs whichever tool set the default, or none, and refreshes the desktop database of the
    // applications folder when that tool exists.
    const QString updateDb = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!updateDb.isEmpty())
        startQuietly(updateDb, {applicationsDirOr(applicationsDir)});
}

QString registryCommand(const QString &executablePath)
{
    // C:/Apps/tl.exe becomes "C:\Apps\tl.exe" "%1", and Windows puts the link in place of %1.
    return QLatin1Char('"') + QDir::toNativeSeparators(executablePath) + QStringLiteral("\" \"%1\"");
}

QString desktopExecLine(const QString &executablePath)
{
    // "--" ends the options, so a link is never read as one by the client or by Qt.
    return escapedStringValue(quotedExecArgument(executablePath)) + QStringLiteral(" -- %u");
}

QString desktopEntry(const QString &executablePath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tavlion\n"
                          "Comment=Opens tlapp: links in Tavlion\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=x-scheme-handler/tlapp;\n")
        .arg(desktopExecLine(executablePath));
}

QString applicationsDirOr(const QString &dir)
{
    return dir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) : dir;
}

Result registerScheme(Registry &registry, const Options &options)
{
    Result result;
    // Written on every platform; a failure is logged, and the desktop entry is still tried.
    result.registryWritten = writeRegistry(registry, options.executablePath);
    if (!result.registryWritten)
        qCWarning(lcTavlion) << "Could not write the tlapp URL-scheme entries";

#ifndef Q_OS_WIN
    const QString dir = applicationsDirOr(options.applicationsDir);
    const QString path = QDir(dir).filePath(QLatin1String(kDesktopEntryName));
    const QByteArray content = desktopEntry(options.executablePath).toUtf8();
    QFile existing(path);
    // A readable entry with identical bytes counts as current and is left alone, so
    // needsDefaultHandler stays false and the desktop tools are not run again.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) {
        result.desktopEntryCurrent = true;
        return result;
    }
    // Closed before QSaveFile writes its replacement to the same path.
    existing.close();
    QSaveFile file(path);
    // If any of the four steps fails, every desktop flag stays false; an uncommitted QSaveFile
    // leaves the old file as it was.
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        qCWarning(lcTavlion) << "Could not write the desktop entry" << path;
        return result;
    }
    result.desktopEntryWritten = true;
    result.desktopEntryCurrent = true;
    result.needsDefaultHandler = true;
#endif
    return result;
}

} // namespace UrlScheme
