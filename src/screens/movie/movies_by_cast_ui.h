#pragma once

#include "screens/argument_map.h"
#include "screens/placeholder_page.h"

class MoviesByCastUI : public PlaceholderPage
{
    Q_OBJECT
public:
    MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }

private:
    ArgumentMap m_argumentMap;
};
