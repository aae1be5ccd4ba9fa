#pragma once
// What the framework relies on of the cross-promotion display: the house-ad decisions for the
// ads manager's interstitial and banner slots, the boot interstitial and the ambient panel.
// Main thread only.

#include <functional>
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TNCrossPromotion {

class ICrossPromotionManager;

class ICrossPromotionDisplay {
public:
    /// Implemented by the scene's `CrossPromotionInterface`: the three templates and the
    /// location names (an empty name keeps the default of `CrossPromotionTypes`).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual Engine::GameObject* GetCrossPromotionAmbientTemplate() { return nullptr; }
        virtual Engine::GameObject* GetCrossPromotionInterstitialTemplate() { return nullptr; }
        virtual Engine::GameObject* GetCrossPromotionBannerTemplate() { return nullptr; }
        virtual std::string GetCrossPromotionInterstitialLocation() { return {}; }
        virtual std::string GetCrossPromotionBootInterstitialLocation() { return {}; }
        virtual std::string GetCrossPromotionBannerLocation() { return {}; }
    };

    virtual ~ICrossPromotionDisplay() = default;
    virtual void Initialise(IDelegate* displayDelegate, ICrossPromotionManager* manager) = 0;

    // The interstitial slot. The ads manager shows the house interstitial when can-show is true
    // and it is not cooling down; otherwise it shows a network interstitial and then reports it
    // with OtherInsterstitialShown. A true can-show has already restarted the ads-between count.
    virtual bool CanShowCrossPromotionInterstitial() = 0;
    virtual bool IsCrossPromotionCoolingDown() = 0;
    /// Opens the house interstitial; `onFinish` runs once when it has closed (at once when it
    /// cannot open). `analyticsLocation` is the ads manager's ad location.
    virtual void ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                                const std::string& analyticsLocation) = 0;
    virtual void OtherInsterstitialShown() = 0;

    /// Once per run, when allowed: shows the boot house interstitial; true when shown.
    virtual bool TryShowBootPromotionInterstitial() = 0;

    // The banner slot: can-show counts a refused chance; show places the house banner, which
    // calls at most one of the two callbacks (displayed after its ad, failed) and then removes
    // itself; destroy removes the banner on screen.
    virtual bool CanShowCrossPromotionBanner() = 0;
    virtual void ShowCrossPromotionBanner(std::function<void()> displayed,
                                          std::function<void()> failed) = 0;
    virtual void BannerDestroy() = 0;

    /// Places the ambient house-ad panel in the container when allowed; true when placed.
    virtual bool TryShowCrossPromotionAmbient(Engine::Transform* container) = 0;
};

}  // namespace TNCrossPromotion
