#include "screens/live_tv/new_live_tv_dashboard.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewLiveTvDashboard::NewLiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Live TV"), isFromHome, parent)
    , m_isFromHome(isFromHome)
{
    setObjectName(QStringLiteral("NewLiveTvDashboard"));
    // No rows yet: the page still takes part in the focus hand-over.
    RowPageFocus::Options focus;
    focus.clearOnSlider = true;
    new RowPageFocus(this, stores.get<AppProvider>(), {}, focus);
}
