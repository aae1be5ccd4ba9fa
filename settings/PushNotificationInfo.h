#pragma once
// One local notification scheduled when the application pauses ("pushNotificationInfos" items,
// and "offlineEarningsPushNotification").

#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct PushNotificationInfo : TNServer::ServerObjectBase {
    /// Delay from the moment the application pauses, milliseconds.
    std::int64_t timeInMilliSeconds = 0;
    /// Localisation keys of the title and the body.
    TNServer::Text title;
    TNServer::Text message;

    void AddMappings() override {
        AddMapping("timeInMilliSeconds", &PushNotificationInfo::timeInMilliSeconds);
        AddMapping("title", &PushNotificationInfo::title);
        AddMapping("message", &PushNotificationInfo::message);
    }
};

}  // namespace TNGameSettings
