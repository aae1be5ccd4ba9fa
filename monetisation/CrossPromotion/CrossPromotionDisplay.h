#pragma once
// The house-ad decisions: the ads manager's interstitial and banner slots, the boot
// interstitial and the ambient panel, each answered from its location's rules, and the opening
// of the pop-up, banner and panel from the delegate's templates. Main thread only.

#include <functional>
#include <string>

#include "core/Services/ICrossPromotionDisplay.h"
#include "engine/scene/Object.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"

namespace TNCrossPromotion {

class CrossPromotionLocation;
class CrossPromotionManager;

class CrossPromotionDisplay : public ICrossPromotionDisplay {
public:
    void Initialise(IDelegate* displayDelegate, ICrossPromotionManager* manager) override;

    bool CanShowCrossPromotionInterstitial() override;
    /// Cooling down while the whole seconds since the last house interstitial are at most the
    /// location's "coolDown" in whole seconds.
    bool IsCrossPromotionCoolingDown() override;
    void ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                        const std::string& analyticsLocation) override;
    void OtherInsterstitialShown() override;

    bool TryShowBootPromotionInterstitial() override {
        return TryShowBootPromotionInterstitial({});
    }
    /// Once per run: the boot location's boots rule decides; true when the pop-up opened.
    bool TryShowBootPromotionInterstitial(std::function<void()> onFinish);

    bool CanShowCrossPromotionBanner() override;
    void ShowCrossPromotionBanner(std::function<void()> displayed,
                                  std::function<void()> failed) override;
    void BannerDestroy() override;

    bool TryShowCrossPromotionAmbient(Engine::Transform* container) override;

    /// Opens the house interstitial for `location`; false (and `onFinish` called at once) when
    /// the delegate, its template or the location is missing.
    bool ShowHouseInterstitial(CrossPromotionLocation* location, std::function<void()> onFinish,
                               const std::string& analyticsLocation);

    const std::string& InterstitialLocationName() const {
        return m_crossPromotionInterstitialLocation;
    }
    const std::string& BootLocationName() const { return m_crossPromotionBootInterstitialLocation; }
    const std::string& BannerLocationName() const { return m_crossPromotionBannerLocation; }
    CrossPromotionBanner* Banner() const { return m_crossPromotionBanner.Get(); }

private:
    CrossPromotionLocation* Location(const std::string& name) const;

    IDelegate* m_delegate = nullptr;
    CrossPromotionManager* m_crossPromotionManager = nullptr;
    std::string m_crossPromotionInterstitialLocation;
    std::string m_crossPromotionBootInterstitialLocation;
    std::string m_crossPromotionBannerLocation;
    bool m_bootCrossPromoInterstititalRequested = false;
    Engine::Ref<CrossPromotionBanner> m_crossPromotionBanner;
};

}  // namespace TNCrossPromotion
