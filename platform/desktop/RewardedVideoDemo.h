#pragma once
// A rewarded video from a button, for the UI demo: a button's call "ShowRewardedVideo" (its text
// argument the placement) on an object with a Text asks the installed ad-mediation SDK for a
// video and writes the outcome into that Text: "Finished: ..." with the reward, "Skipped: no
// reward", "Failed (code): ..." or "FailedNoInternet (520): ...".
//
//   "m_onClickCalls": [{"target": {"ref": 202}, "function": "ShowRewardedVideo", "string":
//   "UIDemo"}]
//
// It talks to the SDK directly, as the only ad user of its scene: it becomes the SDK's event
// receiver and initialises the rewarded-video unit on first use, then waits (up to
// LOAD_WAIT_SECONDS) for a video to load before showing it. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "platform/IAdMediation.h"

namespace Platform {

class RewardedVideoDemo final : public Engine::Behaviour {
public:
    static constexpr const char* CALL_NAME = "ShowRewardedVideo";
    /// The demo's application key (the desktop SDK accepts any lower-case key).
    static constexpr const char* APP_KEY = "0de30c1a";
    static constexpr float LOAD_WAIT_SECONDS = 3.f;

    /// Shows a rewarded video at `placement` unless one is already on its way.
    void Show(const std::string& placement);
    void Update() override;
    void OnDestroy() override;

private:
    void Connect();
    void Disconnect();
    void SetResult(const std::string& text);
    void OnRewarded(const AdPlacementInfo& placement);
    void OnClosed();
    void OnShowFailed(const AdError& error);

    std::shared_ptr<IAdMediation> m_ads;
    std::optional<std::string> m_pending;  // placement waiting for a video to load
    float m_waited = 0.f;
    bool m_showing = false;
    std::optional<AdPlacementInfo> m_reward;
};

}  // namespace Platform
