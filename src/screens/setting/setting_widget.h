#pragma once

#include "screens/placeholder_page.h"

class SettingWidget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit SettingWidget(AppStores &stores, bool flag, QWidget *parent = nullptr);

    // Passed by every opener (always false); the page does not read it.
    bool flag() const { return m_flag; }

private:
    bool m_flag;
};
