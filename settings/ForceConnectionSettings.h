#pragma once
// Settings groups "forceConnectionSettings" and "forceConnectionSettingsAndroid": when the
// connection gate may demand a network connection.

#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct ForceConnectionSettings : TNServer::ServerObjectBase {
    std::int32_t showAfterXBoots = 0;
    std::int32_t showAfterXSessions = 0;
    std::int32_t showAfterXGames = 0;
    bool enabled = false;

    void AddMappings() override {
        AddMapping("showAfterXBoots", &ForceConnectionSettings::showAfterXBoots);
        AddMapping("showAfterXSessions", &ForceConnectionSettings::showAfterXSessions);
        AddMapping("showAfterXGames", &ForceConnectionSettings::showAfterXGames);
        AddMapping("enabled", &ForceConnectionSettings::enabled);
    }
};

}  // namespace TNGameSettings
