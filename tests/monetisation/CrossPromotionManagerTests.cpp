// The house-ad lists and their rules: answers into locations (bad records skipped), the
// ads-between and boots sequences, the interstitial cool-down, the rotation restarts by list
// hash and by day, the boot interstitial that spends nothing when there is nothing to show, and
// the download wait read when it is used.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "core/SaveData/BucketCrossPromotion.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"

namespace {

using namespace CrossPromotionTests;
using Bucket = TNCore::SaveData::BucketCrossPromotion;

class CrossPromotionManagerTest : public CrossPromotionFixture {};

TEST_F(CrossPromotionManagerTest, AnswersBuildLocationsInOrderAndSkipBadEntries) {
    Deliver({{"a1", "loc-i", "First"},
             {"a2", "missing-loc", "Orphan"},  // its location record is not in the answer
             {"a3", "loc-i", "Second"},
             {"a4", "loc-b", "Banner ad"}},
            {{"loc-i", "Interstitial"}, {"loc-b", "Banner"}});
    ASSERT_NE(Location("Interstitial"), nullptr);
    ASSERT_EQ(Location("Interstitial")->AdsCount(), 2);
    EXPECT_EQ(Location("Interstitial")->Ads()[0]->name, "First");
    EXPECT_EQ(Location("Interstitial")->Ads()[1]->name, "Second");
    EXPECT_EQ(Location("Banner")->AdsCount(), 1);
    EXPECT_TRUE(Logged("names location 'missing-loc'"));
    EXPECT_TRUE(m_manager->CanShowCrossPromotionAtLocation("Interstitial"));
    EXPECT_FALSE(m_manager->CanShowCrossPromotionAtLocation("Boot"));

    // A later answer without ads empties every location; the first record stays in force.
    Deliver({}, {});
    EXPECT_EQ(Location("Interstitial")->AdsCount(), 0);
    EXPECT_FALSE(m_display->CanShowCrossPromotionInterstitial());
    Deliver({{"a1", "loc-i", "First"}}, {{"loc-i", "Interstitial", "{}", /*showAds*/ false}});
    EXPECT_TRUE(Location("Interstitial")->ShowAds()) << "the first record of the run holds";
}

// The ads manager's side of the interstitial slot, one chance at a time: a house ad when the
// display allows it, otherwise a network ad that it reports.
std::string Chances(TNCrossPromotion::CrossPromotionDisplay& display, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (display.CanShowCrossPromotionInterstitial() && !display.IsCrossPromotionCoolingDown()) {
            out += 'H';
        } else {
            out += 'N';
            display.OtherInsterstitialShown();
        }
    }
    return out;
}

TEST_F(CrossPromotionManagerTest, AdsBetweenGivesItsSequenceAndTheSessionMinimumHoldsInANewRun) {
    struct Case {
        const char* custom;
        int chances;
        const char* firstRun;
        const char* secondRun;
    };
    const Case cases[] = {
        {R"({"adsBeforeFirst": 3, "adsBetween": 2})", 7, "NNNHNNH", "NNHNNHN"},
        {R"({"adsBeforeFirst": 0, "adsBetween": 0})", 3, "HHH", "HHH"},
        // After the first house ad a new run needs two other ads of its own first, whatever the
        // saved count.
        {R"({"adsBeforeFirst": 1, "adsBetween": 0, "minimumAdsBeforePerSession": 2})", 4, "NHNH",
         "NNHH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        m_store->DeleteAll();
        Restart();
        Deliver({{"a1", "loc", "Ad", "", 0}}, {{"loc", "Interstitial", c.custom}});
        EXPECT_EQ(Chances(*m_display, c.chances), c.firstRun);
        Restart();
        Deliver({{"a1", "loc", "Ad", "", 0}}, {{"loc", "Interstitial", c.custom}});
        EXPECT_EQ(Chances(*m_display, c.chances), c.secondRun);
    }
}

TEST_F(CrossPromotionManagerTest, AnAdsBetweenCountSavedAtItsLimitStaysThereAndStillCounts) {
    // The count comes from the save, which may hold anything: raised at its limit it stays
    // there, so the house ad is still due rather than held back by a wrapped negative count.
    Deliver({{"a1", "loc", "Ad", "", 0}}, {{"loc", "Interstitial", R"({"adsBetween": 2})"}});
    TNCrossPromotion::CrossPromotionLocation* location = Location("Interstitial");
    ASSERT_NE(location, nullptr);
    const std::string& name = location->Name();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    for (const std::int32_t saved : {0, max - 1, max}) {
        SCOPED_TRACE(saved);
        m_store->SetBool(Bucket::CROSSPROMO_ADD_FIRST, name, true);
        m_store->SetInt(Bucket::CROSSPROMO_ADD_COUNTER, name, saved);
        location->IncreaseAdsBetweenCounter();
        EXPECT_EQ(m_store->GetInt(Bucket::CROSSPROMO_ADD_COUNTER, name, -1),
                  saved == max ? max : saved + 1);
        EXPECT_EQ(location->CanShow_AdsBetween(), saved != 0);
    }
}

TEST_F(CrossPromotionManagerTest, BootsRuleShowsOnTheThirdAndFifthRunAndCountsOncePerRun) {
    std::string runs;
    for (int run = 1; run <= 6; ++run) {
        Restart();
        Deliver({{"a1", "loc-a", "Ambient ad"}, {"a2", "loc-b", "Boot ad"}},
                {{"loc-a", "Ambient", R"({"bootsBeforeFirst": 2, "bootsBetween": 1})"},
                 {"loc-b", "Boot", R"({"bootsBeforeFirst": 0})"}});
        auto* ambient = Location("Ambient");
        const bool shows = ambient->CanShow_BootsBetween();
        EXPECT_EQ(ambient->CanShow_BootsBetween(), shows) << "a second ask in the run remembers";
        runs += shows ? 'S' : '-';
        // The boot location keeps its own counter: with nothing before the first it shows on
        // every run.
        EXPECT_TRUE(Location("Boot")->CanShow_BootsBetween()) << run;
    }
    EXPECT_EQ(runs, "--S-S-");
}

TEST_F(CrossPromotionManagerTest, CoolDownHoldsForItsWholeSecondsAndNotASecondLonger) {
    Deliver({{"a1", "loc", "Ad"}}, {{"loc", "Interstitial", R"({"coolDown": 30000})"}});
    ASSERT_TRUE(m_display->CanShowCrossPromotionInterstitial());
    m_display->ShowCrossPromotionInterstitial(nullptr, "after_results");
    const std::int64_t shownAt = m_store->GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, "", 0);
    EXPECT_EQ(shownAt, 1700000000);
    struct Case {
        std::int64_t later;
        bool coolingDown;
    };
    for (const Case c : {Case{0, true}, Case{30000, true}, Case{30999, true}, Case{31000, false}}) {
        m_clock.Set(1700000000000 + c.later);
        EXPECT_EQ(m_display->IsCrossPromotionCoolingDown(), c.coolingDown) << c.later << " ms";
    }
}

TEST_F(CrossPromotionManagerTest, RotationRestartsOnAChangedListOrANewDayWithDailyReset) {
    const std::vector<AdSpec> ads = {
        {"a1", "loc", "One"}, {"a2", "loc", "Two"}, {"a3", "loc", "Three"}};
    const auto run = [&](const std::vector<AdSpec>& list, bool dailyReset) {
        Restart();
        Deliver(list, {{"loc", "Ambient", "{}", true, dailyReset}});
        return Location("Ambient");
    };
    auto* location = run(ads, false);
    EXPECT_EQ(location->Index(), 0);
    location->BumpIndex();
    EXPECT_EQ(run(ads, false)->Index(), 1) << "an unchanged list keeps the saved index";

    std::vector<AdSpec> changed = ads;
    changed[2].timer = 2000;  // one value of one ad
    EXPECT_EQ(run(changed, false)->Index(), 0) << "a changed list restarts the rotation";
    run(changed, false)->BumpIndex();

    // Daily reset, unchanged list: the first start on a new local day restarts, later ones
    // that day do not; the same day of another year is the same day.
    EXPECT_EQ(run(changed, true)->Index(), 1);
    run(changed, true)->BumpIndex();
    EXPECT_EQ(run(changed, true)->Index(), 2);
    m_clock.Advance(24LL * 3600 * 1000);
    EXPECT_EQ(run(changed, true)->Index(), 0);
    run(changed, true)->BumpIndex();
    EXPECT_EQ(run(changed, true)->Index(), 1);
    // A year later (2024 is a leap year) it is day 319 again: the same day of another year
    // counts as the same day.
    m_clock.Advance(365LL * 24 * 3600 * 1000);
    EXPECT_EQ(run(changed, true)->Index(), 1);
}

TEST_F(CrossPromotionManagerTest, AnIndexPastTheEndSilencesTheLocationUnlessTheListLoops) {
    for (const bool loops : {false, true}) {
        SCOPED_TRACE(loops);
        m_store->DeleteAll();
        Restart();
        const std::string custom = loops ? R"({"loopList": true})" : "{}";
        Deliver({{"a1", "loc", "One"}, {"a2", "loc", "Two"}}, {{"loc", "Interstitial", custom}});
        auto* location = Location("Interstitial");
        location->BumpIndex();
        location->BumpIndex();
        EXPECT_EQ(location->CanShow(), loops);
        EXPECT_EQ(location->Index(), loops ? 0 : 2);
    }
}

TEST_F(CrossPromotionManagerTest, TheBootPopUpOpensOnlyWhenItHasSomethingToShow) {
    // Nothing to show (show_ads off): no pop-up, no boot count spent, no cool-down started.
    Deliver({{"a1", "loc", "Boot ad"}}, {{"loc", "Boot", R"({"bootsBeforeFirst": 1})", false}});
    EXPECT_FALSE(m_display->TryShowBootPromotionInterstitial());
    EXPECT_EQ(m_store->GetInt(Bucket::CROSSPROMO_BOOT_COUNTER, "Boot", 0), 0);
    EXPECT_EQ(m_store->GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, "", 0), 0);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 0);

    // Something to show: the rule counts this run, the next run shows and starts the cool-down.
    Restart();
    Deliver({{"a1", "loc", "Boot ad"}}, {{"loc", "Boot", R"({"bootsBeforeFirst": 1})"}});
    EXPECT_FALSE(m_display->TryShowBootPromotionInterstitial());
    EXPECT_EQ(m_store->GetInt(Bucket::CROSSPROMO_BOOT_COUNTER, "Boot", 0), 1);
    EXPECT_FALSE(m_display->TryShowBootPromotionInterstitial()) << "tried once per run";
    Restart();
    Deliver({{"a1", "loc", "Boot ad"}}, {{"loc", "Boot", R"({"bootsBeforeFirst": 1})"}});
    int finished = 0;
    EXPECT_TRUE(m_display->TryShowBootPromotionInterstitial([&] { ++finished; }));
    EXPECT_EQ(m_store->GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, "", 0), 1700000000);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 1);

    // Offline, or without a location: false, and a missing template opens nothing.
    Restart();
    SetOnline(false);
    Deliver({{"a1", "loc", "Boot ad"}}, {{"loc", "Boot"}});
    EXPECT_FALSE(m_display->TryShowBootPromotionInterstitial());
}

TEST_F(CrossPromotionManagerTest, TheInterstitialsContinuationRunsOnceWhenNothingCanOpen) {
    Deliver({{"a1", "loc", "Ad"}}, {{"loc", "Interstitial"}});
    struct Case {
        const char* what;
        bool canvas;
        bool popupTemplate;
    };
    for (const Case c : {Case{"no root canvas", false, true}, Case{"no template", true, false}}) {
        SCOPED_TRACE(c.what);
        m_coreUI.canvas = c.canvas ? m_canvas : nullptr;
        auto kept = m_interface->m_interstitialTemplate;
        if (!c.popupTemplate) m_interface->m_interstitialTemplate = nullptr;
        int finished = 0;
        m_display->ShowCrossPromotionInterstitial([&] { ++finished; }, "after_results");
        Step(30);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 0);
        EXPECT_EQ(m_store->GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, "", 0), 0);
        m_interface->m_interstitialTemplate = kept;
    }
    m_coreUI.canvas = m_canvas;
}

TEST_F(CrossPromotionManagerTest, TheDownloadWaitIsReadWhenUsedSoLateSettingsCount) {
    Settings().maxAdDownloadTime = 0;  // a fresh install: the document has not arrived
    m_manager->Initialise();
    EXPECT_EQ(TNCrossPromotion::CrossPromotionManager::MaxWaitTime(), 0);
    Settings().maxAdDownloadTime = 10999;  // the fetched document
    EXPECT_EQ(TNCrossPromotion::CrossPromotionManager::MaxWaitTime(), 10);
    Settings().maxAdDownloadTime = -5;
    EXPECT_EQ(TNCrossPromotion::CrossPromotionManager::MaxWaitTime(), 0);
}

TEST_F(CrossPromotionManagerTest, TheAmbientPanelNeedsItsLocationAndItsTemplate) {
    auto* container = Engine::GameObject::Create("Container");
    EXPECT_FALSE(m_display->TryShowCrossPromotionAmbient(container->transform())) << "no answer";
    Deliver({{"a1", "loc", "Ambient ad"}}, {{"loc", "Ambient"}});
    EXPECT_TRUE(m_display->TryShowCrossPromotionAmbient(container->transform()));
    ASSERT_EQ(container->ChildCount(), 1);
    EXPECT_NE(container->ChildAt(0)->GetComponent<TNCrossPromotion::CrossPromotionAmbient>(),
              nullptr);
}

}  // namespace
