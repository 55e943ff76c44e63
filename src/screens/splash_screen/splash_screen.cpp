#include "screens/splash_screen/splash_screen.h"

SplashScreen::SplashScreen(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Tavlion TV"), true, parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
}
