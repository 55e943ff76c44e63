#include "screens/live_tv/new_live_tv_dashboard.h"

NewLiveTvDashboard::NewLiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Live TV"), isFromHome, parent)
    , m_isFromHome(isFromHome)
{
    setObjectName(QStringLiteral("NewLiveTvDashboard"));
}
