#include "platform/browser.h"

#include "utils/log.h"

#include <QDesktopServices>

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
} // namespace

bool isOpenable(const QString &address)
{
    const QUrl url = parse(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool open(const QString &address)
{
    if (!isOpenable(address)) {
        qCWarning(lcTavlion) << "Not opening an address that is not http or https";
        return false;
    }
    const QUrl url = parse(address);
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        // The query and credentials stay out of the log: landing addresses can carry the member's data.
        qCWarning(lcTavlion).noquote()
            << "The browser did not open"
            << url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toDisplayString();
    return opened;
}

bool openAppLink(const QString &address)
{
    const QUrl url = parse(address);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("viber")) {
        qCWarning(lcTavlion) << "Not opening a link of a program the client does not know";
        return false;
    }
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        qCWarning(lcTavlion) << "No program opened the link";
    return opened;
}

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace Browser
