#pragma once
// Settings groups "adPlacementProviderWaterfall" and its Android twin: advert provider names per
// ad kind, in order of preference.

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct AdPlacementProviderWaterfall : TNServer::ServerObjectBase {
    TNServer::Array<TNServer::Text> interstitial;
    TNServer::Array<TNServer::Text> playable;
    TNServer::Array<TNServer::Text> reward;
    TNServer::Array<TNServer::Text> banner;

    void AddMappings() override {
        AddMapping("interstitial", &AdPlacementProviderWaterfall::interstitial);
        AddMapping("playable", &AdPlacementProviderWaterfall::playable);
        AddMapping("reward", &AdPlacementProviderWaterfall::reward);
        AddMapping("banner", &AdPlacementProviderWaterfall::banner);
    }
};

}  // namespace TNGameSettings
