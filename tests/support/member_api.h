#pragma once

#include "fake_api_server.h"
#include "test_keys.h"

#include "config/app_config.h"
#include "platform/data_protection.h"
#include "utils/share_preference_util.h"

#include <QTemporaryDir>

// A fake API for screen tests that are not about the network: it answers the member's profile
// and adult-mode right (the profile and settings pages ask for them and report a failure with a
// dialog that would take the focus) and refuses everything else, like a server that has nothing
// for this member. The preferences live in a temporary folder holding the server key.
struct MemberApi
{
    FakeApiServer server;
    QTemporaryDir prefsDir;

    AppConfig config()
    {
        server.listen();
        server.on("GET", QStringLiteral("/api/profile"),
                  ScriptedAnswer::json(R"({"data":{"id":1000,"name":"Tavlion Member","is_vip":0}})"));
        server.on("GET", QStringLiteral("/api/adult-mode-status"),
                  ScriptedAnswer::json(R"({"data":{"adult_mode_status":0}})"));
        auto &prefs = SharedPreferencesUtil::instance();
        prefs.init(prefsDir.filePath(QStringLiteral("prefs.json")), DataProtection::createDefault(prefsDir.path()));
        prefs.setValue(QStringLiteral("tlLoginCred"), TestKeys::encryptedServerKey("member-api-server-key"));
        return TestKeys::configFor(server);
    }
};
