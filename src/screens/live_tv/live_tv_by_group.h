#pragma once

#include "screens/placeholder_page.h"

class LiveTvByGroup : public PlaceholderPage
{
    Q_OBJECT
public:
    LiveTvByGroup(
        AppStores &stores, QString groupTitle, QString groupType, QWidget *parent = nullptr);

    const QString &groupTitle() const { return m_groupTitle; }
    const QString &groupType() const { return m_groupType; }

private:
    QString m_groupTitle;
    QString m_groupType;
};
