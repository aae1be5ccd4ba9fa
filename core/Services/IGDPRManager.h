#pragma once
// What the framework core relies on of the consent manager (built with the GDPR issue).

namespace TNAds {
class IAdsManager;
}

namespace TNGDPR {

class IGDPRManager {
public:
    /// Implemented by the scene's `GDPRInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    virtual ~IGDPRManager() = default;
    virtual void Initialise(IDelegate* gdprDelegate) = 0;
    /// Keeps the ads manager that receives the consent (may be null).
    virtual void SetAdsManager(TNAds::IAdsManager* adsManager) = 0;
    virtual void DoOnApplicationPause(bool paused) = 0;
};

}  // namespace TNGDPR
