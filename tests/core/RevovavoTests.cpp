// The service locator: registration once, and every access-object operation guarded so that a
// missing service answers the caller's default and is never called.

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Locator/AdsAccess.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/CrossPromotionAccess.h"
#include "core/Locator/GDPRAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Locator/LocalisationAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Locator/RatingAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/scene/GameObject.h"

namespace CoreTest {
namespace {

using TNCore::Revovavo;
using namespace TestSupport;

// Turns a bool answer into text, so that rows with different return types can all be compared as
// strings in GuardRow.
std::string B(bool v) {
    return v ? "true" : "false";
}

/// A stand-in argument of a type this layer only names; the doubles never look at it.
template <class T>
T& Opaque() {
    // The buffer is static and separate for each T, so the reference stays valid after the call.
    // No T is ever constructed in it, which is why the result is fit only for passing along, not
    // for reading members.
    alignas(64) static unsigned char s_storage[256];
    return *reinterpret_cast<T*>(s_storage);
}

/// Every locator service as a recording double, with the ads and haptics components on objects.
struct AllDoubles {
    // All doubles write to the one journal passed in, so a test sees the calls to every service in
    // a single sequence. The journal has to outlive this object.
    explicit AllDoubles(CallJournal* j)
        : server(j),
          ab(j),
          text(j),
          settings(j),
          handler(j),
          manager(j),
          gdpr(j),
          promoManager(j),
          promoDisplay(j),
          market(j),
          rating(j),
          audio(j),
          coreUI(j),
          network(j) {
        // The ads and haptics doubles are components, so they are made by AddComponent on a
        // GameObject and get their journal afterwards through SetJournal rather than through a
        // constructor.
        ads = Engine::GameObject::Create("AdsManager")->AddComponent<AdsManagerDouble>();
        ads->SetJournal(j);
        haptics = Engine::GameObject::Create("Haptics")->AddComponent<HapticsManagerDouble>();
        haptics->SetJournal(j);
        // These values are chosen to differ from the defaults given without a service:
        // IsAirplaneMode answers true here and false when missing, CheckForConnectionToPlay false
        // here and true when missing. An answer that came from the default would therefore fail
        // the row.
        network.airplane = true;
        network.canPlay = false;
        server.authPlayerId = "player-1";
        server.live = true;
    }
    // Hands the locator the addresses of this object's members, so the object must stay alive for
    // as long as calls go through the access objects.
    void RegisterAll() {
        auto& r = Revovavo::Instance();
        // The first four arguments are null even in the full set; of the core services only the UI
        // and the network settings have doubles.
        r.InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr, &coreUI, &network);
        r.InitialiseServerRevovavo(&server, &ab);
        r.InitialiseLocalisationRevovavo(&text);
        r.InitialiseGameSettingsRevovavo(&settings);
        r.InitialiseAnalyticsRevovavo(&handler, &manager);
        r.InitialiseAdsRevovavo(ads);
        r.InitialiseGDPRRevovavo(&gdpr);
        r.InitialiseCrossPromotionRevovavo(&promoManager, &promoDisplay);
        r.InitialiseMarketRevovavo(&market);
        r.InitialiseRatingRevovavo(&rating);
        r.InitialiseAudioRevovavo(&audio);
        r.InitialiseHapticsRevovavo(haptics);
    }
    /// Access objects exist, but over no services at all.
    static void RegisterEmpty() {
        // Needs no doubles, hence static. The calls still have to be made, because the guard rows
        // dereference Core(), Server() and the others directly, and those getters answer null
        // until something is registered.
        auto& r = Revovavo::Instance();
        r.InitialiseCoreRevovavo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        r.InitialiseServerRevovavo(nullptr, nullptr);
        r.InitialiseLocalisationRevovavo(nullptr);
        r.InitialiseGameSettingsRevovavo(nullptr);
        r.InitialiseAnalyticsRevovavo(nullptr, nullptr);
        r.InitialiseAdsRevovavo(nullptr);
        r.InitialiseGDPRRevovavo(nullptr);
        r.InitialiseCrossPromotionRevovavo(nullptr, nullptr);
        r.InitialiseMarketRevovavo(nullptr);
        r.InitialiseRatingRevovavo(nullptr);
        r.InitialiseAudioRevovavo(nullptr);
        r.InitialiseHapticsRevovavo(nullptr);
    }

    ServerDouble server;
    ClientABTestSystemDouble ab;
    TextManagerDouble text;
    GameSettingsManagerDouble settings;
    AnalyticsHandlerDouble handler;
    AnalyticsManagerDouble manager;
    GDPRManagerDouble gdpr;
    CrossPromotionManagerDouble promoManager;
    CrossPromotionDisplayDouble promoDisplay;
    MarketManagerDouble market;
    RatingsManagerDouble rating;
    AudioManagerDouble audio;
    CoreUIDouble coreUI;
    NetworkSettingsManagerDouble network;
    // These two point at components living on their GameObjects. Destroying this struct does not
    // delete them, and a test may destroy them earlier, after which the pointers must not be used.
    AdsManagerDouble* ads = nullptr;
    HapticsManagerDouble* haptics = nullptr;
};

/// One guarded operation: what it answers and forwards with its service, and what it answers
/// without it (where it must forward nothing).
struct GuardRow {
    // Serves only as the label in failure messages, which is what tells one row of the loop from
    // another.
    const char* operation;
    // Runs the operation when invoked, not when the table is built, and gives its result as text.
    // Operations without a result return an empty string, so for them only the journal shows that
    // the service was reached.
    std::function<std::string()> call;
    // Compared exactly. The balance row, for instance, expects 5000000000, more than 32 bits can
    // hold, so a narrowed amount would fail it.
    std::string presentAnswer;
    std::string presentCall;  // "" when the operation forwards to a getter the doubles do not log
    // The default is not always empty, zero or false: CheckForConnectionToPlay answers true
    // without its service, and AddOpenEventWithKey answers -1.
    std::string missingAnswer;
};

std::vector<GuardRow> GuardTable() {
    // This names the function Instance itself, not the object it returns. The lambdas run after
    // GuardTable has returned, and what they refer to through r is a function, which outlasts the
    // call. Each r() asks for the locator anew, so the same table works with full and with empty
    // registration.
    auto& r = Revovavo::Instance;
    return {
        {"Core.ShowPopUpInfo",
         [&] {
             // Only the body text shows up in the expected journal entry, so the null first
             // argument is not part of the check.
             r().Core()->ShowPopUpInfo(nullptr, "body");
             return std::string();
         },
         "", "CoreUI.ShowInfoPopUp(body)", ""},
        {"Core.GetCanvas", [&] { return std::string(r().Core()->GetCanvas() ? "canvas" : "none"); },
         "none", "", "none"},
        {"Core.CheckForConnectionToPlay",
         [&] { return B(r().Core()->CheckForConnectionToPlay(nullptr)); }, "false",
         "NetworkSettingsManager.CheckCanPlay", "true"},
        {"Core.IsAirplaneMode", [&] { return B(r().Core()->IsAirplaneMode()); }, "true", "",
         "false"},
        {"Core.DeviceGetLanguageCode", [&] { return r().Core()->DeviceGetLanguageCode(); }, "", "",
         ""},
        {"Server.AddRequest",
         [&] {
             // The access object's AddRequest arrives at the service as QueueRequest. Of the
             // arguments, the journal keeps "g" and 5, and "key" is the double's answer.
             return r().Server()->AddRequest(Opaque<TNServer::Request>(), "g", nullptr, nullptr,
                                             nullptr, 5, -1.f);
         },
         "key", "Server.QueueRequest(g,5)", ""},
        {"Server.WriteOutCache",
         [&] {
             // No argument is given here, yet the service is expected to receive false.
             r().Server()->WriteOutCache();
             return std::string();
         },
         "", "Server.WriteOutCache(false)", ""},
        {"Server.GetHasAuthPlayer", [&] { return B(r().Server()->GetHasAuthPlayer()); }, "true", "",
         "false"},
        {"Server.GetPlayerID", [&] { return r().Server()->GetPlayerID(); }, "player-1", "", ""},
        {"Server.GetIsLiveEnvironment", [&] { return B(r().Server()->GetIsLiveEnvironment()); },
         "true", "", "false"},
        {"Server.GetClientABGroupIDFromTestID",
         [&] { return r().Server()->GetClientABGroupIDFromTestID("t"); }, "B", "", ""},
        {"GameSettings.GetGameSettings",
         [&] { return std::string(r().GameSettings()->GetGameSettings() ? "doc" : "none"); },
         "none", "", "none"},
        {"Localisation.GetLocalisedString",
         [&] { return r().Localisation()->GetLocalisedString("A.B"); }, "-KEY NOT FOUND-", "", ""},
        {"Analytics.SendEvent",
         [&] {
             r().Analytics()->SendEvent("e");
             return std::string();
         },
         "", "AnalyticsHandler.SendEvent(e)", ""},
        {"Analytics.SendEvent(param)",
         [&] {
             // The journal entry holds the event and parameter names but not the value 3.
             r().Analytics()->SendEvent("e", "p", 3);
             return std::string();
         },
         "", "AnalyticsHandler.SendEvent(e,p)", ""},
        {"Analytics.SendEvent(params)",
         [&] {
             // The overload taking a list is logged by its size: two pairs give [2]. The pairs mix
             // an integer with a string value.
             r().Analytics()->SendEvent("e", {{"a", 1}, {"b", "x"}});
             return std::string();
         },
         "", "AnalyticsHandler.SendEvent(e,[2])", ""},
        {"Analytics.SendProgressionEvent",
         [&] {
             // Five arguments go in and four numbers are expected in the entry, with the enum
             // arguments showing up as plain integers. Renumbering those enums can therefore break
             // this row.
             r().Analytics()->SendProgressionEvent(4, 0, Tarnel::ProgressPhase::LEVEL_PROGRESS,
                                                   Tarnel::ProgressState::COMPLETE, 0);
             return std::string();
         },
         "", "AnalyticsHandler.SendProgressionEvent(4,0,1,0)", ""},
        {"Analytics.SetPlayerID",
         [&] {
             r().Analytics()->SetPlayerID("p");
             return std::string();
         },
         "", "AnalyticsHandler.SetUserId(p)", ""},
        {"Analytics.AddClosedEvent",
         [&] {
             // Analytics stands over two services. The SendEvent family and SetPlayerID reach the
             // handler, while the closed and open event calls reach the manager, here under the
             // name AddInstantEvent.
             r().Analytics()->AddClosedEvent(nullptr);
             return std::string();
         },
         "", "AnalyticsManager.AddInstantEvent", ""},
        {"Analytics.AddOpenEventWithKey",
         [&] { return std::to_string(r().Analytics()->AddOpenEventWithKey(nullptr)); }, "7",
         "AnalyticsManager.AddOpenEventWithKey", "-1"},
        {"Analytics.CloseOpenEventWithKey",
         [&] {
             // The schema type cannot be deduced from the key, so it is spelled out. The 7 is a
             // literal that happens to match the key answered in the row above; no row relies on
             // another having run.
             r().Analytics()->CloseOpenEventWithKey<TNAnalytics::BaseSchema>(7);
             return std::string();
         },
         "", "AnalyticsManager.CloseOpenEventWithKey(7)", ""},
        {"Ads.CanShowInterstitialAd", [&] { return B(r().Ads()->CanShowInterstitialAd("x")); },
         "true", "AdsManager.CanShowIntersitial(x)", "false"},
        {"Ads.CanShowRewardAd", [&] { return B(r().Ads()->CanShowRewardAd("x")); }, "true",
         "AdsManager.CanShowUserRequestedAd(x)", "false"},
        {"Ads.SetBannerAdsEnabled",
         [&] {
             r().Ads()->SetBannerAdsEnabled(true);
             return std::string();
         },
         "", "AdsManager.EnableBannerAds(true)", ""},
        {"Ads.SetBannerSizeToRegular",
         [&] {
             r().Ads()->SetBannerSizeToRegular();
             return std::string();
         },
         "", "AdsManager.SetBannerSizeToRegular", ""},
        {"Ads.SetBannerSizeToRectangular",
         [&] {
             r().Ads()->SetBannerSizeToRectangular();
             return std::string();
         },
         "", "AdsManager.SetBannerSizeToRectangular", ""},
        {"Ads.IsAdShowing", [&] { return B(r().Ads()->IsAdShowing()); }, "false", "", "false"},
        {"Audio.PlaySFX",
         [&] {
             // PlaySFX and PlayMusic both end in the same Play call, with the sixth argument moved
             // to the front: 10, true, false and 2 here become Play(2,10,true,false), and the
             // music row's 0, false, true and 1 become Play(1,0,false,true).
             r().Audio()->PlaySFX(Opaque<TNAudio::AudioClipReference>(), 10, true, false, nullptr,
                                  2, 1.f);
             return std::string();
         },
         "", "AudioManager.Play(2,10,true,false)", ""},
        {"Audio.PlayMusic",
         [&] {
             r().Audio()->PlayMusic(Opaque<TNAudio::AudioClipReference>(), 0, false, true, nullptr,
                                    1, 1.f);
             return std::string();
         },
         "", "AudioManager.Play(1,0,false,true)", ""},
        {"Audio.SetChannelVolume",
         [&] {
             // The plain setter goes through the timed call of the service. The second logged
             // number is 0.000000, not the 0.5 passed in.
             r().Audio()->SetChannelVolume(1, 0.5f);
             return std::string();
         },
         "", "AudioManager.SetChannelVolumeInTime(1,0.000000)", ""},
        {"Audio.Stop",
         [&] {
             r().Audio()->Stop(3);
             return std::string();
         },
         "", "AudioManager.Stop(3)", ""},
        {"Audio.GetMusicEnabled", [&] { return B(r().Audio()->GetMusicEnabled()); }, "true", "",
         "false"},
        {"Haptics.Trigger",
         [&] {
             // HEAVY is logged by its integer value, 3, so the row depends on the order of the
             // enum.
             r().Haptics()->Trigger(Tarnel::HapticType::HEAVY);
             return std::string();
         },
         "", "HapticsManager.Trigger(3)", ""},
        {"Haptics.TriggerBurst",
         [&] {
             // The logged 3 is the first argument here, not the haptic type as in the row above.
             r().Haptics()->TriggerBurst(3, 0.1f, Tarnel::HapticType::LIGHT, true);
             return std::string();
         },
         "", "HapticsManager.TriggerBurst(3)", ""},
        {"Haptics.GetSupported", [&] { return B(r().Haptics()->GetSupported()); }, "true", "",
         "false"},
        {"CrossPromotion.TryShowCrossPromotionBootInterstitial",
         [&] { return B(r().CrossPromotion()->TryShowCrossPromotionBootInterstitial()); }, "true",
         "CrossPromotionDisplay.TryShowBootPromotionInterstitial", "false"},
        {"CrossPromotion.TryShowCrossPromotionAmbient",
         [&] { return B(r().CrossPromotion()->TryShowCrossPromotionAmbient(nullptr)); }, "true",
         "CrossPromotionDisplay.TryShowCrossPromotionAmbient", "false"},
        {"Market.GetBalanceForCurrency",
         [&] { return std::to_string(r().Market()->GetBalanceForCurrency("C")); }, "5000000000",
         "MarketManager.GetBalanceForCurrency(C)", "0"},
        {"Market.DoCurrencyTransaction",
         [&] {
             // The negative amount has to reach the service with its sign intact.
             r().Market()->DoCurrencyTransaction("C", -5, "spent");
             return std::string();
         },
         "", "MarketManager.DoCurrencyTransaction(C,-5,spent)", ""},
        {"Market.HasPurchasedProductWithClientID",
         [&] { return B(r().Market()->HasPurchasedProductWithClientID("id")); }, "true", "",
         "false"},
        {"Market.BuyProduct",
         [&] {
             r().Market()->BuyProduct(nullptr, nullptr);
             return std::string();
         },
         "", "MarketManager.BuyProduct", ""},
        {"Rating.TryShowRatingPopUp",
         [&] {
             r().Rating()->TryShowRatingPopUp();
             return std::string();
         },
         "", "RatingsManager.TryShowRatingsPopUp", ""},
    };
}

// Adds nothing to CoreFixture; it gives these tests their own suite name. The tests share its
// journal, m_calls.
class RevovavoTest : public CoreFixture {};

TEST_F(RevovavoTest, GettersAnswerNoneBeforeRegistrationAndTheSameObjectAfterwards) {
    auto& r = Revovavo::Instance();
    // The locator is one object for the whole process, so these checks hold only if no
    // registration from an earlier test is left in it.
    EXPECT_EQ(r.Core(), nullptr);
    EXPECT_EQ(r.Ads(), nullptr);
    EXPECT_EQ(r.Server(), nullptr);
    EXPECT_EQ(&r, &Revovavo::Instance());

    AllDoubles services(&m_calls);
    services.RegisterAll();
    auto* core = r.Core();
    // An ASSERT, so the test stops here instead of comparing further when registration produced
    // nothing.
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(r.Core(), core);
    EXPECT_NE(r.Ads(), nullptr);
    EXPECT_NE(r.GDPR(), nullptr);
}

TEST_F(RevovavoTest, ASecondRegistrationIsRefusedAndTheFirstServicesStay) {
    AllDoubles first(&m_calls);
    first.RegisterAll();
    // Kept to show that the access object itself is not replaced. The player id check below covers
    // the other possibility, that the same object was quietly pointed at the second server.
    auto* before = Revovavo::Instance().Server();
    ServerDouble other(&m_calls);
    other.authPlayerId = "intruder";
    Revovavo::Instance().InitialiseServerRevovavo(&other, nullptr);
    EXPECT_EQ(Revovavo::Instance().Server(), before);
    EXPECT_EQ(Revovavo::Instance().Server()->GetPlayerID(), "player-1");
    // The refusal must also leave a warning, since the registering call gives its caller no result
    // to look at here.
    EXPECT_FALSE(Warnings().empty());
}

TEST_F(RevovavoTest, EveryGuardedOperationForwardsToItsService) {
    AllDoubles services(&m_calls);
    services.RegisterAll();
    for (const GuardRow& row : GuardTable()) {
        // Cleared for every row, because the comparison below is against a journal holding exactly
        // one entry. A leftover call, or an operation that forwards twice, would fail it.
        m_calls.clear();
        EXPECT_EQ(row.call(), row.presentAnswer) << row.operation;
        if (!std::string(row.presentCall).empty()) {
            EXPECT_EQ(m_calls, CallJournal{row.presentCall}) << row.operation;
        }
    }
}

TEST_F(RevovavoTest, EveryGuardedOperationAnswersTheDefaultWithoutItsService) {
    AllDoubles::RegisterEmpty();
    for (const GuardRow& row : GuardTable()) {
        EXPECT_EQ(row.call(), row.missingAnswer) << row.operation;
    }
    // The journal is not cleared inside the loop, so this one check covers all rows together.
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(RevovavoTest, ComponentServicesCountAsMissingOnceDestroyed) {
    AllDoubles services(&m_calls);
    services.RegisterAll();
    // Destroying the GameObject takes the component with it at once, with no frame step needed.
    // The locator is not told and was given these pointers earlier, so the access objects must
    // notice for themselves that the service is gone.
    Engine::Object::DestroyImmediate(services.ads->gameObject());
    Engine::Object::DestroyImmediate(services.haptics->gameObject());

    // Shared by both callbacks. Without the service, neither the interstitial nor the reward
    // callback may run, so a caller cannot count on being called back.
    bool called = false;
    Revovavo::Instance().Ads()->ShowInterstitialAd("x", [&] { called = true; });
    Revovavo::Instance().Ads()->ShowRewardAd("x", [&](Tarnel::VideoResult) { called = true; });
    Revovavo::Instance().Haptics()->Trigger(Tarnel::HapticType::LIGHT);
    EXPECT_FALSE(Revovavo::Instance().Ads()->CanShowRewardAd("x"));
    EXPECT_FALSE(Revovavo::Instance().Ads()->IsAdShowing());
    EXPECT_FALSE(called);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(RevovavoTest, ResetForgetsEveryAccessObject) {
    AllDoubles services(&m_calls);
    services.RegisterAll();
    // The doubles are still alive at this point, so the nulls below come from Reset and not from
    // services going away. Core and Haptics are the first and last ones RegisterAll sets up.
    Revovavo::Instance().Reset();
    EXPECT_EQ(Revovavo::Instance().Core(), nullptr);
    EXPECT_EQ(Revovavo::Instance().Haptics(), nullptr);
}

}  // namespace
}  // namespace CoreTest
