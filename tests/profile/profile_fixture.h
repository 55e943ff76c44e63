#pragma once

// What the profile, PIN, devices and settings tests share on top of the screen fixture: the
// account routes of the fake API, a member profile with devices, and a stand-in side menu beside
// a page (the menu hands the focus over through AppProvider, as the dashboard's does).

#include "../payment/payment_screen_fixture.h"

#include "config/build_settings.h"
#include "provider/app_provider.h"
#include "utils/adult_pin.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>

namespace proftest {

using paytest::data;
using paytest::json;

inline const QString kProfile = QStringLiteral("/api/profile");
inline const QString kAdult = QStringLiteral("/api/adult-mode-status");
inline const QString kLogout = QStringLiteral("/api/logout");

inline QJsonObject device(int id, const QString &os, const QString &deviceId, const QString &name,
                          const QString &lastLogin)
{
    return {{"id", id}, {"device_os", os}, {"device_id", deviceId}, {"device_name", name}, {"last_login", lastLogin}};
}

inline QJsonObject memberProfile()
{
    return {{"id", 1000},
            {"name", "Tavlion Member"},
            {"email", "member@tavlion.example"},
            {"is_vip", 1},
            {"premium_expired_at", "2027-06-30 23:59:59"},
            {"isShowDevicesList", 1},
            {"premium_life", 30},
            {"devicesList", QJsonArray{device(501, "android_tv", "tv-1", "Living room TV", "2026-05-02 20:14:05"),
                                       device(502, "ios", "phone-1", "Phone", "2026-05-03T08:41:37Z"),
                                       device(503, "window", "pc-1", "Study PC", "last tuesday")}}};
}

inline ScriptedAnswer adultStatus(const QJsonValue &status)
{
    QJsonObject d;
    if (!status.isUndefined())
        d.insert("adult_mode_status", status);
    return data(d);
}

// The development PIN "1234" hashed with few rounds, so the tests do not wait on the derivation.
inline void useQuickPin()
{
    BuildSettings settings = BuildSettings::defaults();
    settings.adultPinSalt = QByteArrayLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    settings.adultPinIterations = 1000;
    settings.adultPinHash = AdultPin::derive(QStringLiteral("1234"), settings.adultPinSalt, settings.adultPinIterations);
    BuildSettings::setCurrent(settings);
}

// A page with a button standing for the side menu at its left, pushed as one entry.
struct MenuAndPage
{
    QWidget *entry = nullptr;
    QPushButton *menu = nullptr;
};

inline MenuAndPage besideMenu(QWidget *page)
{
    MenuAndPage m;
    m.entry = new QWidget;
    m.entry->setObjectName(QStringLiteral("MenuAndPage"));
    auto *layout = new QHBoxLayout(m.entry);
    layout->setContentsMargins(0, 0, 0, 0);
    m.menu = new QPushButton(QStringLiteral("Menu"));
    m.menu->setObjectName(QStringLiteral("sideMenu"));
    m.menu->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m.menu);
    layout->addWidget(page, 1);
    Navigator::setDefaultFocus(m.entry, m.menu);
    return m;
}

inline QString topPageName(const paytest::ScreenFixture &f)
{
    QWidget *page = f.navigator ? f.navigator->topPage() : nullptr;
    return page ? page->objectName() : QString();
}

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

inline QString focusName()
{
    return paytest::ScreenFixture::focusName();
}

// The open on-screen keyboard sheet's key `name` ("1", "return", "backspace").
inline QWidget *sheetKey(KeyboardSheet *sheet, const QString &name)
{
    return sheet ? sheet->keyboard()->findChild<QWidget *>(QStringLiteral("key_") + name) : nullptr;
}

} // namespace proftest
