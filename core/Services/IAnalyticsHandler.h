#pragma once
// What the framework core relies on of the named-event analytics front end (built with the
// analytics issue). The concrete `AnalyticsHandler` derives from this, so
// `AnalyticsHandler::Param`, `ProgressPhase` and `ProgressState` are the names game code uses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"

namespace TNAnalytics {

class IAnalyticsHandler {
public:
    /// One named event parameter: text, bool, 32-bit or 64-bit integer.
    struct Param {
        std::string name;
        TNCore::Utils::JsonValue value;
    };
    enum class ProgressPhase { LEVEL_PROGRESS = 0, FIGHT_WITH_BOSS = 1 };
    enum class ProgressState { START = 0, COMPLETE = 1, FAIL = 2 };

    virtual ~IAnalyticsHandler() = default;
    /// Start-up: registers the providers; the user id is none on an install's first run.
    virtual void Initialize(const std::optional<std::string>& userId) = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const std::string& parameterName,
                           const TNCore::Utils::JsonValue& value) = 0;
    virtual void SendEvent(const std::string& eventName, const std::vector<Param>& parameters) = 0;
    virtual void SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                                      ProgressState state, std::int32_t score) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void DoOnApplicationPause(bool paused) = 0;
    virtual void DoOnApplicationQuit() = 0;
};

}  // namespace TNAnalytics
