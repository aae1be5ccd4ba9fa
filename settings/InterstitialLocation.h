#pragma once
// The interstitial rule of one ad location (items of "interstitialLocationSettings").

#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct InterstitialLocation : TNServer::ServerObjectBase {
    TNServer::Text location;
    bool canShow = false;
    /// Time since the last interstitial at this location must exceed it, milliseconds.
    std::int64_t cooldown = 0;

    void AddMappings() override {
        AddMapping("location", &InterstitialLocation::location);
        AddMapping("canShow", &InterstitialLocation::canShow);
        AddMapping("cooldown", &InterstitialLocation::cooldown);
    }
};

}  // namespace TNGameSettings
