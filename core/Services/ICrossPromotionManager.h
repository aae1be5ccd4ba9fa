#pragma once
// What the framework core relies on of the cross-promotion manager (built with the
// cross-promotion issue).

namespace TNCrossPromotion {

class ICrossPromotionManager {
public:
    virtual ~ICrossPromotionManager() = default;
    /// Start-up: subscribes to new players and requests the cross-promotion lists.
    virtual void Initialise() = 0;
};

}  // namespace TNCrossPromotion
