#pragma once
// Access to the cross-promotion display.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "core/Services/ICrossPromotionManager.h"

namespace TNCore {

class Revovavo::CrossPromotionAccess {
public:
    CrossPromotionAccess(TNCrossPromotion::ICrossPromotionManager* manager,
                         TNCrossPromotion::ICrossPromotionDisplay* display)
        : m_crossPromotionManager(manager), m_crossPromotionDisplay(display) {}

    /// Places the ambient house-ad panel in the container; false without the display.
    bool TryShowCrossPromotionAmbient(Engine::Transform* container) {
        auto* display = m_crossPromotionDisplay.Get();
        return display && display->TryShowCrossPromotionAmbient(container);
    }
    /// Tries the boot house interstitial; false without the display.
    bool TryShowCrossPromotionBootInterstitial() {
        auto* display = m_crossPromotionDisplay.Get();
        return display && display->TryShowBootPromotionInterstitial();
    }

private:
    ServiceHandle<TNCrossPromotion::ICrossPromotionManager> m_crossPromotionManager;
    ServiceHandle<TNCrossPromotion::ICrossPromotionDisplay> m_crossPromotionDisplay;
};

}  // namespace TNCore
