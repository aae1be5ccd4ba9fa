#pragma once
// The game's interstitial points: asks the ads service for an interstitial at a location and
// runs exactly one continuation afterwards, whatever the outcome (shown, not shown, failed, or
// the player closing the blocking overlay first). When the answer takes longer than
// AD_POP_UP_WAIT_TIME the blocking overlay covers the game until it comes.
//
// One request is pending at a time: a second request before the first is answered replaces the
// first continuation (only the second runs) and never opens a second overlay. Without an ads
// service there can be no answer, so the continuation runs at once. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "screens/Ads/PopupClearInterstitial.h"

class InterstitialManager : public TNCore::Utils::SceneSingleton<InterstitialManager> {
public:
    /// Scaled seconds an answer may take before the blocking overlay opens.
    static constexpr float AD_POP_UP_WAIT_TIME = 0.5f;

    /// Requests an interstitial at `location`; `callback` (may be empty) runs once afterwards.
    void TryShowAd(const std::string& location, std::function<void()> callback);
    /// Ends the pending request: stops the overlay timer, closes the overlay and runs the kept
    /// continuation. Later calls do nothing until the next request.
    void ShowInterstitialAdFinished();
    /// Starts the overlay timer alone (unless the overlay is already open).
    void OnInterstitialShown();

    /// The overlay this manager opened and has not closed, or none.
    PopupClearInterstitial* GetOverlay() const { return m_initPopup.Get(); }
    bool HasPendingRequest() const { return static_cast<bool>(m_closed); }

private:
    static Engine::Routine OverlayRoutine(InterstitialManager* self);
    void StartOverlayTimer();
    void StopOverlayTimer();
    void OpenOverlay();

    Engine::RoutineHandle m_overlayRoutine;
    std::function<void()> m_closed;
    Engine::Ref<PopupClearInterstitial> m_initPopup;
};
