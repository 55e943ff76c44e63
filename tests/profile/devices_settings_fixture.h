#pragma once

// What the settings and devices pages' tests share: a window over the fake API serving the
// member's profile, whose DELETE of a device drops it from the profile (or is refused), and the
// two pages opened on it.

#include "profile_fixture.h"

#include "screens/setting/custom_switch.h"
#include "screens/setting/devices_list.h"
#include "screens/setting/setting_widget.h"
#include "utils/widgets/remote_focus_container.h"

namespace proftest {

class DevicesSettingsFixture
{
protected:
    paytest::ScreenFixture f;
    QJsonObject m_profile;
    bool m_refuseDelete = false;

    // The profile as the fake API holds it; a DELETE of a device drops it from there.
    void serveProfile(const QJsonObject &profile)
    {
        m_profile = profile;
        f.server.on("GET", kProfile, [this](const RecordedRequest &) { return data(m_profile); });
        m_refuseDelete = false;
        f.server.onPrefix("DELETE", QStringLiteral("/api/device-infos/"), [this](const RecordedRequest &r) {
            if (m_refuseDelete)
                return json({{"message", "no"}}, 500);
            const QString id = r.path.section(QLatin1Char('/'), -1);
            QJsonArray kept;
            for (const QJsonValue &d : m_profile.value("devicesList").toArray()) {
                if (QString::number(d.toObject().value("id").toInt()) != id)
                    kept.append(d);
            }
            m_profile.insert("devicesList", kept);
            return json({{"message", "The device has been logged out."}});
        });
    }

    SettingWidget *openSettings()
    {
        auto *page = f.push(new SettingWidget(*f.stores, false));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.settled() && f.server.count("GET", kProfile) >= 1, 15000); }();
        return page;
    }

    DevicesList *openDevices()
    {
        f.app().getProfile(f.navigator);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000); }();
        return f.push(new DevicesList(*f.stores));
    }

    // For each test: a fresh window over the member's profile, logging out answered.
    void openWindow()
    {
        f.server.clearLog();
        serveProfile(memberProfile());
        f.server.on("POST", kLogout, json({{"message", "Logged out"}}));
        f.open();
    }
    void closeWindow() { f.close(); }
};

} // namespace proftest
