#pragma once
// Settings group "controlPerformanceMemoryThreshold": graphics memory (MB) at or below which a
// device counts as low-end.

#include <cstdint>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::ThresHold : TNServer::ServerObjectBase {
    std::int32_t ios = 0;  // other platforms
    std::int32_t android = 3700;

    void AddMappings() override {
        AddMapping("ios", &ThresHold::ios);
        AddMapping("android", &ThresHold::android);
    }
};

}  // namespace TNGameSettings
