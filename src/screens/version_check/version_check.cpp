#include "screens/version_check/version_check.h"

VersionCheck::VersionCheck(AppStores &stores, std::optional<QString> message, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("App Version"), true, parent)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("VersionCheck"));
}
