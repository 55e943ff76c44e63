#include "screens/profile/profile_screen.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

ProfileScreen::ProfileScreen(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Profile"), true, parent)
{
    setObjectName(QStringLiteral("ProfileScreen"));
    new ControlPageFocus(this, stores.get<AppProvider>(),
                         ControlPageFocus::Follows::FocusEnterAndFocus);
}
