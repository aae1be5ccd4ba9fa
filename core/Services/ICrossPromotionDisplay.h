#pragma once
// What the framework core relies on of the cross-promotion display (built with the
// cross-promotion issue).

namespace Engine {
class Transform;
}

namespace TNCrossPromotion {

class ICrossPromotionManager;

class ICrossPromotionDisplay {
public:
    /// Implemented by the scene's `CrossPromotionInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    virtual ~ICrossPromotionDisplay() = default;
    virtual void Initialise(IDelegate* displayDelegate, ICrossPromotionManager* manager) = 0;
    /// Once per run, when allowed: shows the boot house interstitial; true when shown.
    virtual bool TryShowBootPromotionInterstitial() = 0;
    /// Places the ambient house-ad panel in the container when allowed; true when placed.
    virtual bool TryShowCrossPromotionAmbient(Engine::Transform* container) = 0;
};

}  // namespace TNCrossPromotion
