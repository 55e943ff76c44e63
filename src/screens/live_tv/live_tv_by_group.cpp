#include "screens/live_tv/live_tv_by_group.h"

LiveTvByGroup::LiveTvByGroup(
    AppStores &stores, QString groupTitle, QString groupType, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Live TV"), true, parent)
    , m_groupTitle(std::move(groupTitle))
    , m_groupType(std::move(groupType))
{
    setObjectName(QStringLiteral("LiveTvByGroup"));
}
