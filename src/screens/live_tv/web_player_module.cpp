/*
 * Loads the web player from a shared library found beside the program and makes players through
 * its exported factory. A function-static State holds the search folders, the library (never
 * unloaded), the resolved factory and whether any player was made. create checks in order: first
 * the engine-start condition, then opening the library, then calling the factory. The first
 * failure is logged and returned as a readable message in Created::error. The library is found and
 * checked only once, so setSearchPaths affects only lookups made before the first successful open.
 */
#include "screens/live_tv/web_player_module.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace WebPlayerModule {

namespace {

struct State
{
    // Empty means searchPaths builds its default list.
    QStringList folders;
    // Never unloaded: players, their pages and the engine's threads live in its code.
    QLibrary *library = nullptr;
    // Non-null only after a load that passed the version check; isOpen and open both test it.
    CreateFunction create = nullptr;
    // A player was made: the engine runs, and what it needed at its start no longer matters.
    bool engineStarted = false;
};

// Built on first use.
State &state()
{
    static State s;
    return s;
}

// "<base>.dll" on Windows, "lib<base>.so" on every other platform.
QString fileIn(const QString &folder)
{
#ifdef Q_OS_WIN
    return QDir(folder).filePath(QString::fromLatin1(kBaseName) + QStringLiteral(".dll"));
#else
    return QDir(folder).filePath(QStringLiteral("lib") + QString::fromLatin1(kBaseName) + QStringLiteral(".so"));
#endif
}

// Opens the module; an empty text when it is open.
QString open()
{
    State &s = state();
    // Once the module is open, no search or reload happens again.
    if (s.create)
        return QString();
    QString file;
    // The first folder in order that holds the file wins.
    for (const QString &folder : searchPaths()) {
        if (QFileInfo(fileIn(folder)).isFile()) {
            file = fileIn(folder);
            break;
        }
    }
    // fileIn(QString()) is used only for the bare file name in the message.
    if (file.isEmpty())
        return QStringLiteral("The web player is not installed: %1 is missing beside the program.")
            .arg(QFileInfo(fileIn(QString())).fileName());

    // The unique_ptr deletes the QLibrary on every failure return; release on success keeps it for
    // the life of the process.
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load())
        return QStringLiteral("The web player could not be opened: %1").arg(library->errorString());
    const auto version = reinterpret_cast<VersionFunction>(library->resolve(kVersionSymbol));
    const auto create = reinterpret_cast<CreateFunction>(library->resolve(kCreateSymbol));
    // The factory is never called unless both symbols resolve and the versions agree.
    if (!version || !create || version() != kInterfaceVersion) {
        // Not ours, or built for another version of the client: calling it could crash.
        library->unload();
        return QStringLiteral("The web player could not be opened: %1 belongs to another version of the program.")
            .arg(QFileInfo(file).fileName());
    }
    qCInfo(lcTavlion).noquote() << "Web player module opened:" << file;
    s.library = library.release();
    s.create = create;
    return QString();
}

} // namespace

QString engineStartProblem()
{
#ifdef Q_OS_UNIX
    // The check applies only on Unix, only when the effective user is root, and only until a
    // player has been made.
    if (state().engineStarted || ::geteuid() != 0)
        return QString();
    // The switches the engine itself reads: the variable, its flags variable, or "--no-sandbox"
    // after "--webEngineArgs" on the command line.
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")
        && qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") != QLatin1String("0"))
        return QString();
    // The flags variable is split on spaces, and the switch must appear as a whole word.
    if (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox")))
        return QString();
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    const qsizetype engineArgs = arguments.indexOf(QStringLiteral("--webEngineArgs"));
    // The search starts at "--webEngineArgs", so "--no-sandbox" counts only when it comes after
    // it.
    if (engineArgs >= 0 && arguments.indexOf(QStringLiteral("--no-sandbox"), engineArgs) > engineArgs)
        return QString();
    return QStringLiteral("The web view cannot start: the program runs as the administrator (root) without "
                          "the web view's sandbox switch (QTWEBENGINE_DISABLE_SANDBOX=1).");
#else
    return QString();
#endif
}

QStringList searchPaths()
{
    const State &s = state();
    // Folders that have been set replace the default list entirely.
    if (!s.folders.isEmpty())
        return s.folders;
    QStringList folders;
    // The program's folder is available only when an application object exists; the build folder
    // is always last.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(TAVLION_BUILD_DIR);
    return folders;
}

void setSearchPaths(const QStringList &folders)
{
    state().folders = folders;
}

bool isOpen()
{
    return state().create != nullptr;
}

Created create(const WebPlayerRequest &request, QWidget *parent)
{
    Created created;
    created.error = engineStartProblem();
    if (!created.error.isEmpty()) {
        qCWarning(lcTavlion).noquote() << created.error;
        return created;
    }
    created.error = open();
    if (!created.error.isEmpty()) {
        qCWarning(lcTavlion).noquote() << created.error;
        return created;
    }
    created.player = state().create(request, parent);
    // Once any player has been made this stays true; a null result leaves it as it was.
    state().engineStarted = state().engineStarted || created.player;
    if (!created.player)
        created.error = QStringLiteral("The web player could not be opened.");
    return created;
}

} // namespace WebPlayerModule
