#pragma once

#include "screens/placeholder_page.h"

class NewLiveTvDashboard : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit NewLiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent = nullptr);

    // Opened from the home page (own header) rather than shown inside the dashboard.
    bool isFromHome() const { return m_isFromHome; }

private:
    bool m_isFromHome;
};
