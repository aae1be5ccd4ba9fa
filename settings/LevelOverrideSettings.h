#pragma once
// Settings group "levelOverrideSettings": shot count and aim-line length for every level,
// replacing the level rows' own.

#include <cstdint>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::LevelOverrideSettings : TNServer::ServerObjectBase {
    bool useGlobalShotCount = false;
    std::int32_t globalShotCount = 0;
    bool useGlobalAimLineSize = false;
    std::int32_t globalAimLineSize = 0;

    void AddMappings() override {
        AddMapping("useGlobalShotCount", &LevelOverrideSettings::useGlobalShotCount);
        AddMapping("globalShotCount", &LevelOverrideSettings::globalShotCount);
        AddMapping("useGlobalAimLineSize", &LevelOverrideSettings::useGlobalAimLineSize);
        AddMapping("globalAimLineSize", &LevelOverrideSettings::globalAimLineSize);
    }
};

}  // namespace TNGameSettings
