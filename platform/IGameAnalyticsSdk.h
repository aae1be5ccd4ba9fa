#pragma once
// The game-analytics SDK: level progression and design events.

#include <string>

namespace Platform {

enum class ProgressionStatus { Start, Complete, Fail };

class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    /// Starts the SDK; a second call is tolerated.
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2,
                                     const std::string& progression3) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2,
                                     const std::string& progression3, int score) = 0;
    virtual void AddDesignEvent(const std::string& eventName) = 0;
};

const char* ToString(ProgressionStatus status);

}  // namespace Platform
