#include "screens/setting/setting_widget.h"

SettingWidget::SettingWidget(AppStores &stores, bool flag, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Setting"), true, parent)
    , m_flag(flag)
{
    setObjectName(QStringLiteral("SettingWidget"));
}
