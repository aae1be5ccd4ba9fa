// The settings document: key table, defaults, a full sample, missing groups, hostile values and
// the readings the groups' helpers give.

#include <gtest/gtest.h>

#include <functional>

#include "SettingsTestSupport.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsScriptable.h"
#include "settings/SettingsMath.h"

namespace {

using SettingsTest::Parse;
using SettingsTest::ReadData;
using SettingsTest::Table;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
using TNGameSettings::GameSettings;
using TNGameSettings::GameSettingsExtensions;
using TNGameSettings::SettingsMath;

// Turns a table into text, so that comparing two tables also covers the order of their keys. A
// failed encoding gives an empty text.
std::string Encode(const JsonTable& table) {
    return JSON::JsonEncode(JsonValue(table)).value_or("");
}

TEST(GameSettingsKeys, FrameworkKeysComeFirstThenTheGamesKeys) {
    GameSettings settings;
    // The order is part of the contract: a document is written back in it, and the sample test
    // compares that text with its input. Five framework keys come before twenty of the game.
    EXPECT_EQ(settings.GetKeys(), (std::vector<std::string>{"object_id",
                                                            "object_type",
                                                            "deleted_on",
                                                            "created_on",
                                                            "updated_on",
                                                            "gameID",
                                                            "abGroup",
                                                            "webImageSettings",
                                                            "pushNotificationInfos",
                                                            "links",
                                                            "forceConnectionSettings",
                                                            "forceConnectionSettingsAndroid",
                                                            "crossPromotionGlobalSettings",
                                                            "ratingsSettings",
                                                            "mutationHistorySettings",
                                                            "analyticsSampling",
                                                            "firehoseSettings",
                                                            "gdpr",
                                                            "adSettings",
                                                            "adSettingsAndroid",
                                                            "adPlacementProviderWaterfall",
                                                            "adPlacementProviderWaterfallAndroid",
                                                            "peltoSettings",
                                                            "gameplaySettings",
                                                            "offlineEarningsPushNotification"}));
    GameSettings::GameplaySettings gameplay;
    const std::vector<std::string> keys = gameplay.GetKeys();
    // The size is asserted first because the lines below index into the list. They check a few
    // positions, so a key inserted or moved in the middle shows up.
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys[0], "prizeBoxSettings");
    EXPECT_EQ(keys[3], "controlPerformanceMemoryThreshold");
    EXPECT_EQ(keys[10], "numMultiShotCannons");
    EXPECT_EQ(keys[11], "maxDistBetweenMultiShotCannons");
    EXPECT_EQ(keys.back(), "forceOutOfShotTimer");
}

TEST(GameSettingsDefaults, ANewDocumentHoldsOnlyTheGroupsItsConstructorMakes) {
    GameSettings settings;
    EXPECT_EQ(settings.abGroup, "default");
    ASSERT_TRUE(settings.ratingsSettings);
    ASSERT_TRUE(settings.gdpr);
    // The fields themselves are tested here, not the getters. A group the constructor does not
    // make stays null, which is how a missing group is told from one that was received.
    EXPECT_FALSE(settings.adSettings);
    EXPECT_FALSE(settings.gameplaySettings);
    EXPECT_FALSE(settings.links);

    EXPECT_TRUE(settings.ratingsSettings->iosNative);
    EXPECT_EQ(settings.ratingsSettings->ratingReviewThreshold, 4);
    EXPECT_EQ(settings.ratingsSettings->showAfterXGames, 2);
    EXPECT_EQ(settings.gdpr->euCountries->size(), 32u);
    EXPECT_EQ(settings.gdpr->euCountries->front(), "GB");
    EXPECT_EQ(settings.gdpr->euCountries->back(), "NO");
    EXPECT_EQ(settings.gdpr->showGDPRReminderEveryX, 2);
    EXPECT_FLOAT_EQ(settings.gdpr->interstitialGlobalCoolDownNoConsentMultiplier, 1.f);
}

TEST(GameSettingsDefaults, MissingGroupsReadAsTheirConstructorDefaults) {
    GameSettings settings;
    // The field is null, but the getter hands out a group of constructor defaults, so callers can
    // chain getters without null checks. The nested groups below work the same way.
    const auto gameplay = settings.GetGameplaySettings();
    ASSERT_TRUE(gameplay);
    EXPECT_FLOAT_EQ(gameplay->projectileSpeed, 50.f);
    EXPECT_EQ(gameplay->projectileCollisionsUntilDead, 10);
    EXPECT_EQ(gameplay->forceOutOfShotTimer, 10000);
    EXPECT_TRUE(gameplay->audioEnabled);
    EXPECT_TRUE(gameplay->progressRewardScreenAfterChestUnlockScreen);
    EXPECT_EQ(gameplay->GetControlPerformanceMemoryThreshold()->android, 3700);
    EXPECT_FLOAT_EQ(gameplay->GetRepelSettings()->repelSpeed, 0.f);
    EXPECT_FALSE(gameplay->GetPrizeBoxSettings()->enabled);
    EXPECT_FLOAT_EQ(gameplay->GetPrizeBoxSettings()->prizeOrderScalar, 1.f);
    EXPECT_EQ(gameplay->GetCosmeticSettings()->unlockEveryLevel, 3);
    EXPECT_FALSE(gameplay->GetProgressRewardSettings()->isEnabled);
    EXPECT_FALSE(gameplay->GetLevelOverrideSettings()->useGlobalShotCount);

    const auto ads = settings.GetAdSettings();
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->regularBannersEnabled);
    EXPECT_EQ(ads->FindInterstitialLocation("after_results"), nullptr);
    EXPECT_FALSE(ads->GetRewardAdBlockerSettings()->enabled);
    EXPECT_EQ(settings.GetMutationHistorySettings()->defaultTimeOut, 10);
    EXPECT_FALSE(GameSettingsExtensions::GetForceConnectionSettings(settings)->enabled);
    EXPECT_FALSE(
        GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(settings)->interstitial);
    EXPECT_FALSE(settings.GetLinks()->appstoreAndroidURL);
    EXPECT_EQ(settings.GetWebImageSettings()->GetCacheTimeoutSeconds(), 4320);
}

// Walks the written-back sample against the written-back class defaults: every leaf value of
// the sample must differ, so that each key is shown to reach its member.
void ExpectEveryLeafDiffers(const JsonValue& sample, const JsonValue* defaults,
                            const std::string& path) {
    // Tables are walked key by key. Anything else, including a list, counts as one leaf and is
    // compared whole.
    if (const JsonTable* table = sample.GetTable()) {
        for (const auto& [key, value] : *table) {
            // A group the defaults lack passes null down, so every leaf below it counts as
            // different: there is no default it could equal.
            const JsonValue* other = defaults ? defaults->Find(key) : nullptr;
            ExpectEveryLeafDiffers(value, other, path + "." + key);
        }
        return;
    }
    // The path, such as settings.gdpr.enabled, names the leaf in the failure message, since the
    // recursion has one check for all keys.
    EXPECT_FALSE(defaults && *defaults == sample) << path << " still holds its default";
}

TEST(GameSettingsSample, AFullDocumentFillsEveryKeyOfEveryGroup) {
    const std::string text = ReadData("FullSettings.json");
    const JsonTable input = Table(text);
    const auto settings = Parse(text);

    JsonTable written;
    ASSERT_TRUE(settings->GenerateHashTable(false, written));
    // Same keys, same order, same values: no key is misspelt or lost.
    EXPECT_EQ(Encode(written), Encode(input));

    // The text comparison alone would miss a key that is not read when its sample value equals the
    // default, since writing back would give the same text. Comparing with the defaults closes
    // that gap, so new sample values must differ from their defaults.
    GameSettings defaults;
    JsonTable writtenDefaults;
    ASSERT_TRUE(defaults.GenerateHashTable(false, writtenDefaults));
    const JsonValue defaultsValue(writtenDefaults);
    ExpectEveryLeafDiffers(JsonValue(written), &defaultsValue, "settings");
}

TEST(GameSettingsSample, TypedValuesArriveInTheirMembers) {
    const auto settings = Parse(ReadData("FullSettings.json"));
    const auto gameplay = settings->GetGameplaySettings();
    EXPECT_FLOAT_EQ(gameplay->projectileSpeed, 42.5f);
    EXPECT_EQ(gameplay->delayBetweenShots, 1500);
    // Stored in milliseconds and read in whole seconds with the rest dropped: 1500 gives 1.
    EXPECT_EQ(gameplay->GetDelayBetweenShotsSeconds(), 1);
    EXPECT_EQ(gameplay->GetControlPerformanceMemoryThreshold()->android, 2048);
    EXPECT_FLOAT_EQ(gameplay->GetRepelSettings()->upSpeed, 1.25f);
    EXPECT_EQ(gameplay->GetCosmeticSettings()->cosmeticOrder->at(0)->clientID, "skin_b");
    // The time stamp is larger than a 32-bit integer can hold, so it also shows that the value
    // keeps its full width.
    EXPECT_EQ(settings->updatedOn, 1700000000000);
    EXPECT_EQ(settings->GetCrossPromotionSettings()->ambientImageBackupDisplayTime, 8000);
    EXPECT_EQ(settings->GetAnalyticsSamplingSettings()->samplingLists->at(0)->providers->at(1),
              "Debug");
    EXPECT_EQ(settings->GetOfflineEarningsPushNotification()->title, "offline_title");
}

TEST(GameSettingsAndroid, TheAndroidGroupIsReadWholeWhenHeld) {
    // Each pair gives the shared group and its Android twin different keys or values, so the
    // readings show which of the two was used.
    const auto settings = Parse(R"({
        "adSettings": {"interstitialGlobalCoolDown": 1000, "bannerCountUpTime": 5000},
        "adSettingsAndroid": {"interstitialGlobalCoolDown": 2000},
        "forceConnectionSettings": {"enabled": true},
        "forceConnectionSettingsAndroid": {"showAfterXBoots": 2},
        "adPlacementProviderWaterfall": {"banner": ["IronSource"]},
        "adPlacementProviderWaterfallAndroid": {"reward": ["IronSource"]}})");
    const auto ads = settings->GetAdSettings();
    // The Android twin replaces the shared group, so the cool-down is 2000 and not 1000.
    EXPECT_EQ(ads->interstitialGlobalCoolDown, 2000);
    EXPECT_EQ(ads->bannerCountUpTime, 0);  // never merged from the shared group
    const auto gate = GameSettingsExtensions::GetForceConnectionSettings(*settings);
    EXPECT_EQ(gate->showAfterXBoots, 2);
    EXPECT_FALSE(gate->enabled);
    const auto waterfall =
        GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(*settings);
    // The shared group lists a banner provider, but the Android twin is held and has none, so the
    // reading has no banner list.
    EXPECT_FALSE(waterfall->banner);
    EXPECT_EQ(waterfall->reward->size(), 1u);

    // Without an Android twin the same getter falls back to the shared group.
    const auto shared = Parse(R"({"adSettings": {"interstitialGlobalCoolDown": 1000}})");
    EXPECT_EQ(shared->GetAdSettings()->interstitialGlobalCoolDown, 1000);
}

// The disk cache keeps a document as its written-back table: a document read back from it must
// hold the same groups, or an Android twin the server never sent would hide the shared group.
TEST(GameSettingsAndroid, AWrittenBackDocumentReadsBackWithTheSameGroups) {
    const auto received = Parse(R"({"gameID": "vantro",
        "adSettings": {"interstitialGlobalCoolDown": 1000,
                       "interstitialLocationSettings": [{"location": "x", "canShow": true}]},
        "forceConnectionSettings": {"enabled": true},
        "adPlacementProviderWaterfall": {"interstitial": ["IronSource"]}})");
    JsonTable written;
    ASSERT_TRUE(received->GenerateHashTable(false, written));
    // Read back from the written table directly, as a cached copy would be, with no trip through
    // JSON text.
    GameSettings restored;
    ASSERT_TRUE(restored.ParseResponse(written, true));

    // Writing must leave out the groups that were not received. Written as an empty table, the
    // Android group would be held after reading back, and the cool-down would come from its
    // defaults instead of the 1000 below.
    EXPECT_FALSE(restored.adSettingsAndroid);
    EXPECT_FALSE(restored.forceConnectionSettingsAndroid);
    EXPECT_FALSE(restored.adPlacementProviderWaterfallAndroid);
    EXPECT_FALSE(restored.gameplaySettings);
    const auto ads = restored.GetAdSettings();
    EXPECT_EQ(ads->interstitialGlobalCoolDown, 1000);
    ASSERT_TRUE(ads->FindInterstitialLocation("x"));
    EXPECT_TRUE(ads->FindInterstitialLocation("x")->canShow);
    EXPECT_TRUE(GameSettingsExtensions::GetForceConnectionSettings(restored)->enabled);
    const auto waterfall =
        GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(restored);
    ASSERT_TRUE(waterfall->interstitial);
    EXPECT_EQ(*waterfall->interstitial, (std::vector<TNServer::Text>{"IronSource"}));
}

TEST(GameSettingsNewer, OnlyThisGamesDocumentCanBeNewer) {
    struct Case {
        const char* gameID;
        std::int64_t received;
        std::int64_t cached;
        bool newer;
    };
    // The game id must match exactly, including case, and the time stamp must be strictly later: 2
    // against 1 is newer, 1 against 1 is not. A missing, empty or foreign id is refused even with
    // the later stamp.
    const Case cases[] = {{"vantro", 2, 1, true}, {"vantro", 1, 1, false}, {"vantro", 1, 2, false},
                          {"other", 2, 1, false}, {nullptr, 2, 1, false},  {"", 2, 1, false},
                          {"VANTRO", 2, 1, false}};
    for (const Case& c : cases) {
        GameSettings received;
        // A null entry leaves the id unset, which is a different state from the empty text in
        // another row.
        if (c.gameID) received.gameID = c.gameID;
        received.updatedOn = c.received;
        GameSettings cached;
        cached.updatedOn = c.cached;
        EXPECT_EQ(received.IsNewer(&cached), c.newer)
            << (c.gameID ? c.gameID : "none") << " " << c.received;
    }
    // With nothing cached, a document of this game counts as newer without any time stamp; one
    // without the game's id is refused even then.
    GameSettings mine;
    mine.gameID = "vantro";
    EXPECT_TRUE(mine.IsNewer(nullptr));
    GameSettings stranger;
    EXPECT_FALSE(stranger.IsNewer(nullptr));
}

TEST(GameSettingsMissingGroups, AReceivedDocumentWithoutGroupsStillReadsEveryGroup) {
    const auto settings =
        Parse(R"({"gameID": "vantro", "gameplaySettings": {"projectileSpeed": 30}})");
    // Groups made by the constructor survive a document that does not mention them, so these
    // fields are held although the JSON has neither.
    ASSERT_TRUE(settings->gdpr);
    ASSERT_TRUE(settings->ratingsSettings);
    EXPECT_FALSE(settings->adSettings);
    EXPECT_TRUE(settings->GetAdSettings()->regularBannersEnabled);
    const auto gameplay = settings->GetGameplaySettings();
    EXPECT_FLOAT_EQ(gameplay->projectileSpeed, 30.f);
    // The gameplay group's constructor makes the memory threshold but not the repel settings. The
    // first is therefore held as a field, while the second is null and reads through its getter as
    // defaults.
    ASSERT_TRUE(settings->gameplaySettings->controlPerformanceMemoryThreshold);
    EXPECT_EQ(settings->gameplaySettings->controlPerformanceMemoryThreshold->android, 3700);
    EXPECT_FALSE(settings->gameplaySettings->repelSettings);
    EXPECT_FLOAT_EQ(gameplay->GetRepelSettings()->repelAngularSpeed, 0.f);
}

// Hostile documents: each row must parse, and the named reading must stay at its default or
// at the nearest sane value.
struct HostileCase {
    // Becomes the suffix of the generated test's name, so it has to be unique and made of letters
    // and digits without spaces.
    const char* name;
    const char* json;
    // Checks the readings on the parsed document, mostly through the getters that game code would
    // use.
    std::function<void(const GameSettings&)> expect;
};

class HostileSettings : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSettings, ReadAsDefaultsOrTheNearestSaneValue) {
    const auto settings = Parse(GetParam().json);
    GetParam().expect(*settings);
}

// Shortens the prize cases. Use it with documents that hold a prizeBoxSettings group: the
// reference then points into the document and is valid for as long as the document is.
const auto& Prize(const GameSettings& s) {
    return *s.GetGameplaySettings()->GetPrizeBoxSettings();
}

// One row for each hostile value, and a new one needs no new test body. In the prize rows a repeat
// of 0 or less reads the last entry (20 of 10, 20) for any position past the end. A repeat of 50
// steps from 5 to -45, which is clamped to the first entry, 10. An amount too large for 32 bits
// stops at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileSettings,
    ::testing::Values(
        HostileCase{
            "KeyIntervalZero",
            R"({"gameplaySettings": {"prizeBoxSettings": {"giveKeyEveryX": 0, "enabled": true}}})",
            [](const GameSettings& s) {
                // An interval of 0 means no keys at all. It has to be caught before any remainder
                // is taken, because an integer remainder by 0 is undefined.
                for (int level : {0, 1, 3, 100}) EXPECT_FALSE(Prize(s).GivesKeyOnLevel(level));
            }},
        HostileCase{"KeyIntervalNegative",
                    R"({"gameplaySettings": {"prizeBoxSettings": {"giveKeyEveryX": -3}}})",
                    [](const GameSettings& s) { EXPECT_FALSE(Prize(s).GivesKeyOnLevel(3)); }},
        HostileCase{
            "PrizeRepeatZero",
            R"({"gameplaySettings": {"prizeBoxSettings": {"prizeOrder": [10, 20], "repeatLastXPrizeOrder": 0}}})",
            [](const GameSettings& s) { EXPECT_EQ(Prize(s).GetPrizeAmount(1000000, 0), 20); }},
        HostileCase{
            "PrizeRepeatNegative",
            R"({"gameplaySettings": {"prizeBoxSettings": {"prizeOrder": [10, 20], "repeatLastXPrizeOrder": -4}}})",
            [](const GameSettings& s) { EXPECT_EQ(Prize(s).GetPrizeAmount(INT32_MAX, 0), 20); }},
        HostileCase{
            "PrizeRepeatLongerThanList",
            R"({"gameplaySettings": {"prizeBoxSettings": {"prizeOrder": [10, 20], "repeatLastXPrizeOrder": 50}}})",
            [](const GameSettings& s) { EXPECT_EQ(Prize(s).GetPrizeAmount(5, 0), 10); }},
        HostileCase{
            "EmptyPrizeOrder",
            R"({"gameplaySettings": {"prizeBoxSettings": {"prizeOrder": [], "cosmeticUnlockOrder": []}}})",
            [](const GameSettings& s) {
                // With no list there is no prize, so the amount is 0; the cosmetic ordinal uses -1
                // to say that there is none.
                EXPECT_EQ(Prize(s).GetPrizeAmount(0, 0), 0);
                EXPECT_EQ(Prize(s).GetCosmeticUnlockOrdinal(0), -1);
            }},
        HostileCase{
            "HugePrizeScalar",
            R"({"gameplaySettings": {"prizeBoxSettings": {"prizeOrder": [2000000000], "prizeOrderScalar": 1.0e30}}})",
            [](const GameSettings& s) { EXPECT_EQ(Prize(s).GetPrizeAmount(0, 5), INT32_MAX); }},
        HostileCase{"EmptyCosmeticOrder",
                    R"({"gameplaySettings": {"cosmeticSettings": {"cosmeticOrder": []}}})",
                    [](const GameSettings& s) {
                        // An empty list is not stored: the field stays unset, so readers meet one
                        // form of no list instead of two.
                        EXPECT_FALSE(s.GetGameplaySettings()->GetCosmeticSettings()->cosmeticOrder);
                    }},
        HostileCase{"RepeatLevelsZero", R"({"gameplaySettings": {"repeatLastXLevels": 0}})",
                    [](const GameSettings& s) {
                        // With a repeat of 0 any level past the end reads the last entry, 9 of 10.
                        // An empty list has no valid index and gives -1, which callers must check
                        // before indexing.
                        EXPECT_EQ(s.GetGameplaySettings()->GetLevelIndexInList(1000000000, 10), 9);
                        EXPECT_EQ(s.GetGameplaySettings()->GetLevelIndexInList(3, 0), -1);
                    }},
        HostileCase{
            "NegativeDurations",
            R"({"gameplaySettings": {"delayBetweenShots": -5000, "forceOutOfShotTimer": -1}})",
            [](const GameSettings& s) {
                // Negative durations are held at 0 when read; dividing alone would give -5 s for
                // the first one.
                EXPECT_EQ(s.GetGameplaySettings()->GetDelayBetweenShotsSeconds(), 0);
                EXPECT_EQ(s.GetGameplaySettings()->GetForceOutOfShotTimerSeconds(), 0);
            }},
        HostileCase{"EmptyEuCountries", R"({"gdpr": {"euCountries": []}})",
                    [](const GameSettings& s) {
                        // An empty list does not replace the default one, so the 32 codes stay and
                        // a lower-case region is still found in them.
                        EXPECT_EQ(s.gdpr->euCountries->size(), 32u);
                        EXPECT_TRUE(s.GetGDPR()->IsRegionInList("fr"));
                    }},
        HostileCase{"EuCountriesOfTheWrongKind", R"({"gdpr": {"euCountries": "GB"}})",
                    [](const GameSettings& s) { EXPECT_EQ(s.gdpr->euCountries->size(), 32u); }},
        HostileCase{"EuCountriesOfNoText", R"({"gdpr": {"euCountries": [true, false]}})",
                    [](const GameSettings& s) { EXPECT_TRUE(s.GetGDPR()->IsRegionInList("DE")); }},
        HostileCase{"GameplayGroupOfTheWrongKind", R"({"gameplaySettings": "fast"})",
                    [](const GameSettings& s) {
                        // Text in place of a whole group is skipped and the parse goes on, unlike
                        // text in place of a number inside a group, which ends it.
                        EXPECT_FLOAT_EQ(s.GetGameplaySettings()->projectileSpeed, 50.f);
                    }},
        HostileCase{"GroupsAsLists", R"({"adSettings": [1, 2], "gdpr": [], "ratingsSettings": 5})",
                    [](const GameSettings& s) {
                        // Lists and numbers in place of groups are skipped too. The gdpr and
                        // ratings groups keep what the constructor made, and the ad group reads as
                        // its defaults.
                        EXPECT_TRUE(s.GetAdSettings()->regularBannersEnabled);
                        EXPECT_FALSE(s.GetGDPR()->enabled);
                        EXPECT_EQ(s.GetRatingsSettings()->showAfterXGames, 2);
                    }},
        HostileCase{"BooleansAsNumbers",
                    R"({"gameplaySettings": {"audioEnabled": 0, "projectileSpeed": true}})",
                    [](const GameSettings& s) {
                        // Kinds are not converted: 0 is not taken as false, nor true as 1. Both
                        // members keep their defaults and the parse still succeeds.
                        EXPECT_TRUE(s.GetGameplaySettings()->audioEnabled);
                        EXPECT_FLOAT_EQ(s.GetGameplaySettings()->projectileSpeed, 50.f);
                    }},
        HostileCase{
            "JournalBelowItsFloor",
            R"({"mutationHistorySettings": {"defaultTimeOut": 0, "defaultPositiveMutationsCount": -9}})",
            [](const GameSettings& s) {
                // The effective readings apply a lower limit, so 0 becomes 10000 and -9 becomes
                // 10.
                EXPECT_EQ(s.GetMutationHistorySettings()->GetEffectiveTimeOut(), 10000);
                EXPECT_EQ(s.GetMutationHistorySettings()->GetEffectivePositiveMutationsCount(), 10);
            }},
        HostileCase{
            "BlockerOvertimeZero",
            R"({"adSettings": {"rewardAdBlockerSettings": {"overtimeToKill": 0}}})",
            [](const GameSettings& s) {
                // An overtime of 0 is raised to 1000 when read; the effective getter applies the
                // limit, so use it instead of the field.
                EXPECT_EQ(
                    s.GetAdSettings()->GetRewardAdBlockerSettings()->GetEffectiveOvertimeToKill(),
                    1000);
            }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(GameSettingsErrors, AValueThatCanNeverFitEndsTheParseAndNamesTheKey) {
    GameSettings settings;
    // The bad value stands between two good ones and a further group follows, so the checks can
    // show what was read before the failure and what was dropped after it.
    const TNServer::RecordResult result = settings.ParseResponse(
        Table(
            R"({"abGroup": "b", "gameplaySettings": {"repeatLastXLevels": 4, "projectileSpeed": "fast",
                 "projectileCollisionsUntilDead": 3}, "offlineEarningsPushNotification": {"title": "t"}})"),
        true);
    EXPECT_FALSE(result);
    // The key is given as a path through the groups, so the message points to the exact member in
    // a nested document.
    EXPECT_EQ(result.GetKey(), "gameplaySettings.projectileSpeed");
    // Members read before the failure keep their new values: a failed parse leaves the document
    // partly filled and does not roll it back.
    EXPECT_EQ(settings.abGroup, "b");
    // The group was being created when it failed, so the document reads the class defaults.
    EXPECT_FLOAT_EQ(settings.GetGameplaySettings()->projectileSpeed, 50.f);
    // The document asks for 3 here, but the unfinished group was not attached, so the reading is
    // the default 10.
    EXPECT_EQ(settings.GetGameplaySettings()->projectileCollisionsUntilDead, 10);
    // The group comes after gameplaySettings in key order, so the parse ended before reaching it.
    EXPECT_FALSE(settings.offlineEarningsPushNotification);
}

TEST(GameplayReadings, LevelsPastTheEndRepeatTheLastOnes) {
    GameSettings::GameplaySettings gameplay;
    // A repeat of 0 holds at the last level of the list, while an index inside the list is
    // returned unchanged.
    gameplay.repeatLastXLevels = 0;
    EXPECT_EQ(gameplay.GetLevelIndexInList(12, 10), 9);
    EXPECT_EQ(gameplay.GetLevelIndexInList(4, 10), 4);
    // Past the end the index steps back by 3 until it fits into the 10 levels: 12 gives 9, 13 goes
    // over 10 to 7, and 10 gives 7. The levels 7, 8 and 9 therefore play in a loop.
    gameplay.repeatLastXLevels = 3;
    EXPECT_EQ(gameplay.GetLevelIndexInList(12, 10), 9);
    EXPECT_EQ(gameplay.GetLevelIndexInList(13, 10), 7);
    EXPECT_EQ(gameplay.GetLevelIndexInList(10, 10), 7);
}

TEST(GameplayReadings, DelaysAreWholeSeconds) {
    GameSettings::GameplaySettings gameplay;
    gameplay.delayBetweenShots = 1500;
    EXPECT_EQ(gameplay.GetDelayBetweenShotsSeconds(), 1);
    // Less than a full second reads as 0, so a short delay vanishes in this reading.
    gameplay.delayBetweenShots = 999;
    EXPECT_EQ(gameplay.GetDelayBetweenShotsSeconds(), 0);
    // The default of 10000 ms was not changed, so it reads as 10 s.
    EXPECT_EQ(gameplay.GetForceOutOfShotTimerSeconds(), 10);
}

TEST(PrizeBoxReadings, KeysComeEveryXLevelsButNotOnTheFirst) {
    GameSettings::PrizeBoxSettings prizes;
    prizes.giveKeyEveryX = 3;
    // Level 0 is a multiple of any interval, so a plain remainder test would give a key here; the
    // first level has to be excluded separately.
    EXPECT_FALSE(prizes.GivesKeyOnLevel(0));
    EXPECT_FALSE(prizes.GivesKeyOnLevel(4));
    for (int level : {3, 6, 9}) EXPECT_TRUE(prizes.GivesKeyOnLevel(level)) << level;
}

TEST(PrizeBoxReadings, ChestAmountsWrapAndScaleWithVisits) {
    GameSettings::PrizeBoxSettings prizes;
    prizes.prizeOrder = std::vector<std::int32_t>{10, 20, 30};
    prizes.repeatLastXPrizeOrder = 2;
    // Position 4 steps back by 2 to index 2 (30), and 5 goes over 3 to index 1 (20). The amount is
    // then multiplied by the scalar and by visits plus one, so a visit count of 1 doubles it: 60
    // and 40.
    EXPECT_EQ(prizes.GetPrizeAmount(4, 0), 30);
    EXPECT_EQ(prizes.GetPrizeAmount(5, 0), 20);
    EXPECT_EQ(prizes.GetPrizeAmount(4, 1), 60);
    EXPECT_EQ(prizes.GetPrizeAmount(5, 1), 40);
    prizes.prizeOrderScalar = 0.25f;
    prizes.prizeOrder = std::vector<std::int32_t>{10};
    // 10 times 0.25 is 2.5 for visit count 0 and, multiplied by 3, 7.5 for visit count 2. Both are
    // exact halves, so these two lines tell rounding to even (2 and 8) from rounding up (3 and 8).
    EXPECT_EQ(prizes.GetPrizeAmount(0, 0), 2);  // 2.5 rounds to even
    EXPECT_EQ(prizes.GetPrizeAmount(0, 2), 8);  // 7.5 rounds to even
}

TEST(PrizeBoxReadings, CosmeticChestsFollowTheirOwnWrap) {
    GameSettings::PrizeBoxSettings prizes;
    prizes.cosmeticUnlockOrder = std::vector<std::int32_t>{2, 5, 7};
    // The cosmetic list has a repeat count of its own. With 1, any position past the end stays on
    // the last entry, so 9 gives 7.
    prizes.repeatLastCosmeticUnlockOrder = 1;
    EXPECT_EQ(prizes.GetCosmeticUnlockOrdinal(0), 2);
    EXPECT_EQ(prizes.GetCosmeticUnlockOrdinal(9), 7);
}

TEST(SettingsMathWrap, StepsBackInConstantTimeAndClampsIntoTheList) {
    struct Case {
        std::int32_t index, count, repeat, expected;
    };
    // A negative index clamps to 0, an empty list gives -1, and a repeat of 0 or less gives the
    // last index. A repeat longer than the list is not shortened: 7 minus 9 is -2, clamped to 0.
    // INT32_MAX with 10 entries and repeat 3 gives 7, the one index of 7 to 9 with the same
    // remainder by 3. A loop stepping back one repeat at a time would take hundreds of millions of
    // rounds there.
    const Case cases[] = {{4, 3, 2, 2},          {5, 3, 2, 1},        {2, 3, 2, 2}, {-1, 3, 2, 0},
                          {7, 3, 0, 2},          {7, 3, -1, 2},       {7, 3, 9, 0}, {0, 0, 1, -1},
                          {INT32_MAX, 10, 3, 7}, {INT32_MAX, 1, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsMath::WrapIndex(c.index, c.count, c.repeat), c.expected)
            << c.index << " " << c.count << " " << c.repeat;
    }
}

TEST(ProgressRewardReadings, OverridesReplaceTheDefaultWhenZeroOrMore) {
    GameSettings::ProgressRewardSettings progress;
    progress.progressTowardsRewardDefault = 25;
    // A negative entry means no override, while 0 is a real override that gives no progress. The
    // three entries cover a replaced value, the default and a true zero.
    progress.progressTowardsRewardOverride = std::vector<std::int32_t>{50, -1, 0};
    EXPECT_EQ(progress.GetProgressStep(0), 50);
    EXPECT_EQ(progress.GetProgressStep(1), 25);
    EXPECT_EQ(progress.GetProgressStep(2), 0);
    // Indexes past the end and below 0 are allowed and read the default, so callers can pass any
    // level.
    EXPECT_EQ(progress.GetProgressStep(3), 25);
    EXPECT_EQ(progress.GetProgressStep(-1), 25);
}

TEST(FrameworkReadings, JournalAndCacheFloors) {
    TNGameSettings::MutationHistorySettings journal;
    journal.defaultTimeOut = 5000;
    // The value is a lower limit, not a replacement: 5000 is raised to 10000, while 20000 passes
    // through unchanged.
    EXPECT_EQ(journal.GetEffectiveTimeOut(), 10000);
    journal.defaultTimeOut = 20000;
    EXPECT_EQ(journal.GetEffectiveTimeOut(), 20000);
    EXPECT_EQ(journal.GetEffectivePositiveMutationsCount(), 10);

    TNGameSettings::CrossPromotionSettings promo;
    EXPECT_EQ(promo.GetVideoCacheExpireSeconds(), 259200);
    // Stored in milliseconds and read in seconds: 300000000 gives 300000. The default read above,
    // 259200 s, is three days.
    promo.videoCacheExpireTime = 300000000;
    EXPECT_EQ(promo.GetVideoCacheExpireSeconds(), 300000);
}

// "euCountries": the device region, upper-cased, must be in the list for consent to be asked; an
// empty region counts as inside; absent keys keep the default 29 codes; an empty list does not
// clear what a record holds.
TEST(GDPRRegions, TheRegionMustBeInTheListAsTheDocumentGivesIt) {
    struct Case {
        // Appears only in failure messages, to tell which row broke.
        const char* what;
        const char* gdpr;
        // Pairs of a device region and whether it counts as inside the list.
        std::vector<std::pair<const char*, bool>> regions;
    };
    // An empty region is inside in each row that tests it, so consent is asked when the region is
    // unknown. A list holding just an empty code still counts as a list: it replaces the default,
    // and no named region matches. An empty list, by contrast, changes nothing.
    const std::vector<Case> cases = {
        {"absent: the default list",
         "{}",
         {{"de", true},
          {"GB", true},
          {"AT", true},
          {"IS", true},
          {"li", true},
          {"NO", true},
          {"US", false},
          {"", true}}},
        {"a list of its own",
         R"({"euCountries": ["US"]})",
         {{"us", true}, {"US", true}, {"DE", false}, {"", true}}},
        {"only an empty code: no region is in it",
         R"({"euCountries": [""]})",
         {{"FR", false}, {"GB", false}, {"", true}}},
        {"only empty codes: no region is in it",
         R"({"euCountries": ["", ""]})",
         {{"DE", false}, {"", true}}},
        {"an empty list keeps the default list",
         R"({"euCountries": []})",
         {{"fr", true}, {"US", false}}},
        // Kept: values of another kind are refused one by one, and a list left without any text
        // is malformed, so it reads as the default rather than switching consent off.
        {"no text at all: the default list",
         R"({"euCountries": [true, false]})",
         {{"DE", true}, {"US", false}}},
    };
    for (const Case& c : cases) {
        // Each row holds just the gdpr group, which is wrapped into a whole document so that it
        // goes through the normal parse.
        const auto settings = Parse(std::string(R"({"gdpr": )") + c.gdpr + "}");
        for (const auto& [region, inside] : c.regions)
            EXPECT_EQ(settings->GetGDPR()->IsRegionInList(region), inside)
                << c.what << ", region '" << region << "'";
    }
}

TEST(CosmeticOrder, SortsByOrderKeepingTiesInPlace) {
    // Entries a and b share order 1 and are given in that sequence after c, so the result shows
    // both the sorting and that ties keep their places. A sort that is not stable could swap them.
    const auto settings = Parse(R"({"gameplaySettings": {"cosmeticSettings": {"cosmeticOrder": [
        {"clientID": "c", "order": 3}, {"clientID": "a", "order": 1}, {"clientID": "b", "order": 1}]}}})");
    auto& cosmetics = *settings->gameplaySettings->cosmeticSettings;
    cosmetics.SortCosmeticOrder();
    std::vector<std::string> ids;
    for (const auto& entry : *cosmetics.cosmeticOrder) ids.push_back(*entry->clientID);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_LT(cosmetics.cosmeticOrder->at(0)->CompareTo(*cosmetics.cosmeticOrder->at(2)), 0);
    // The comparison looks at the order value alone, so two different cosmetics with equal order
    // compare as 0. Do not use it to test whether entries are the same.
    EXPECT_EQ(cosmetics.cosmeticOrder->at(0)->CompareTo(*cosmetics.cosmeticOrder->at(1)), 0);
}

TEST(UpgradeGroups, DefaultsAndKeyOrderOfTheGroupsOutsideTheDocument) {
    GameSettings::UpgradeSettings upgrade;
    EXPECT_EQ(upgrade.order, -1);
    EXPECT_EQ(upgrade.GetKeys().size(), 10u);
    GameSettings::UpgradeSettings::Value value;
    EXPECT_EQ(value.GetKeys(), (std::vector<std::string>{"exponential", "quadratic", "initialValue",
                                                         "increaseValue"}));
    GameSettings::UpgradeSettings::Cost cost;
    // Both limits start at -1 and not 0, so a value that was not sent can be told from a sent 0.
    EXPECT_EQ(cost.numberOfUpgradesUnaffordableBeforeFreeOffer, -1);
    EXPECT_EQ(cost.attemptsWhilstAvailableBeforeUpgradeHint, -1);
    ASSERT_TRUE(upgrade.ParseResponse(
        Table(
            R"({"cost": {"initialValue": 100, "increaseValue": 1.5}, "levelCapSettings": {"isCapped": true, "maxLevel": 20}})"),
        true));
    EXPECT_EQ(upgrade.cost->initialValue, 100);
    // The JSON has no value group, so the field stays null after a successful parse; readers of
    // this field have to check it.
    EXPECT_FALSE(upgrade.value);
    EXPECT_EQ(upgrade.levelCapSettings->maxLevel, 20);

    GameSettings::VideoRewardButtonSettings buttons;
    // The two delays are given and the other keys left out, which a successful parse must accept.
    ASSERT_TRUE(buttons.ParseResponse(
        Table(R"({"collectButtonDelayTime": 3, "doubleTripleButtonDelayTime": 3})"), true));
    EXPECT_EQ(buttons.collectButtonDelayTime, 3);
    EXPECT_EQ(buttons.GetKeys().size(), 7u);
}

TEST(DefaultDocument, TheEditorSetDocumentLoadsWithACompleteGameplayGroup) {
    const auto asset = TNGameSettings::GameSettingsScriptable::Load("Configs/DefaultGameSettings");
    ASSERT_TRUE(asset);
    const auto& settings = *asset->gameSettings;
    EXPECT_EQ(settings.gameID, "vantro");
    // Asserted and not just expected, because the next line dereferences the group.
    ASSERT_TRUE(settings.gameplaySettings);
    const auto& gameplay = *settings.gameplaySettings;
    // What the cannon, projectile and level loop need to play the fallback level.
    EXPECT_GT(gameplay.projectileSpeed, 0.f);
    EXPECT_GT(gameplay.projectileCollisionsUntilDead, 0);
    EXPECT_GT(gameplay.maxNumProjectilesOnScreen, 0);
    EXPECT_GT(gameplay.maxLowEndProjectilesOnScreen, 0);
    EXPECT_GT(gameplay.numMultiShotCannons, 0);
    EXPECT_GT(gameplay.forceOutOfShotTimer, 0);
    // The fields are tested and not the getters, since a getter would stand in defaults and hide a
    // group missing from the asset.
    EXPECT_TRUE(gameplay.repelSettings);
    EXPECT_TRUE(gameplay.levelOverrideSettings);
    EXPECT_TRUE(gameplay.prizeBoxSettings);
    // An interval of 0 parses without complaint but gives no keys on any level, so the asset needs
    // a positive one.
    EXPECT_GT(gameplay.prizeBoxSettings->giveKeyEveryX, 0);
    // Both pointers are checked before the list is read below. A missing or empty cosmetic order
    // in the asset would leave the field unset and stop the test here.
    ASSERT_TRUE(gameplay.cosmeticSettings && gameplay.cosmeticSettings->cosmeticOrder);
    EXPECT_FALSE(gameplay.cosmeticSettings->cosmeticOrder->empty());
    EXPECT_TRUE(gameplay.progressRewardSettings);
    EXPECT_TRUE(settings.adSettings);
}

TEST(DefaultDocument, AMissingOrMalformedAssetGivesNone) {
    EXPECT_FALSE(TNGameSettings::GameSettingsScriptable::Load("Configs/NoSuchSettings"));
    std::string error;
    // The text is valid JSON, but its top level is a list; a settings asset has to be an object,
    // and the reason is returned in error.
    EXPECT_FALSE(TNGameSettings::GameSettingsScriptable::FromText("[1, 2]", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(TNGameSettings::GameSettingsScriptable::FromText(
        R"({"gameplaySettings": {"projectileSpeed": "x"}})", error));
    // The key path of the parse failure is passed on into the message, so a bad asset can be
    // traced to its member.
    EXPECT_NE(error.find("gameplaySettings.projectileSpeed"), std::string::npos);
    // One key is enough for a valid asset: no group is required, and missing ones read as their
    // defaults.
    EXPECT_TRUE(TNGameSettings::GameSettingsScriptable::FromText(R"({"abGroup": "z"})", error));
}

}  // namespace
