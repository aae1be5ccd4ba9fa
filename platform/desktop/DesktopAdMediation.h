#pragma once
// The ad-mediation SDK's desktop stand-in: a state machine that loads, shows and closes ads and
// calls back in the order the real SDK does, from the frame loop (never inside a call), so the
// game's ad logic runs unchanged on a desktop.
//
//   interstitial: LoadInterstitial -> (next frame) InterstitialAdReady; ShowInterstitial ->
//     InterstitialAdOpened, InterstitialAdShowSucceeded; close -> InterstitialAdClosed.
//   rewarded: Init -> (next frame) RewardedVideoAvailabilityChanged(true); ShowRewardedVideo ->
//     AvailabilityChanged(false), Opened, Started; countdown over -> Ended, Rewarded; close ->
//     Closed, then a new video loads (AvailabilityChanged(true)). Closing before the countdown
//     is over skips: Closed only.
//   banner: LoadBanner -> (next frame) BannerAdLoaded, shown until DestroyBanner.
// Failures: not initialised (508), no ad ready (509), placement capped (524), an ad already
// showing (526), offline (520), bad application key (501).
//
// Needs a running World (the frame loop drives it); callbacks flow only while the event
// receiver's object lives. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/IAdMediation.h"
#include "platform/desktop/IAdPanelPresenter.h"

namespace Platform {

class DesktopAdMediation : public IAdMediation {
public:
    struct Options {
        /// Length of the rewarded video's countdown, real seconds.
        float rewardedVideoSeconds = 5.f;
        /// Without a presenter: how long an interstitial stays before closing itself.
        float autoCloseSeconds = 1.f;
        /// Whether the device is online; none counts as online.
        std::function<bool()> isOnline;
    };

    DesktopAdMediation();
    explicit DesktopAdMediation(Options options);
    ~DesktopAdMediation() override;

    void SetUserId(const std::string& userId) override;
    void AttachEventReceiver(Engine::GameObject* host) override;
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsInterstitialPlacementCapped(const std::string& placement) override;
    bool IsRewardedVideoAvailable() override;
    bool IsRewardedVideoPlacementCapped(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner(BannerSize size, BannerPosition position,
                    const std::optional<std::string>& placement) override;
    void DestroyBanner() override;
    void SetConsent(bool consented) override;
    void OnApplicationPause(bool paused) override;

    // --- The window's side --------------------------------------------------------------
    /// Where panels are drawn; none (the default) lets them close by themselves. The presenter
    /// must outlive its installation (install none before destroying it).
    void SetPresenter(IAdPanelPresenter* presenter);
    IAdPanelPresenter* Presenter() const;
    /// The close button (interstitial) or skip/close button (rewarded video).
    void PressClose();
    /// A press on the ad itself (a click).
    void PressAd();
    /// A press on the banner.
    void PressBanner();

    // --- Configuration and inspection ---------------------------------------------------
    /// At most `shows` shows of the placement per run; negative removes the cap.
    void SetPlacementCap(const std::string& placement, int shows);
    void SetPlacementReward(const std::string& placement, const std::string& rewardName,
                            int amount);
    /// The full-screen panel on screen, if any.
    std::optional<AdPanel> CurrentPanel() const;
    bool HasBanner() const;
    bool Consent() const;
    const std::string& UserId() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace Platform
