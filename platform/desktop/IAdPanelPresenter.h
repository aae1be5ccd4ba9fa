#pragma once
// How the desktop ad stand-in shows its ads: the UI implements this to draw the full-screen
// panels and the banner in the game window, and calls DesktopAdMediation's Press... operations
// when the player presses them. Without a presenter (headless runs) the panels close by
// themselves, as if the player had watched and closed them.

#include <string>

#include "platform/IAdMediation.h"

namespace Platform {

/// What a full-screen ad panel shows.
struct AdPanel {
    enum class Kind { Interstitial, RewardedVideo };
    Kind kind = Kind::Interstitial;
    std::string placement;
    /// Rewarded video: seconds of the countdown left (0 once the reward is earned).
    float secondsLeft = 0.f;
    /// Rewarded video: the countdown has finished and the reward is granted.
    bool rewardEarned = false;
};

class IAdPanelPresenter {
public:
    virtual ~IAdPanelPresenter() = default;
    virtual void ShowPanel(const AdPanel& panel) = 0;
    /// Called every frame while a rewarded countdown runs, and when it finishes.
    virtual void UpdatePanel(const AdPanel& panel) = 0;
    virtual void HidePanel() = 0;
    virtual void ShowBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Platform
