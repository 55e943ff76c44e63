#include "screens/app_maintainence/app_maintainence.h"

#include "provider/app_stores.h"

namespace {
NoticePage::Content maintenanceContent(const AppStores &stores)
{
    const QString host = stores.config().webSiteHost;
    NoticePage::Content c;
    c.appBarTitle = QStringLiteral("App Maintenance");
    c.picture = QStringLiteral("icon/app_fixing.png");
    c.pictureSize = 120;
    c.heading = QStringLiteral("App Under Maintenance");
    // "For details, read at <host>" in Burmese: the host sits between the two runs.
    c.notice = QStringLiteral("အသေးစိတ်သိရှိနိုင်ရန် ") + host + QStringLiteral(" ")
        + QStringLiteral("မှာဖတ်ရှုနိုင်ပါသည်");
    // The label names the web site, the button opens the downloads page.
    c.buttonLabel = host;
    return c;
}
} // namespace

AppMaintainence::AppMaintainence(AppStores &stores, QWidget *parent)
    : NoticePage(stores, maintenanceContent(stores), parent)
{
    setObjectName(QStringLiteral("AppMaintainence"));
}
