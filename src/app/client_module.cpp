#include "app/client_module.h"

#include "app/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QObject>

namespace ClientModule {

QString path()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("tavlion_client.dll");
#else
    const QString name = QStringLiteral("libtavlion_client.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QObject *start(ClientStart &start, QString *error)
{
    const QString file = path();
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("%1 is missing beside the program.").arg(QFileInfo(file).fileName());
        return nullptr;
    }
    // Leaked on purpose: the module stays open for the life of the process. Its symbols are
    // global, because the web player module takes what it uses of the client from them.
    auto *library = new QLibrary(file);
    library->setLoadHints(QLibrary::ExportExternalSymbolsHint);
    if (!library->load()) {
        *error = library->errorString();
        delete library;
        return nullptr;
    }
    const auto version = reinterpret_cast<VersionFunction>(library->resolve(kVersionSymbol));
    const auto run = reinterpret_cast<StartFunction>(library->resolve(kStartSymbol));
    if (!version || !run || version() != kInterfaceVersion) {
        // Not ours, or built for another version of the program: calling it could crash.
        *error = QStringLiteral("%1 belongs to another version of the program.").arg(QFileInfo(file).fileName());
        library->unload();
        delete library;
        return nullptr;
    }
    return run(start);
}

} // namespace ClientModule
