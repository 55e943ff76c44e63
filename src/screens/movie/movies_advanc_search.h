#pragma once

#include "screens/argument_map.h"
#include "screens/catalogue/poster_row_browser.h"

// Every movie as a page pushed above the dashboard (a home row's See More), under "Movies".
class MoviesAdvanceSearch : public PosterRowBrowser
{
    Q_OBJECT
public:
    MoviesAdvanceSearch(AppStores &stores, ArgumentMap argumentMap, QWidget *parent = nullptr);

    const ArgumentMap &argumentMap() const { return m_argumentMap; }
    QString keyword() const { return m_argumentMap.value(QStringLiteral("keyword")).value_or(QString()); }

private:
    ArgumentMap m_argumentMap;
};
