#pragma once

#include <QString>

class AppStores;
class QWidget;

// The pages the home page opens that live in other parts of the client. Each returns a new page
// named after the screen (its objectName) carrying its arguments as properties, or null when
// there is nothing to open.
namespace HomeOpeners {

QWidget *serieSelection(AppStores &stores, const QString &seriesId);
QWidget *liveTvByGroup(AppStores &stores, const QString &groupTitle, const QString &groupType);
// The listing behind a home row's See More, by the row's type; null for an unknown type.
QWidget *seeMore(AppStores &stores, const QString &rowType, const QString &keyword,
                 const QString &title);

// The older live TV page; the older home page opens it with `isFromHome` true (its own header
// with a back control).
QWidget *liveTvDashboard(AppStores &stores, bool isFromHome);

} // namespace HomeOpeners
