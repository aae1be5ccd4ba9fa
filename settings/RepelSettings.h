#pragma once
// Settings group "repelSettings": the push given to the two halves of a cut object, one frame
// after the cut.

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::RepelSettings : TNServer::ServerObjectBase {
    /// Spin impulse about the depth axis, opposite for the two halves.
    float repelAngularSpeed = 0.f;
    /// Velocity change along the cut plane's normal: positive moves the halves together.
    float repelSpeed = 0.f;
    /// Upward velocity change.
    float upSpeed = 0.f;

    void AddMappings() override {
        AddMapping("repelAngularSpeed", &RepelSettings::repelAngularSpeed);
        AddMapping("repelSpeed", &RepelSettings::repelSpeed);
        AddMapping("upSpeed", &RepelSettings::upSpeed);
    }
};

}  // namespace TNGameSettings
