#pragma once
// The social network SDK's desktop stand-in. Init completes in the next frame (as the real SDK
// completes asynchronously) and then calls its callback; app events logged before that are
// dropped, as the real SDK drops them. Every accepted call becomes one line of the SDK call log.

#include <memory>

#include "platform/ISocialSdk.h"
#include "platform/SdkCallLog.h"

namespace Platform {

class DesktopSocialSdk : public ISocialSdk {
public:
    static constexpr const char* SDK_NAME = "social";

    explicit DesktopSocialSdk(std::shared_ptr<SdkCallLog> log);

    /// Completes in the next frame of the current World (at once when no World runs).
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::optional<SdkParameters>& parameters) override;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace Platform
