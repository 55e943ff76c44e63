#include "screens/setting/setting_widget.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

SettingWidget::SettingWidget(AppStores &stores, bool flag, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Setting"), true, parent)
    , m_flag(flag)
{
    setObjectName(QStringLiteral("SettingWidget"));
    new ControlPageFocus(this, stores.get<AppProvider>());
}
