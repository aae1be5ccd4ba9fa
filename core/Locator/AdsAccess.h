#pragma once
// Access to the ads component. Every operation first tests that the component still exists; a
// show request after it is gone calls neither the manager nor the caller's callback.

#include <functional>
#include <string>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IAdsManager.h"

namespace TNCore {

class Revovavo::AdsAccess {
public:
    using VideoResult = TNAds::IAdsManager::VideoResult;

    explicit AdsAccess(TNAds::IAdsManager* adsManager) : m_adsManager(adsManager) {}

    bool CanShowInterstitialAd(const std::string& location) {
        auto* manager = m_adsManager.Get();
        return manager && manager->CanShowIntersitial(location);
    }
    void ShowInterstitialAd(const std::string& location, std::function<void()> onFinished) {
        if (auto* manager = m_adsManager.Get())
            manager->TryToShowInterstitial(location, std::move(onFinished));
    }
    bool CanShowRewardAd(const std::string& location) {
        auto* manager = m_adsManager.Get();
        return manager && manager->CanShowUserRequestedAd(location);
    }
    void ShowRewardAd(const std::string& location, TNAds::IAdsManager::VideoCallback onResult) {
        if (auto* manager = m_adsManager.Get())
            manager->ShowUserRequestedAd(location, std::move(onResult));
    }
    void SetBannerAdsEnabled(bool enabled) {
        if (auto* manager = m_adsManager.Get()) manager->EnableBannerAds(enabled);
    }
    void SetBannerSizeToRegular() {
        if (auto* manager = m_adsManager.Get()) manager->SetBannerSizeToRegular();
    }
    void SetBannerSizeToRectangular() {
        if (auto* manager = m_adsManager.Get()) manager->SetBannerSizeToRectangular();
    }
    /// Whether the ads component exists (a show request would reach it).
    bool HasAdsManager() const { return m_adsManager.Get() != nullptr; }
    /// True while an advertisement shows; false once the component is gone.
    bool IsAdShowing() const {
        auto* manager = m_adsManager.Get();
        return manager && manager->AdStarted();
    }

private:
    ServiceHandle<TNAds::IAdsManager> m_adsManager;
};

}  // namespace TNCore
