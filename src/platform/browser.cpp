#include "platform/browser.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace Browser {

namespace {
Opener &opener()
{
    static Opener current;
    return current;
}

QUrl parse(const QString &address)
{
    return QUrl(address.trimmed(), QUrl::StrictMode);
}

// The system's handler for `url`. On Linux Qt only starts xdg-open and answers true whether or
// not anything opens the address (with no browser installed xdg-open exits 3 a moment later), so
// xdg-open runs here and its exit is read.
bool systemOpen(const QUrl &url, Failed failed)
{
#if defined(Q_OS_LINUX)
    // Owned by the application, so a handler still running (xdg-open waits for some browsers)
    // goes with it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setObjectName(QStringLiteral("systemLinkHandler"));
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto report = [process, failed](const char *why) {
        qCWarning(lcTavlion) << "The system did not open the link:" << why;
        if (failed)
            failed();
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report("xdg-open did not start");
    });
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            report("xdg-open failed");
        else
            process->deleteLater();
    });
    process->start();
    return true;
#else
    Q_UNUSED(failed);
    return QDesktopServices::openUrl(url);
#endif
}
} // namespace

bool isOpenable(const QString &address)
{
    const QUrl url = parse(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool open(const QString &address, Failed failed)
{
    if (!isOpenable(address)) {
        qCWarning(lcTavlion) << "Not opening an address that is not http or https";
        return false;
    }
    const QUrl url = parse(address);
    const bool opened = opener() ? opener()(url) : systemOpen(url, std::move(failed));
    if (!opened)
        // The query and credentials stay out of the log: landing addresses can carry the member's data.
        qCWarning(lcTavlion).noquote()
            << "The browser did not open"
            << url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toDisplayString();
    return opened;
}

bool openAppLink(const QString &address, Failed failed)
{
    const QUrl url = parse(address);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("viber")) {
        qCWarning(lcTavlion) << "Not opening a link of a program the client does not know";
        return false;
    }
    const bool opened = opener() ? opener()(url) : systemOpen(url, std::move(failed));
    if (!opened)
        qCWarning(lcTavlion) << "No program opened the link";
    return opened;
}

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace Browser
