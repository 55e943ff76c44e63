#pragma once

#include "screens/placeholder_page.h"

class SelectPackage : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit SelectPackage(AppStores &stores, bool showHeader, QWidget *parent = nullptr);

    // With a header and back control when pushed; without inside the dashboard.
    bool showHeader() const { return m_showHeader; }

private:
    bool m_showHeader;
};
