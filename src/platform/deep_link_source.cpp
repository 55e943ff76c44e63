/*
 * Keeps the process-wide source behind a guarded pointer, reads the start link from the command
 * line, hands that link out once on a later event, and turns handed-over links and errors into
 * signals.
 */
#include "platform/deep_link_source.h"

#include "platform/url_scheme.h"
#include "utils/crash_guard.h"

#include <QTimer>

namespace {
QPointer<DeepLinkSource> g_source;
}

DeepLinkSource::DeepLinkSource(QObject *parent)
    : QObject(parent)
{
}

DeepLinkSource::~DeepLinkSource()
{
    if (g_source == this)
        g_source = nullptr;
}

DeepLinkSource *DeepLinkSource::instance()
{
    return g_source.data();
}

void DeepLinkSource::setInstance(DeepLinkSource *source)
{
    g_source = source;
}

std::optional<QString> DeepLinkSource::linkFromArguments(const QStringList &arguments)
{
    // Index 0 is the program, so for {"app", "--", "tlapp:x"} the skip moves i to 2; only the
    // second or third argument is ever looked at.
    int i = 1;
    if (i < arguments.size() && arguments.at(i) == QLatin1String("--"))
        ++i;
    if (i >= arguments.size())
        return std::nullopt;
    const QString &candidate = arguments.at(i);
    const QString prefix = QLatin1String(UrlScheme::kScheme) + QLatin1Char(':');
    if (!candidate.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return candidate;
}

void DeepLinkSource::setInitialLink(std::optional<QString> link)
{
    m_initialLink = std::move(link);
}

void DeepLinkSource::getInitialLink(
    QObject *receiver, std::function<void(std::optional<QString>)> callback)
{
    QTimer::singleShot(0, receiver, [self = QPointer<DeepLinkSource>(this), callback] {
        std::optional<QString> link;
        // The swap empties m_initialLink, so a second request gets nothing, and a source destroyed
        // before the event also yields nothing.
        if (self)
            std::swap(link, self->m_initialLink);
        guarded("deep links: start link", [&] { callback(link); });
    });
}

void DeepLinkSource::deliver(const QString &link)
{
    if (!link.isEmpty())
        Q_EMIT linkReceived(link);
}

void DeepLinkSource::reportError(const QString &error)
{
    Q_EMIT errorOccurred(error);
}
