#pragma once
// Configuration of the collect, double and triple reward buttons of the offline-earnings pop-up.
// Not part of the document: the component that registers offline earnings holds it.

#include <cstdint>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::VideoRewardButtonSettings : TNServer::ServerObjectBase {
    TNServer::Text adLocationDouble;
    TNServer::Text adLocationTriple;
    /// Sub-key under which the ignored-double counter is saved.
    TNServer::Text earningsType;
    std::int32_t ignoreDoubleTargetShowTriple = 0;
    /// Delay of the collect button, in seconds (not milliseconds).
    std::int64_t collectButtonDelayTime = 0;
    /// Delay of the double or triple button, milliseconds (taken as whole seconds).
    std::int64_t doubleTripleButtonDelayTime = 0;
    bool resetDoubleIgnoreCount = false;

    void AddMappings() override {
        AddMapping("adLocationDouble", &VideoRewardButtonSettings::adLocationDouble);
        AddMapping("adLocationTriple", &VideoRewardButtonSettings::adLocationTriple);
        AddMapping("earningsType", &VideoRewardButtonSettings::earningsType);
        AddMapping("ignoreDoubleTargetShowTriple",
                   &VideoRewardButtonSettings::ignoreDoubleTargetShowTriple);
        AddMapping("collectButtonDelayTime", &VideoRewardButtonSettings::collectButtonDelayTime);
        AddMapping("doubleTripleButtonDelayTime",
                   &VideoRewardButtonSettings::doubleTripleButtonDelayTime);
        AddMapping("resetDoubleIgnoreCount", &VideoRewardButtonSettings::resetDoubleIgnoreCount);
    }
};

}  // namespace TNGameSettings
