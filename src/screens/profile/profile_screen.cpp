#include "screens/profile/profile_screen.h"

ProfileScreen::ProfileScreen(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Profile"), true, parent)
{
    setObjectName(QStringLiteral("ProfileScreen"));
}
