// The interstitial show rules, as one table: start and first-run delays, the rewarded and global
// cool-downs at their strict boundaries, the per-location entries and settings that would
// overflow a careless 64-bit comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/Locator/CoreAccess.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/Ads/AdsCheckCanShow.h"

namespace AdsTests {
namespace {

using TNAds::Ads::AdsCheckCanShow;

// Checks when AdsCheckCanShow lets an interstitial appear, using a settable clock, a chosen boot
// count and settings written as JSON. The rule table replays a short ad history for each row and
// then asks for one verdict. Later tests cover the consent multiplier, missing settings, times
// recorded through the ad events, and the saturating arithmetic beneath the comparisons. The
// last-shown times belong to the class and not to a rules object, so they carry over between
// objects until they are reset.
constexpr const char* L = "interstitial_level_complete";

// One past ad, placed msAgo milliseconds before the moment at which the row asks its question.
struct Ended {
    enum Kind { Interstitial, Reward } kind;
    std::string location;
    std::int64_t msAgo;
};

// One row of the table. A boots value of 1 means the first run, and runSeconds is how long the
// fresh world has been running, in seconds, while the delays in the settings are in milliseconds.
struct RuleCase {
    const char* name;
    std::string adSettings;  // the "adSettings" group
    int boots;
    float runSeconds;
    std::vector<Ended> history;
    std::string location;
    bool allowed;
};

// Both arguments are raw JSON fragments. The comma is added only when there are fields before the
// list, so empty fields still give a valid document: two empty arguments produce
// {"interstitialLocationSettings": []}.
std::string WithLocations(const std::string& fields, const std::string& locations) {
    return "{" + fields + (fields.empty() ? "" : ",") + "\"interstitialLocationSettings\": [" +
           locations + "]}";
}
// An entry that allows the location with no cool-down of its own, so that a row using it is
// decided by the rule under test. Its location text must stay equal to L.
const std::string OPEN =
    R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": 0})";

class AdShowRulesTest : public AdsFixture {};

// Cool-down rows come in pairs around a strict boundary: with a cool-down of 1000, an ad that
// ended 1000 ms ago still blocks and one that ended 1001 ms ago does not. For start delays the
// longer applicable one wins on the first run: with 2000 and 500, a run of 1 s is refused and a
// run of 3 s is allowed.
TEST_F(AdShowRulesTest, RuleTable) {
    // The extreme values catch sums that would wrap. The largest location cool-down blocks after a
    // show there but is ignored if the location never showed an ad, whereas the largest global one
    // blocks even before any interstitial. Negative values never block, not even 0 ms after an ad.
    // When a location is listed twice, the first entry decides; a location with no entry is
    // refused.
    const std::vector<RuleCase> cases = {
        {"global cool-down ended exactly N ms ago",
         WithLocations(R"("interstitialGlobalCoolDown": 1000)", OPEN),
         2,
         1.f,
         {{Ended::Interstitial, "other", 1000}},
         L,
         false},
        {"global cool-down ended N+1 ms ago",
         WithLocations(R"("interstitialGlobalCoolDown": 1000)", OPEN),
         2,
         1.f,
         {{Ended::Interstitial, "other", 1001}},
         L,
         true},
        {"location cool-down ended exactly N ms ago",
         WithLocations(
             "",
             R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": 500})"),
         2,
         1.f,
         {{Ended::Interstitial, L, 500}},
         L,
         false},
        {"location cool-down ended N+1 ms ago",
         WithLocations(
             "",
             R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": 500})"),
         2,
         1.f,
         {{Ended::Interstitial, L, 501}},
         L,
         true},
        {"rewarded cool-down ended exactly N ms ago",
         WithLocations(R"("rewardAdInterstitialCooldown": 300)", OPEN),
         2,
         1.f,
         {{Ended::Reward, "skip_level", 300}},
         L,
         false},
        {"rewarded cool-down ended N+1 ms ago",
         WithLocations(R"("rewardAdInterstitialCooldown": 300)", OPEN),
         2,
         1.f,
         {{Ended::Reward, "skip_level", 301}},
         L,
         true},
        {"first run waits for the first-run delay",
         WithLocations(
             R"("interstitialStartDelay": 1000, "firstTimeInterstitialStartDelay": 10000)", OPEN),
         1,
         5.f,
         {},
         L,
         false},
        {"second run waits only for the start delay",
         WithLocations(
             R"("interstitialStartDelay": 1000, "firstTimeInterstitialStartDelay": 10000)", OPEN),
         2,
         5.f,
         {},
         L,
         true},
        {"first run after the first-run delay",
         WithLocations(
             R"("interstitialStartDelay": 1000, "firstTimeInterstitialStartDelay": 10000)", OPEN),
         1,
         11.f,
         {},
         L,
         true},
        {"a shorter first-run delay: the start delay governs the first run",
         WithLocations(R"("interstitialStartDelay": 2000, "firstTimeInterstitialStartDelay": 500)",
                       OPEN),
         1,
         1.f,
         {},
         L,
         false},
        {"a shorter first-run delay: the start delay governs later runs",
         WithLocations(R"("interstitialStartDelay": 2000, "firstTimeInterstitialStartDelay": 500)",
                       OPEN),
         2,
         1.f,
         {},
         L,
         false},
        {"a shorter first-run delay, both passed",
         WithLocations(R"("interstitialStartDelay": 2000, "firstTimeInterstitialStartDelay": 500)",
                       OPEN),
         1,
         3.f,
         {},
         L,
         true},
        {"a location without an entry",
         WithLocations("", OPEN),
         2,
         1.f,
         {},
         "restart_level",
         false},
        {"locations compare case included",
         WithLocations("", OPEN),
         2,
         1.f,
         {},
         "Interstitial_Level_Complete",
         false},
        {"the first matching entry refuses",
         WithLocations("",
                       R"({"location": "interstitial_level_complete", "canShow": false}, )" + OPEN),
         2,
         1.f,
         {},
         L,
         false},
        {"the first matching entry allows",
         WithLocations("",
                       OPEN + R"(, {"location": "interstitial_level_complete", "canShow": false})"),
         2,
         1.f,
         {},
         L,
         true},
        {"never shown at the location: its cool-down does not matter",
         WithLocations(
             "",
             R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": 9223372036854775807})"),
         2,
         1.f,
         {{Ended::Interstitial, "other", 5}},
         L,
         true},
        {"the largest location cool-down after a show",
         WithLocations(
             "",
             R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": 9223372036854775807})"),
         2,
         1.f,
         {{Ended::Interstitial, L, 1}},
         L,
         false},
        {"the largest global cool-down before any interstitial",
         WithLocations(R"("interstitialGlobalCoolDown": 9223372036854775807)", OPEN),
         2,
         1.f,
         {},
         L,
         false},
        {"negative cool-downs right after an interstitial",
         WithLocations(
             R"("interstitialGlobalCoolDown": -9223372036854775808, "rewardAdInterstitialCooldown": -5)",
             R"({"location": "interstitial_level_complete", "canShow": true, "cooldown": -9223372036854775808})"),
         2,
         1.f,
         {{Ended::Interstitial, L, 0}, {Ended::Reward, "", 0}},
         L,
         true},
        {"negative start delays",
         WithLocations(
             R"("interstitialStartDelay": -1, "firstTimeInterstitialStartDelay": -9223372036854775808)",
             OPEN),
         1,
         0.001f,
         {},
         L,
         true},
        {"no location list", "{}", 2, 1.f, {}, L, false},
        {"an empty location list", WithLocations("", ""), 2, 1.f, {}, L, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row restarts the running time, so seconds run by earlier rows
        // cannot satisfy a start delay.
        TestSupport::ShutDown(m_world);
        m_world = std::make_unique<Engine::World>();
        SetBoots(c.boots);
        UseSettings(R"({"adSettings": )" + c.adSettings + "}");
        // Clears the class-level times left by the previous row; otherwise its history would leak
        // into this one.
        AdsCheckCanShow::ResetForTesting();
        const std::int64_t now = m_clock.GetEpochTimeMills();
        for (const Ended& e : c.history) {
            // The update calls take no time argument, so the clock is moved to the moment the ad
            // ended before each one.
            m_clock.Set(now - e.msAgo);
            if (e.kind == Ended::Interstitial) {
                AdsCheckCanShow::UpdateLastInterstialAdTime(e.location);
            } else {
                AdsCheckCanShow::UpdateLastRewardAdTime(e.location);
            }
        }
        // The clock must be back at now before the question is asked. Run does not move it: if it
        // did, an ad 1000 ms old would be 2000 ms old after a 1 s run, and the exact-boundary rows
        // would be allowed.
        m_clock.Set(now);
        Run(c.runSeconds);
        AdsCheckCanShow rules;
        EXPECT_EQ(rules.CanShowInterstitialAtLocation(c.location), c.allowed);
    }
}

TEST_F(AdShowRulesTest, TheNoConsentMultiplierAppliesOnlyWhenEnabledAnsweredAndRefused) {
    struct Row {
        const char* name;
        bool enabled;
        bool linked;
        bool answered;
        bool consented;
        // Kept as text so that it goes into the JSON unchanged, including the value too large for
        // a 64-bit integer.
        const char* multiplier;
        std::int64_t coolDown;
    };
    // The first row meets every condition, and each of the next four switches off one of them and
    // gets the plain 101 back. The odd base shows the rounding: 101 * 1.5 = 151.5 becomes 151, and
    // 101 * -2 gives -202.
    const std::vector<Row> rows = {
        {"refused", true, true, true, false, "1.5", 151},
        {"consented", true, true, true, true, "1.5", 101},
        {"not answered yet", true, true, false, false, "1.5", 101},
        {"consent not asked in the settings", false, true, true, false, "1.5", 101},
        {"no consent manager linked", true, false, true, false, "1.5", 101},
        {"a huge multiplier saturates", true, true, true, false,
         "1000000000000000000000000000000.0", std::numeric_limits<std::int64_t>::max()},
        {"a negative multiplier", true, true, true, false, "-2", -202},
    };
    TestSupport::GDPRManagerDouble gdpr(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseSettings(std::string(R"({"adSettings": {"interstitialGlobalCoolDown": 101},
            "gdpr": {"enabled": )") +
                    (row.enabled ? "true" : "false") +
                    R"(, "interstitialGlobalCoolDownNoConsentMultiplier": )" + row.multiplier +
                    "}}");
        gdpr.answered = row.answered;
        gdpr.consented = row.consented;
        AdsCheckCanShow rules;
        // A null manager is a valid setting and leaves the cool-down unmultiplied.
        rules.SetGDPRManager(row.linked ? &gdpr : nullptr);
        EXPECT_EQ(rules.GetInterstitialGlobalCoolDown(), row.coolDown);
    }
    // The cool-down in force is what the global rule compares with.
    UseSettings(
        R"({"adSettings": )" + WithLocations(R"("interstitialGlobalCoolDown": 100)", OPEN) +
        R"(, "gdpr": {"enabled": true, "interstitialGlobalCoolDownNoConsentMultiplier": 1.5}})");
    gdpr.answered = true;
    gdpr.consented = false;
    AdsCheckCanShow rules;
    rules.SetGDPRManager(&gdpr);
    Run(1.f);
    AdsCheckCanShow::UpdateLastInterstialAdTime(L);
    // 100 * 1.5 gives a cool-down of 150 ms. Exactly 150 ms after the show is still refused, and
    // one more millisecond is allowed.
    m_clock.Advance(150);
    EXPECT_FALSE(rules.CanShowInterstitialAtLocation(L));
    m_clock.Advance(1);
    EXPECT_TRUE(rules.CanShowInterstitialAtLocation(L));
}

TEST_F(AdShowRulesTest, WithoutASettingsDocumentNothingShows) {
    m_settings.settings = nullptr;
    // A long run, so that a start delay cannot be the reason for the refusals below.
    Run(100.f);
    AdsCheckCanShow rules;
    EXPECT_FALSE(rules.CanShowAnyInterstitial());
    EXPECT_FALSE(rules.CanShowInterstitialAtLocation(L));
    // Zero here does not mean that ads may show: both checks above refuse before any cool-down
    // could matter.
    EXPECT_EQ(rules.GetInterstitialGlobalCoolDown(), 0);
}

// Never calls the update functions itself; the last-shown times change through the Send calls
// alone. The two locations differ in their own cool-downs, 5000 ms and 0, which separates the
// location rule from the global one.
TEST_F(AdShowRulesTest, EndedAdsStartTheirCoolDownsThroughTheAdEvents) {
    UseSettings(
        R"({"adSettings": )" +
        WithLocations(
            R"("interstitialGlobalCoolDown": 1000, "rewardAdInterstitialCooldown": 1000)",
            OPEN + R"(, {"location": "after_results", "canShow": true, "cooldown": 5000})") +
        "}");
    Run(1.f);
    AdsCheckCanShow rules;
    // Establishes that nothing blocks at the start, so each later refusal comes from the event
    // sent just before it.
    ASSERT_TRUE(rules.CanShowInterstitialAtLocation("after_results"));

    // A house interstitial counts globally under its own name, not at the game's location.
    TNAds::Ads::AdEvents::SendCrossPromotionAdShownEvent("Interstitial");
    EXPECT_FALSE(rules.CanShowInterstitialAtLocation("after_results"));
    m_clock.Advance(1001);
    // Allowed once the global 1000 ms have passed, which proves that the 5000 ms of this location
    // were not started.
    EXPECT_TRUE(rules.CanShowInterstitialAtLocation("after_results"));

    TNAds::Ads::AdEvents::SendInterstitialAdShownEvent("after_results");
    // Past the global 1000 ms but well inside the 5000 ms of after_results, so the two locations
    // now give different answers.
    m_clock.Advance(1001);
    EXPECT_FALSE(rules.CanShowInterstitialAtLocation("after_results"));  // its 5 s
    EXPECT_TRUE(rules.CanShowInterstitialAtLocation(L));

    // Skipped and failed rewarded videos start no cool-down; a finished one does.
    TNAds::Ads::AdEvents::SendRewardAdSkipped("skip_level");
    EXPECT_TRUE(rules.CanShowInterstitialAtLocation(L));
    TNAds::Ads::AdEvents::SendRewardAdShownEvent("skip_level");
    // The rewarded cool-down applies to interstitials at any location, so L is blocked although no
    // interstitial has just been shown.
    EXPECT_FALSE(rules.CanShowInterstitialAtLocation(L));
}

TEST(AdShowRulesArithmetic, SaturatesInsteadOfOverflowing) {
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(AdsCheckCanShow::SaturatingDifference(5, 3), 2);
    // The exact result, MAX + 1, does not fit, and signed overflow is undefined in C++, so the
    // difference stops at the limit.
    EXPECT_EQ(AdsCheckCanShow::SaturatingDifference(MAX, -1), MAX);
    EXPECT_EQ(AdsCheckCanShow::SaturatingDifference(MIN, 1), MIN);
    // Fractions are cut towards zero in both directions; rounding down would turn -151.5 into
    // -152.
    EXPECT_EQ(AdsCheckCanShow::SaturatingFromDouble(151.5, 0), 151);
    EXPECT_EQ(AdsCheckCanShow::SaturatingFromDouble(-151.5, 0), -151);
    // Converting a double outside the 64-bit range is undefined, so values such as 1e300 have to
    // be clamped before the cast.
    EXPECT_EQ(AdsCheckCanShow::SaturatingFromDouble(1e300, 0), MAX);
    EXPECT_EQ(AdsCheckCanShow::SaturatingFromDouble(-1e300, 0), MIN);
    // NaN has no nearest integer and compares false with every limit, so the second argument is
    // returned in its place.
    EXPECT_EQ(AdsCheckCanShow::SaturatingFromDouble(std::nan(""), 7), 7);
}

}  // namespace
}  // namespace AdsTests
