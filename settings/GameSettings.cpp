/*
 * Ties the JSON keys of the settings document to its members, decides whether one document may
 * displace another, and hands out groups for reading. AddMappings registers the inherited keys
 * first, then the framework groups, then the keys of ProjectAddMappings. The accessors take a
 * group member that is null as a group the document lacks, and both the choice of an Android twin
 * and the fallback to defaults rest on that test.
 */
#include "settings/GameSettings.h"

namespace TNGameSettings {

// Only these two groups exist before parsing. An Android twin created here would be non-null from
// the start and so hide its shared group for good.
GameSettings::GameSettings()
    : ratingsSettings(std::make_shared<RatingsSettings>()), gdpr(std::make_shared<GDPR>()) {}

GameSettings::~GameSettings() = default;

// A document without a gameID is refused before the dereference, which needs a value.
bool GameSettings::IsNewer(const TNServer::ServerObjectBase* other) const {
    // Another game's document must never displace this game's cached one.
    if (!gameID || *gameID != GAME_ID) return false;
    return ServerObjectDocument::IsNewer(other);
}

void GameSettings::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("gameID", &GameSettings::gameID);
    AddMapping("abGroup", &GameSettings::abGroup);
    AddMapping("webImageSettings", &GameSettings::webImageSettings);
    AddMapping("pushNotificationInfos", &GameSettings::pushNotificationInfos);
    AddMapping("links", &GameSettings::links);
    AddMapping("forceConnectionSettings", &GameSettings::forceConnectionSettings);
    AddMapping("forceConnectionSettingsAndroid", &GameSettings::forceConnectionSettingsAndroid);
    // The quoted key is what the document has to contain, so it may differ from the member name;
    // changing the key would leave the group unread.
    AddMapping("crossPromotionGlobalSettings", &GameSettings::crossPromotionSettings);
    AddMapping("ratingsSettings", &GameSettings::ratingsSettings);
    AddMapping("mutationHistorySettings", &GameSettings::mutationHistorySettings);
    AddMapping("analyticsSampling", &GameSettings::analitycsSamplingSettings);
    AddMapping("firehoseSettings", &GameSettings::firehoseSettings);
    AddMapping("gdpr", &GameSettings::gdpr);
    AddMapping("adSettings", &GameSettings::adSettings);
    AddMapping("adSettingsAndroid", &GameSettings::adSettingsAndroid);
    AddMapping("adPlacementProviderWaterfall", &GameSettings::adPlacementProviderWaterfall);
    AddMapping("adPlacementProviderWaterfallAndroid",
               &GameSettings::adPlacementProviderWaterfallAndroid);
    AddMapping("peltoSettings", &GameSettings::peltoSettings);
    ProjectAddMappings();
}

void GameSettings::ProjectAddMappings() {
    AddMapping("gameplaySettings", &GameSettings::gameplaySettings);
    AddMapping("offlineEarningsPushNotification", &GameSettings::offlineEarningsPushNotification);
}

std::shared_ptr<const AdSettings> GameSettings::GetAdSettings() const {
    // The Android group replaces the shared one whole; its keys are never merged with it.
    if (adSettingsAndroid) return adSettingsAndroid;
    return OrDefaults(adSettings);
}

std::shared_ptr<const GameSettings::GameplaySettings> GameSettings::GetGameplaySettings() const {
    return OrDefaults(gameplaySettings);
}

std::shared_ptr<const GameSettings::GDPR> GameSettings::GetGDPR() const {
    return OrDefaults(gdpr);
}

std::shared_ptr<const ForceConnectionSettings> GameSettingsExtensions::GetForceConnectionSettings(
    const GameSettings& settings) {
    // The test is for presence, not content: a twin that carries only "enabled" gives
    // showAfterXGames as 0, its member default, even when the shared group sets 5.
    if (settings.forceConnectionSettingsAndroid) return settings.forceConnectionSettingsAndroid;
    return OrDefaults(settings.forceConnectionSettings);
}

std::shared_ptr<const AdPlacementProviderWaterfall>
GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(const GameSettings& settings) {
    if (settings.adPlacementProviderWaterfallAndroid)
        return settings.adPlacementProviderWaterfallAndroid;
    return OrDefaults(settings.adPlacementProviderWaterfall);
}

}  // namespace TNGameSettings
