#pragma once
// What the framework core relies on of the consent manager (built with the GDPR issue).

#include <memory>

namespace TNAds {
class IAdsManager;
}
namespace TNServer::Requests {
class GDPRConsentRecord;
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
    /// The backend's consent record of the player (none when the player answer carries none).
    virtual void SetConsentRecord(
        const std::shared_ptr<TNServer::Requests::GDPRConsentRecord>& record) = 0;
    virtual void DoOnApplicationPause(bool paused) = 0;
    /// The can-track decision: false for a player in the consent region who has not consented.
    virtual bool CanTrack() const = 0;
    /// Whether the player has answered the consent pop-up; true outside the consent region.
    virtual bool HasAnsweredGDPR() const = 0;
    /// Whether the player has consented; true outside the consent region, so only a player
    /// asked there can count as refusing (the ads' no-consent cool-down multiplier).
    virtual bool HasGivenConsent() const = 0;
};

}  // namespace TNGDPR
