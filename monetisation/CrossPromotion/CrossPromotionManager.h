#pragma once
// The house-ad lists: fetches "cross-promotion" at start-up and for a new player, and keeps one
// CrossPromotionLocation per location name of the answers, sharing one media cache. The cached
// answer and the fresh one are handled alike; a failed request keeps what the locations have.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/Requests/CrossPromotionRequest.h"
#include "core/Services/ICrossPromotionManager.h"
#include "monetisation/CrossPromotion/CrossPromotionCache.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"

namespace TNServer::Requests {
class Player;
}

namespace TNCrossPromotion {

class CrossPromotionManager : public ICrossPromotionManager,
                              public TNServer::Requests::CrossPromotionServer::IDelegate {
public:
    CrossPromotionManager() = default;
    ~CrossPromotionManager() override;

    /// Sweeps the media cache of expired videos, subscribes to new players and requests the
    /// lists (a cached answer arrives before this returns).
    void Initialise() override;
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);

    void GetCrossPromotionSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetCrossPromotionCache(const TNServer::ResponseObjectHandler& answer) override;
    void GetCrossPromotionFailed() override {}
    void HandleCrossPromotionResponse(const TNServer::ResponseObjectHandler& answer);

    /// None for a name no answer has brought.
    CrossPromotionLocation* GetLocationSettings(const std::string& name) const;
    bool CanShowCrossPromotionAtLocation(const std::string& name) const;
    void AddLocation(const std::string& name,
                     std::shared_ptr<TNServer::Requests::CrossPromotionLocationInfo> record,
                     std::shared_ptr<TNServer::Requests::CrossPromotionAd> ad);
    void ClearLocationAds();

    /// Whole seconds a house-ad video may take to become ready (and the backup image to load):
    /// "maxAdDownloadTime" of the settings as they stand when asked, so a settings document that
    /// arrives after start-up counts.
    static std::int64_t MaxWaitTime();

    CrossPromotionCache& Cache() { return m_cache; }

private:
    std::map<std::string, std::unique_ptr<CrossPromotionLocation>> m_locationInfo;
    CrossPromotionCache m_cache;
    std::unique_ptr<TNServer::Requests::CrossPromotionServer> m_server;
    bool m_subscribed = false;
};

}  // namespace TNCrossPromotion
