/*
 * Takes a button press through one rewarded video and shows each stage in the object's Text. Show
 * records the placement, Update waits for a loaded video and starts it, and the SDK's callbacks
 * end the run. `m_pending` marks the wait and `m_showing` the video; with either set, a new press
 * is ignored.
 */
#include "platform/desktop/RewardedVideoDemo.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"

namespace Platform {

namespace {

// Buttons name the call on the object whose Text shows the result.
const bool s_registered = [] {
    // Runs during static initialisation. The component is added on the first press and found again
    // later, which lets its state refuse a second press.
    Engine::AnimationEvents::Register<Engine::Text>(
        RewardedVideoDemo::CALL_NAME, [](Engine::Text& text, const Engine::AnimationEvent& e) {
            auto* demo = text.gameObject()->GetComponent<RewardedVideoDemo>();
            if (!demo) demo = text.gameObject()->AddComponent<RewardedVideoDemo>();
            demo->Show(e.stringParameter);
        });
    return true;
}();

}  // namespace

void RewardedVideoDemo::Show(const std::string& placement) {
    if (m_pending || m_showing) return;
    auto ads = Services::Get<IAdMediation>();
    if (!ads) {
        SetResult("Failed: no ad-mediation service is installed");
        return;
    }
    // After a change of the installed service the handlers must leave the old SDK while `m_ads`
    // still points to it; the new one is then connected once and kept for later presses.
    if (ads != m_ads) {
        Disconnect();
        m_ads = std::move(ads);
        Connect();
    }
    // A reward left from a video that then failed to show must not count for this one.
    m_reward.reset();
    m_pending = placement;
    m_waited = 0.f;
    SetResult("Loading a video...");
}

void RewardedVideoDemo::Update() {
    if (!m_pending || !m_ads) return;
    // Unscaled time, so the wait also runs out while the game's time scale is zero.
    m_waited += Engine::Time::UnscaledDeltaTime();
    // Shown also when none loaded in time: the SDK then reports why.
    if (!m_ads->IsRewardedVideoAvailable() && m_waited < LOAD_WAIT_SECONDS) return;
    const std::string placement = *m_pending;
    m_pending.reset();
    // Set before the call: the handlers ignore events while it is false, so an outcome reported
    // from inside ShowRewardedVideo would be lost.
    m_showing = true;
    m_ads->ShowRewardedVideo(placement);
}

void RewardedVideoDemo::OnDestroy() {
    Disconnect();
}

void RewardedVideoDemo::Connect() {
    auto& c = m_ads->Callbacks();
    c.RewardedVideoAdRewarded.Add(this, &RewardedVideoDemo::OnRewarded);
    c.RewardedVideoAdClosed.Add(this, &RewardedVideoDemo::OnClosed);
    c.RewardedVideoAdShowFailed.Add(this, &RewardedVideoDemo::OnShowFailed);
    m_ads->AttachEventReceiver(gameObject());
    // Last, so the handlers are in place for whatever initialising reports.
    m_ads->Init(APP_KEY, {AdUnit::RewardedVideo});
}

void RewardedVideoDemo::Disconnect() {
    // Does nothing when no video was ever asked for, or after an earlier disconnect.
    if (!m_ads) return;
    auto& c = m_ads->Callbacks();
    c.RewardedVideoAdRewarded.Remove(this, &RewardedVideoDemo::OnRewarded);
    c.RewardedVideoAdClosed.Remove(this, &RewardedVideoDemo::OnClosed);
    c.RewardedVideoAdShowFailed.Remove(this, &RewardedVideoDemo::OnShowFailed);
    m_ads.reset();
    m_pending.reset();
    m_showing = false;
}

void RewardedVideoDemo::SetResult(const std::string& text) {
    if (auto* label = gameObject()->GetComponent<Engine::Text>()) label->SetText(text);
}

void RewardedVideoDemo::OnRewarded(const AdPlacementInfo& placement) {
    // Only kept here; the text is written on closing, so the reward has to arrive before the
    // closed event.
    if (m_showing) m_reward = placement;
}

void RewardedVideoDemo::OnClosed() {
    if (!m_showing) return;
    m_showing = false;
    if (m_reward) {
        SetResult("Finished: earned " + std::to_string(m_reward->rewardAmount) + " " +
                  m_reward->rewardName);
    } else {
        SetResult("Skipped: no reward");
    }
    m_reward.reset();
}

void RewardedVideoDemo::OnShowFailed(const AdError& error) {
    if (!m_showing) return;
    m_showing = false;
    const bool offline = error.code == AdErrorCode::NO_INTERNET;
    SetResult(std::string(offline ? "FailedNoInternet" : "Failed") + " (" +
              std::to_string(error.code) + "): " + error.description);
}

}  // namespace Platform
