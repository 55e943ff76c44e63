/*
 * Fills the shared NoticePage layout with the version-update notice: versionContent supplies the
 * logo, heading and server message, and the constructor also keeps the message so that message()
 * can return it later.
 */
#include "screens/version_check/version_check.h"

#include "provider/app_stores.h"

namespace {
NoticePage::Content versionContent(const AppStores &stores, const std::optional<QString> &message)
{
    NoticePage::Content c;
    c.appBarTitle = QStringLiteral("App Version");
    c.picture = QStringLiteral("images/tl_logo.png");
    c.pictureSize = 70;
    c.heading = QStringLiteral("Version Update Notice!");
    // With no message from the server, the message text is an empty string.
    c.message = message.value_or(QString());
    // The button's label is the configured downloads page value itself.
    c.buttonLabel = stores.config().downloadsPage;
    return c;
}
} // namespace

VersionCheck::VersionCheck(AppStores &stores, std::optional<QString> message, QWidget *parent)
    : NoticePage(stores, versionContent(stores, message), parent)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("VersionCheck"));
}
