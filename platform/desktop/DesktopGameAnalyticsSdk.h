/*
 * Declares an analytics implementation whose only state is a shared call log.
 */
#pragma once
// The game-analytics SDK's desktop stand-in: every call becomes one line of the SDK call log.

#include <memory>

#include "platform/IGameAnalyticsSdk.h"
#include "platform/SdkCallLog.h"

namespace Platform {

class DesktopGameAnalyticsSdk : public IGameAnalyticsSdk {
public:
    static constexpr const char* SDK_NAME = "gameAnalytics";

    // The log may be null; calls are then ignored.
    explicit DesktopGameAnalyticsSdk(std::shared_ptr<SdkCallLog> log);

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                             const std::string& progression2,
                             const std::string& progression3) override;
    // A separate overload rather than a default score, so "no score" and "score 0" stay different
    // in the log.
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                             const std::string& progression2, const std::string& progression3,
                             int score) override;
    void AddDesignEvent(const std::string& eventName) override;

private:
    // Shared ownership: the log lives at least as long as this object.
    std::shared_ptr<SdkCallLog> m_log;
};

}  // namespace Platform
