/*
 * Turns a link's encrypted url into an address the player may open, then opens it. playableAddress
 * decrypts with the app config and accepts only absolute http or https URLs with a host. play
 * builds a PlayerScreen on that address, pushes it onto the navigator of the context's page and
 * slides it in. Failures are logged, and reported when a crash reporter exists, with the reason
 * only.
 */
#include "screens/title/stream_links.h"

#include "provider/app_stores.h"
#include "platform/crash_reporter.h"
#include "player/player_screen.h"
#include "routes/navigator.h"
#include "utils/encrypt_helper.h"
#include "utils/log.h"
#include "utils/widgets/entrance_animation.h"

#include <QUrl>

namespace StreamLinks {

namespace {

void report(const char *why)
{
    // Says what went wrong, never with what: the link and its address stay out of every report.
    const QString message = QStringLiteral("A stream link cannot be played: ") + QLatin1String(why);
    qCWarning(lcTavlion).noquote() << message;
    // Without a reporter instance, the warning log is the only record.
    if (CrashReporter *reporter = CrashReporter::instance())
        reporter->captureMessage(message);
}

} // namespace

QString label(const MovieStreamingLinks &link)
{
    // Example: server "S1", no resolution and quality "HD" give "S1 : , HD".
    return link.serverName.value_or(QString()) + QStringLiteral(" : ") + link.resolution.value_or(QString())
           + QStringLiteral(", ") + link.quality.value_or(QString());
}

QString cannotPlayText()
{
    return QStringLiteral("This link cannot be played.");
}

std::optional<QString> playableAddress(const AppConfig &config, const std::optional<QString> &cipher)
{
    QString address;
    try {
        // A missing url is passed on as empty text rather than rejected early. A CryptoError from
        // decryption becomes no address, after a report.
        address = CryptoHelper(config).decryptAES(cipher.value_or(QString()));
    } catch (const CryptoError &) {
        report("it does not decrypt");
        return std::nullopt;
    }
    // Strict parsing marks a malformed address invalid instead of tolerantly repairing it, so the
    // isValid check below catches it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative path, an address without a host or any scheme other than http or https ends here
    // with no address.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        report("it is not an http or https address");
        return std::nullopt;
    }
    return address;
}

bool play(AppStores &stores, QWidget *context, const MovieStreamingLinks &link, const QString &contentKind)
{
    const std::optional<QString> address = playableAddress(stores.config(), link.url);
    Navigator *navigator = Navigator::of(context);
    // The navigator is checked after decrypting, so an unplayable link is reported even when no
    // navigator is found.
    if (!address || !navigator)
        return false;
    // A link without an id gives the player an empty stream id.
    const QString streamId = link.id ? QString::number(*link.id) : QString();
    auto *player = new PlayerScreen(stores, *address, streamId, false, std::nullopt, std::nullopt, false, contentKind);
    navigator->push(player);
    slideInFromLeft(player, 800, 100);
    return true;
}

} // namespace StreamLinks
