#pragma once

// What the profile page's tests share: a window over the fake API serving the member's profile
// with adult mode granted, the page pushed on it, and the application's Select / Enter binding.

#include "profile_fixture.h"

#include "app/activation_keys.h"
#include "screens/profile/profile_screen.h"
#include "screens/setting/custom_switch.h"
#include "utils/widgets/remote_focus_container.h"

#include <QPointer>

namespace proftest {

class ProfilePageFixture
{
protected:
    paytest::ScreenFixture f;
    QPointer<ProfileScreen> m_page;
    // The application's Select / Enter binding, as the root installs it.
    ActivationKeyFilter m_activation;

    void openPage(bool waitForProfile = true)
    {
        m_page = f.push(new ProfileScreen(*f.stores));
        if (waitForProfile)
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.server.count("GET", kAdult) == 1 && f.settled(), 15000);
    }

    // For the whole run: the binding on the application, as in the client.
    void bindActivation() { qApp->installEventFilter(&m_activation); }
    void unbindActivation() { qApp->removeEventFilter(&m_activation); }

    // For each test: a fresh window over the member's profile, adult mode granted, the quick PIN.
    void openWindow()
    {
        f.server.clearLog();
        f.server.on("GET", kProfile, data(memberProfile()));
        f.server.on("GET", kAdult, adultStatus(1));
        useQuickPin();
        f.open();
    }
    void closeWindow() { f.close(); }
};

} // namespace proftest
