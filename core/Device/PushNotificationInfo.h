#pragma once
// One entry of the settings document's "pushNotificationInfos": a local notification scheduled
// when the application goes to the background.

#include <cstdint>
#include <string>

namespace TNCore::Utils {

struct PushNotificationInfo {
    /// Delay after the pause, milliseconds; whole seconds are used.
    std::int64_t timeInMilliSeconds = 0;
    /// Localisation keys of the title and the body.
    std::string title;
    std::string message;
};

}  // namespace TNCore::Utils
