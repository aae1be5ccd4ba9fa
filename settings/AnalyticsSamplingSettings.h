#pragma once
// Settings group "analyticsSampling": per-provider event filters and the backend provider's
// mandatory events.

#include <memory>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct AnalyticsSamplingSettings : TNServer::ServerObjectBase {
    /// One filter: its events become the white or black list of each provider it names.
    struct List : TNServer::ServerObjectBase {
        bool isWhiteList = false;
        TNServer::Array<TNServer::Text> providers;  // "Pelto", "Tenjin", "GA", "Facebook", "Debug"
        TNServer::Array<TNServer::Text> events;

        void AddMappings() override {
            AddMapping("isWhiteList", &List::isWhiteList);
            AddMapping("providers", &List::providers);
            AddMapping("events", &List::events);
        }
    };

    TNServer::Array<TNServer::Text> peltoMandatoryEvents;
    TNServer::Array<std::shared_ptr<List>> samplingLists;

    void AddMappings() override {
        AddMapping("peltoMandatoryEvents", &AnalyticsSamplingSettings::peltoMandatoryEvents);
        AddMapping("samplingLists", &AnalyticsSamplingSettings::samplingLists);
    }
};

}  // namespace TNGameSettings
