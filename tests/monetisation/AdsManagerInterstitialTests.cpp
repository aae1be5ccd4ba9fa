// The ads manager's interstitial flow over a scripted provider: the show step and its order of
// effects at the close, the pending lock, reloads after failures, the time-out of an
// interstitial nobody reports on, callbacks that throw, and the cases where nothing shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/Locator/CoreAccess.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "engine/io/Log.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/Ads/AdsCheckCanShow.h"

namespace AdsTests {
namespace {

using TNAds::Ads::AdEvents;
using TNAds::Ads::AdsProviderBase;

constexpr const char* L = "interstitial_level_complete";

// A fragment without outer braces, so that each test can join it with its own "adSettings" group
// into one document.
const std::string WATERFALL =
    R"("adPlacementProviderWaterfall": {"interstitial": ["IronSource"], "reward": ["IronSource"], "banner": ["IronSource"]})";

// Starts every test with one manager, one scripted provider and an empty journal. Provider calls,
// ad events and the callers' callbacks all write to that journal, so a single comparison checks
// their order across the three.
class InterstitialFlowTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The global cool-down of 1000 is why tests that show a second interstitial first advance
        // the clock by 1001 or more. The three locations cover an allowed one, the empty one and a
        // refused one.
        UseSettings("{" + WATERFALL + R"(, "adSettings": {"interstitialGlobalCoolDown": 1000,
            "interstitialLocationSettings": [
              {"location": "interstitial_level_complete", "canShow": true},
              {"location": "", "canShow": true},
              {"location": "restart_level", "canShow": false}]}})");
        Run(1.f / 60.f);
        MakeManager();
        // The waterfall names the same provider for three placements, yet one object is expected.
        // The assertion also guards the index below.
        ASSERT_EQ(m_providers.size(), 1u);
        m_provider = m_providers[0];
        const Engine::HandlerKey key(this);
        AdEvents::AdStartedShow().Add(key, [this] { m_journal.push_back("AdStartedShow"); });
        AdEvents::AdFailedShow().Add(key, [this] { m_journal.push_back("AdFailedShow"); });
        AdEvents::AdShown().Add(
            key, [this](const std::string& l) { m_journal.push_back("AdShown(" + l + ")"); });
        AdEvents::InterstitialAdShown().Add(key, [this](const std::string& l) {
            m_journal.push_back("InterstitialAdShown(" + l + ")");
        });
        // Drops what the provider noted while the manager was being set up, so the tests see only
        // their own calls.
        m_journal.clear();
    }
    // Reads the count back through the locator's save store, with 0 when nothing has been saved
    // yet.
    int Watched() {
        return TNCore::Revovavo::Instance().Core()->GetInt("interstitials_watched", 0);
    }
    // The name is copied into the callback, so a journal entry tells which request was completed
    // even after the caller's string is gone.
    std::function<void()> Finish(const std::string& name) {
        return [this, name] { m_journal.push_back("finished:" + name); };
    }

    ScriptedProvider* m_provider = nullptr;
};

// Follows one ad from request to close. The callback notes the state it finds, which shows what is
// already settled when the game gets control back: the ad is counted and no longer on screen, but
// its ad events have not been raised.
TEST_F(InterstitialFlowTest, AShownInterstitialEndsAtItsCloseInTheDocumentedOrder) {
    bool rulesAllowedInsideCallback = false;
    m_manager->TryToShowInterstitial(L, [&] {
        m_journal.push_back("finished(watched=" + std::to_string(Watched()) +
                            ",adStarted=" + (m_manager->AdStarted() ? "yes" : "no") + ")");
        rulesAllowedInsideCallback = m_manager->GetShowRules()->CanShowInterstitialAtLocation(L);
    });
    EXPECT_EQ(m_journal, (std::vector<std::string>{"ShowInterstitial(" + std::string(L) + ")",
                                                   "AdStartedShow"}));
    EXPECT_TRUE(m_manager->IsInterstitialPending());

    // The provider events are static, so the test raises them itself. The scripted provider only
    // notes the show call and reports nothing back.
    AdsProviderBase::OnInterstitialAdOpened();
    AdsProviderBase::OnInterstitialAdShowSucceeded();
    EXPECT_TRUE(m_manager->AdStarted());
    m_journal.clear();
    AdsProviderBase::OnInterstitialAdClosed("");
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"finished(watched=1,adStarted=no)", "LoadInterstitial",
                                        "InterstitialAdShown(" + std::string(L) + ")",
                                        "AdShown(" + std::string(L) + ")"}));
    // The cool-downs start only with the ad event after the callback.
    EXPECT_TRUE(rulesAllowedInsideCallback);
    // The same question that was answered with yes inside the callback is now refused, because
    // AdShown has been raised in between.
    EXPECT_FALSE(m_manager->GetShowRules()->CanShowInterstitialAtLocation(L));
    EXPECT_FALSE(m_manager->IsInterstitialPending());
    EXPECT_EQ(m_events.events, (std::vector<std::string>{
                                   "ad_interstitial_displayed{location=" + std::string(L) + "}",
                                   "ad_interstitial_closed{location=" + std::string(L) + "}"}));
    // One ad leaves two typed records of the same name, next to the two named events for display
    // and close.
    EXPECT_EQ(m_records.records, (std::vector<std::string>{"ad_interstitial", "ad_interstitial"}));
}

// A request made while another is pending is dropped, not queued: its callback does not run,
// neither at once nor after the close. The lock is held until the first caller's callback has
// returned.
TEST_F(InterstitialFlowTest, APendingInterstitialIgnoresEveryFurtherRequest) {
    int second = 0;
    int fromInside = 0;
    m_manager->TryToShowInterstitial(L, [&] {
        // Still pending while its own callback runs.
        m_manager->TryToShowInterstitial(L, [&] { ++fromInside; });
    });
    m_manager->TryToShowInterstitial(L, [&] { ++second; });
    AdsProviderBase::OnInterstitialAdOpened();
    AdsProviderBase::OnInterstitialAdClosed("");
    EXPECT_EQ(m_provider->Calls("ShowInterstitial(" + std::string(L) + ")"), 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(fromInside, 0);

    // Once it has ended, the next request is taken (after the global cool-down).
    m_clock.Advance(1001);
    m_manager->TryToShowInterstitial(L, Finish("next"));
    EXPECT_EQ(m_provider->Calls("ShowInterstitial(" + std::string(L) + ")"), 2);
}

TEST_F(InterstitialFlowTest, TheSavedWatchedCountRisesByOneAtEachCloseAndStopsAtItsLimit) {
    // The count comes from the save, which may hold anything: at its limit it stays there
    // instead of wrapping to a negative count (which the special-offer triggers read).
    const int max = std::numeric_limits<std::int32_t>::max();
    // The values cover an empty count, an ordinary one (41 becomes 42), the last step up to the
    // limit, and the limit itself, where adding one would overflow.
    for (const int saved : {0, 41, max - 1, max}) {
        SCOPED_TRACE(saved);
        TNCore::Revovavo::Instance().Core()->SetInt("interstitials_watched", saved);
        m_clock.Advance(1001);  // past the global cool-down
        // A request without a callback is accepted and is still counted at its close.
        m_manager->TryToShowInterstitial(L, nullptr);
        AdsProviderBase::OnInterstitialAdOpened();
        AdsProviderBase::OnInterstitialAdClosed("");
        EXPECT_EQ(Watched(), saved == max ? max : saved + 1);
    }
}

// A failed load ends the pending request at once, but the reload waits, so a network without ads
// is not asked again immediately.
TEST_F(InterstitialFlowTest, AFailedLoadCompletesTheCallerAndLoadsAgainAfterFiveSeconds) {
    m_manager->TryToShowInterstitial(L, Finish("a"));
    m_journal.clear();
    AdsProviderBase::OnInterstitialAdLoadFailed("no fill");
    EXPECT_EQ(m_journal, (std::vector<std::string>{"finished:a"}));
    Run(0.1f, 49);  // 4.9 s of game time
    EXPECT_EQ(m_provider->Calls("LoadInterstitial"), 0);
    // Two more frames bring the total to 5.1 s. Stopping short of 5 s and then stepping past it
    // keeps the test clear of rounding in the summed frame times.
    Run(0.1f, 2);
    EXPECT_EQ(m_provider->Calls("LoadInterstitial"), 1);
    EXPECT_FALSE(m_manager->IsInterstitialPending());
}

// Unlike a failed load, a failed show asks for the next ad without a wait. The caller is completed
// first, then the load is requested, and the failure event comes last.
TEST_F(InterstitialFlowTest, AFailedShowCompletesTheCallerAndLoadsAtOnce) {
    m_manager->TryToShowInterstitial(L, Finish("a"));
    m_journal.clear();
    AdsProviderBase::OnInterstitialAdShowFailed("509 : No ads to show");
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"finished:a", "LoadInterstitial", "AdFailedShow"}));
    EXPECT_FALSE(m_manager->AdStarted());
    EXPECT_EQ(m_events.events.back(), "ad_interstitial_show_failed{location=" + std::string(L) +
                                          ",ads_provider_error=509 : No ads to show}");
    // An ad that failed to show does not count as watched.
    EXPECT_EQ(Watched(), 0);
}

// Covers a provider that goes silent after the show call. Without a time-out the pending lock
// would stay and swallow all later requests.
TEST_F(InterstitialFlowTest, AnInterstitialNobodyReportsOnEndsAsFailedAfterItsTimeOut) {
    m_manager->TryToShowInterstitial(L, Finish("a"));
    m_journal.clear();
    // After 29 s the request still waits, and after 31 s it has ended, which places the default
    // time-out between the two. The end looks the same as a reported show failure.
    Run(1.f, 29);
    EXPECT_TRUE(m_manager->IsInterstitialPending());
    EXPECT_TRUE(m_journal.empty());
    Run(1.f, 2);
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"finished:a", "LoadInterstitial", "AdFailedShow"}));
    EXPECT_FALSE(m_manager->IsInterstitialPending());
    // Later interstitials are not blocked.
    m_journal.clear();
    m_manager->TryToShowInterstitial(L, Finish("b"));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"ShowInterstitial(" + std::string(L) + ")",
                                                   "AdStartedShow"}));
}

TEST_F(InterstitialFlowTest, TheTimeOutComesFromTheSettingsAndStopsOnceTheAdIsOnScreen) {
    // The manager was already made in SetUp, so this value takes effect only because the time-out
    // is not fixed when the manager is initialised.
    UseSettings("{" + WATERFALL + R"(, "adSettings": {"interstitialShowTimeOut": 2000,
        "interstitialLocationSettings": [{"location": "interstitial_level_complete", "canShow": true}]}})");
    m_manager->TryToShowInterstitial(L, Finish("a"));
    // Five frames of 0.5 s make 2.5 s, past the time-out of 2000 ms.
    Run(0.5f, 5);
    EXPECT_FALSE(m_manager->IsInterstitialPending());

    m_clock.Advance(10);
    m_journal.clear();
    m_manager->TryToShowInterstitial(L, Finish("b"));
    AdsProviderBase::OnInterstitialAdOpened();
    // Six frames of 10 s are far beyond the 2 s limit, so a time-out still running after the
    // opening would have ended this ad.
    Run(10.f, 6);  // the player looks at it for a minute
    EXPECT_TRUE(m_manager->IsInterstitialPending());
    AdsProviderBase::OnInterstitialAdClosed("");
    EXPECT_EQ(m_journal.back(), "AdShown(" + std::string(L) + ")");
}

// The callback belongs to game code and may throw. The exception has to stop at the manager, or
// the steps after the callback would be lost and the lock would remain.
TEST_F(InterstitialFlowTest, ACallbackThatThrowsIsLoggedAndThePendingStateStillClears) {
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Error) errors.push_back(line);
    });
    m_manager->TryToShowInterstitial(L, [] { throw std::runtime_error("screen gone"); });
    AdsProviderBase::OnInterstitialAdOpened();
    AdsProviderBase::OnInterstitialAdClosed("");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("screen gone"), std::string::npos);
    EXPECT_FALSE(m_manager->IsInterstitialPending());
    // AdShown is raised after the callback, so finding it last proves that the close ran to its
    // end despite the exception.
    EXPECT_EQ(m_journal.back(), "AdShown(" + std::string(L) + ")");

    // Also when nothing can show and the callback runs at once.
    m_manager->TryToShowInterstitial("restart_level", [] { throw 42; });
    EXPECT_EQ(errors.size(), 2u);
}

// One row per reason for showing nothing: the provider's and the manager's state before the
// request, then the journal and events expected from it.
struct NotShownCase {
    const char* name;
    std::string location;
    bool ready;
    std::string capped;
    bool adsEnabled;
    std::vector<std::string> expectedJournal;
    std::vector<std::string> expectedEvents;
};

TEST_F(InterstitialFlowTest, WhenNothingCanShowTheCallbackRunsAtOnce) {
    // In every row the caller is completed. Only the ad that is not ready also asks for a load,
    // before the callback, and reports an event.
    const std::vector<NotShownCase> cases = {
        {"the rules refuse the location", "restart_level", true, "", true, {"finished:x"}, {}},
        {"a location the settings do not list",
         "before_results",
         true,
         "",
         true,
         {"finished:x"},
         {}},
        {"not ready",
         L,
         false,
         "",
         true,
         {"LoadInterstitial", "finished:x"},
         {"ad_interstitial_not_loaded{location=" + std::string(L) + "}"}},
        {"the provider caps the location", L, true, L, true, {"finished:x"}, {}},
        {"ads switched off", L, true, "", false, {"finished:x"}, {}},
    };
    for (const NotShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three switches are set for each row, so nothing carries over from the row before.
        m_provider->ready = c.ready;
        m_provider->capped = c.capped;
        m_manager->SetAdsEnabled(c.adsEnabled);
        m_journal.clear();
        m_events.events.clear();
        m_manager->TryToShowInterstitial(c.location, Finish("x"));
        std::vector<std::string> journal;
        // Banner removal is not part of this flow and is left out of the comparison.
        for (const auto& e : m_journal)
            if (e != "DestroyBanner") journal.push_back(e);
        EXPECT_EQ(journal, c.expectedJournal);
        EXPECT_EQ(m_events.events, c.expectedEvents);
        EXPECT_FALSE(m_manager->IsInterstitialPending());
    }
    // An empty location skips the provider's cap test, but still needs its own entry.
    m_provider->ready = true;
    m_provider->capped = "";
    m_manager->SetAdsEnabled(true);
    m_manager->TryToShowInterstitial("", Finish("x"));
    // The journal was last cleared for the final row, which shows nothing, so the one call counted
    // here comes from this request.
    EXPECT_EQ(m_provider->Calls("ShowInterstitial()"), 1);
}

TEST_F(InterstitialFlowTest, WithoutAnInterstitialProviderNothingShowsAndNothingIsReported) {
    UseSettings(R"({"adPlacementProviderWaterfall": {"reward": ["IronSource"]},
        "adSettings": {"interstitialLocationSettings": [{"location": "interstitial_level_complete", "canShow": true}]}})");
    // A second manager is needed because the one from SetUp already holds an interstitial
    // provider. The location itself is allowed, so the missing provider is what makes the answers
    // below false.
    auto* other = Engine::GameObject::Create("AdsManager")->AddComponent<TNAds::Ads::AdsManager>();
    other->Initialise(nullptr);
    m_journal.clear();
    m_events.events.clear();
    other->TryToShowInterstitial(L, Finish("x"));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"finished:x"}));
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_FALSE(other->CanShowIntersitial(L));
    EXPECT_FALSE(other->IsInterstitialReady());
}

/// A house-ad display whose answers the test sets; it keeps the finish callback of the house
/// interstitial it was asked to show, or, as a slot that cannot open, calls it inside the call.
class HouseDisplay : public TNCrossPromotion::ICrossPromotionDisplay {
public:
    explicit HouseDisplay(std::vector<std::string>* journal) : m_journal(journal) {}
    void Initialise(IDelegate*, TNCrossPromotion::ICrossPromotionManager*) override {}
    bool CanShowCrossPromotionInterstitial() override { return canShow; }
    bool IsCrossPromotionCoolingDown() override { return coolingDown; }
    void ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                        const std::string& location) override {
        m_journal->push_back("house(" + location + ")");
        // The callback runs before the show call returns, so the manager meets the end of the ad
        // while it is still starting it.
        if (cannotOpen) {
            onFinish();
            return;
        }
        // Kept so that the test decides when the pop-up closes, and how often it says so. A later
        // show replaces it.
        finish = std::move(onFinish);
    }
    void OtherInsterstitialShown() override { m_journal->push_back("OtherInsterstitialShown"); }
    bool TryShowBootPromotionInterstitial() override { return false; }
    bool CanShowCrossPromotionBanner() override { return false; }
    void ShowCrossPromotionBanner(std::function<void()>, std::function<void()>) override {}
    void BannerDestroy() override {}
    bool TryShowCrossPromotionAmbient(Engine::Transform*) override { return false; }

    bool canShow = true;
    bool coolingDown = false;
    bool cannotOpen = false;
    // Empty until a house interstitial has opened; calling it before that throws
    // std::bad_function_call.
    std::function<void()> finish;

private:
    std::vector<std::string>* m_journal;
};

TEST_F(InterstitialFlowTest, AHouseAdTakesTheSlotBeforeAReadyNetworkAdAndOwnsTheCallback) {
    HouseDisplay house(&m_journal);
    m_manager->SetCrossPromotionDisplay(&house);
    m_manager->TryToShowInterstitial(L, Finish("a"));
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"AdStartedShow", "house(" + std::string(L) + ")"}));
    // A house ad does not take the pending lock, and AdStarted stays false while it is up.
    EXPECT_FALSE(m_manager->IsInterstitialPending());
    EXPECT_FALSE(m_manager->AdStarted());
    // The house pop-up calls it when it closes, once however often it reports.
    m_journal.clear();
    // The second call must have no effect, or the caller would go on twice for one ad.
    house.finish();
    house.finish();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"finished:a"}));

    // Cooling down: the ready network ad shows and is counted as another ad.
    house.coolingDown = true;
    // Moves well past the global cool-down of 1000, so the rules do not refuse the network ad.
    m_clock.Advance(5000);
    m_journal.clear();
    m_manager->TryToShowInterstitial(L, Finish("b"));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"ShowInterstitial(" + std::string(L) + ")",
                                                   "OtherInsterstitialShown", "AdStartedShow"}));

    // A network ad that is not ready is asked to load while the house ad shows.
    AdsProviderBase::OnInterstitialAdClosed("");
    house.coolingDown = false;
    m_provider->ready = false;
    m_clock.Advance(5000);
    m_journal.clear();
    m_manager->TryToShowInterstitial(L, Finish("c"));
    // Request "c" has no finished entry, since its callback now rests with the house display until
    // that closes.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"LoadInterstitial", "AdStartedShow",
                                                   "house(" + std::string(L) + ")"}));
}

TEST_F(InterstitialFlowTest, AHouseSlotThatCannotOpenFinishesAtOnceAndTheSoundComesBack) {
    HouseDisplay house(&m_journal);
    house.cannotOpen = true;
    m_manager->SetCrossPromotionDisplay(&house);
    m_manager->TryToShowInterstitial(L, Finish("a"));
    // AdStartedShow is raised before the slot is tried, so a slot that cannot open has to be
    // answered with AdFailedShow. The caller is completed before that.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"AdStartedShow", "house(" + std::string(L) + ")",
                                                   "finished:a", "AdFailedShow"}));
    EXPECT_FALSE(m_manager->AdStarted());
}

TEST_F(InterstitialFlowTest, ConsentReachesEveryProviderOnceAndAProviderFailureStaysInside) {
    // The scripted provider notes the call before it throws, so the call is counted although it
    // fails.
    m_provider->throwOnConsent = true;
    m_manager->SetConsent(false);
    EXPECT_EQ(m_provider->Calls("SetConsent(false)"), 1);
    // The pause still reaches the provider, so a failed consent call does not remove it from the
    // manager.
    m_manager->DoOnApplicationPause(true);
    EXPECT_EQ(m_provider->Calls("OnApplicationPause(true)"), 1);
}

}  // namespace
}  // namespace AdsTests
