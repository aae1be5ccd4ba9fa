#pragma once
// The remote settings document: one JSON object fetched from the backend ("games-settings",
// object type "game", object id "settings"), cached on disk and read by every service and the
// game. Framework groups first, then the game's own groups (registered by ProjectAddMappings).
//
// Read groups through the Get... accessors: a group the document lacks reads as the group's
// constructor defaults, never as a missing object. The members stay nullable because whether a
// document holds a group decides which of a group and its Android twin is read.
//
// The class alone, for the headers of its nested groups; other code includes GameSettings.h, which
// adds the groups.

#include <cstdint>
#include <memory>
#include <string>

#include "settings/AdPlacementProviderWaterfall.h"
#include "settings/AdSettings.h"
#include "settings/AnalyticsSamplingSettings.h"
#include "settings/CrossPromotionSettings.h"
#include "settings/FirehoseSettings.h"
#include "settings/ForceConnectionSettings.h"
#include "settings/GroupDefaults.h"
#include "settings/Links.h"
#include "settings/MutationHistorySettings.h"
#include "settings/PeltoSettings.h"
#include "settings/PushNotificationInfo.h"
#include "settings/RatingsSettings.h"
#include "settings/ServerObjectDocument.h"
#include "settings/WebImageSettings.h"

namespace TNGameSettings {

class GameSettings : public TNServer::ServerObjectDocument {
public:
    // Groups nested in the document; each is defined in its own header (see GameSettings.h).
    struct GDPR;
    struct GameplaySettings;
    struct ThresHold;
    struct RepelSettings;
    struct LevelOverrideSettings;
    struct PrizeBoxSettings;
    struct CosmeticSettings;
    struct ProgressRewardSettings;
    struct UpgradeSettings;
    struct VideoRewardButtonSettings;

    /// The game whose documents may replace a cached copy.
    static inline const char* const GAME_ID = "vantro";
    /// Object type and object id under which the backend client keeps the document.
    static inline const char* const OBJECT_TYPE = "game";
    static inline const char* const OBJECT_ID = "settings";

    GameSettings();
    ~GameSettings() override;

    // Members in declared order (the parse order is the key order of AddMappings).
    std::shared_ptr<GameplaySettings> gameplaySettings;
    std::shared_ptr<PushNotificationInfo> offlineEarningsPushNotification;
    TNServer::Text gameID;
    TNServer::Text abGroup = std::string("default");
    std::shared_ptr<WebImageSettings> webImageSettings;
    TNServer::Array<std::shared_ptr<PushNotificationInfo>> pushNotificationInfos;
    std::shared_ptr<Links> links;
    std::shared_ptr<ForceConnectionSettings> forceConnectionSettings;
    std::shared_ptr<ForceConnectionSettings> forceConnectionSettingsAndroid;
    std::shared_ptr<CrossPromotionSettings> crossPromotionSettings;
    std::shared_ptr<RatingsSettings> ratingsSettings;  // created with the document
    std::shared_ptr<MutationHistorySettings> mutationHistorySettings;
    std::shared_ptr<AnalyticsSamplingSettings> analitycsSamplingSettings;
    std::shared_ptr<FirehoseSettings> firehoseSettings;
    std::shared_ptr<GDPR> gdpr;  // created with the document
    std::shared_ptr<AdSettings> adSettings;
    std::shared_ptr<AdSettings> adSettingsAndroid;
    std::shared_ptr<AdPlacementProviderWaterfall> adPlacementProviderWaterfall;
    std::shared_ptr<AdPlacementProviderWaterfall> adPlacementProviderWaterfallAndroid;
    std::shared_ptr<PeltoSettings> peltoSettings;

    /// Never newer unless it is this game's document; then newer by update time.
    bool IsNewer(const TNServer::ServerObjectBase* other) const override;
    void AddMappings() override;

    /// The advert group: "adSettingsAndroid" whole when held, else "adSettings", else defaults.
    std::shared_ptr<const AdSettings> GetAdSettings() const;
    std::shared_ptr<const GameplaySettings> GetGameplaySettings() const;
    std::shared_ptr<const GDPR> GetGDPR() const;
    std::shared_ptr<const RatingsSettings> GetRatingsSettings() const {
        return OrDefaults(ratingsSettings);
    }
    std::shared_ptr<const WebImageSettings> GetWebImageSettings() const {
        return OrDefaults(webImageSettings);
    }
    std::shared_ptr<const Links> GetLinks() const { return OrDefaults(links); }
    std::shared_ptr<const CrossPromotionSettings> GetCrossPromotionSettings() const {
        return OrDefaults(crossPromotionSettings);
    }
    std::shared_ptr<const MutationHistorySettings> GetMutationHistorySettings() const {
        return OrDefaults(mutationHistorySettings);
    }
    std::shared_ptr<const AnalyticsSamplingSettings> GetAnalyticsSamplingSettings() const {
        return OrDefaults(analitycsSamplingSettings);
    }
    std::shared_ptr<const FirehoseSettings> GetFirehoseSettings() const {
        return OrDefaults(firehoseSettings);
    }
    std::shared_ptr<const PeltoSettings> GetPeltoSettings() const {
        return OrDefaults(peltoSettings);
    }
    std::shared_ptr<const PushNotificationInfo> GetOfflineEarningsPushNotification() const {
        return OrDefaults(offlineEarningsPushNotification);
    }

private:
    /// The game's keys, after every framework key.
    void ProjectAddMappings();
};

/// Pickers of the groups that have an Android twin: the twin whole when held.
struct GameSettingsExtensions {
    static std::shared_ptr<const ForceConnectionSettings> GetForceConnectionSettings(
        const GameSettings& settings);
    static std::shared_ptr<const AdPlacementProviderWaterfall>
    GetAdPlacementProviderWaterfallSettings(const GameSettings& settings);
};

}  // namespace TNGameSettings
