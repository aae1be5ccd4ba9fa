// The static shortcuts: forwarding, defaults without services, and composite formatting.

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"

namespace CoreTest {
namespace {

using TNCore::Revovavo;
using namespace TestSupport;

class TarnelTest : public CoreFixture {};

// Covers the pattern rules as a table. Whatever cannot be filled in, such as an index beyond the
// arguments or a broken placeholder, stays in the text as written instead of failing.
TEST_F(TarnelTest, FormatCompositePlacesArgumentsInOrder) {
    struct Row {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Doubled braces come out as single ones and are not filled in. In {0,5} the part after the
    // comma is dropped, so "a" is not padded to a width of five.
    const Row rows[] = {
        {"x{0}y{1}z", {"a", "b"}, "xaybz"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"r"}, "rr"},
        {"{{0}} is literal", {"a"}, "{0} is literal"},
        {"{0,5} keeps only the index", {"a"}, "a keeps only the index"},
        {"missing {3}", {"a"}, "missing {3}"},
        {"broken {x} and {0", {"a"}, "broken {x} and {0"},
        {"no placeholders", {}, "no placeholders"},
        {"", {"a"}, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Tarnel::FormatComposite(row.pattern, row.args), row.expected) << row.pattern;
    }
}

TEST_F(TarnelTest, LocalisedTextWithArgumentsFormatsTheLocalisedPattern) {
    TextManagerDouble text(&m_calls);
    text.texts = {{"Generic.DoubleButton", "x{0} ({1})"}};
    Revovavo::Instance().InitialiseLocalisationRevovavo(&text);
    // The pattern is looked up first and filled in second: "x{0} ({1})" with "2" and "ok" becomes
    // "x2 (ok)".
    EXPECT_EQ(Tarnel::GetLocalisedText("Generic.DoubleButton", {"2", "ok"}), "x2 (ok)");
    EXPECT_EQ(Tarnel::GetLocalisedText("Nope"), "-KEY NOT FOUND-");
}

TEST_F(TarnelTest, ShortcutsWithoutAnyRegisteredServiceAnswerDefaults) {
    bool called = false;
    // The callbacks passed here are not run when no service is there to take the call, so a caller
    // must not count on them to continue its flow.
    Tarnel::ShowPopUpInfo([&] { called = true; }, "");
    Tarnel::ShowInterstitialAd("loc", [&] { called = true; });
    Tarnel::EnableBannerAds(true);
    Tarnel::ShowRateUs();
    Tarnel::TryToShowSpecialOfferAtLocation("loc");
    Tarnel::SendEvent("e");
    Tarnel::TriggerHaptics(Tarnel::HapticType::SUCCESS);
    Tarnel::StopSFX(2);
    EXPECT_FALSE(called);
    // A missing service answers so that the game can go on: play is allowed and the device does
    // not count as offline.
    EXPECT_TRUE(Tarnel::CheckCanPlay(nullptr));
    EXPECT_FALSE(Tarnel::IsInAirplaneMode());
    EXPECT_EQ(Tarnel::GetGameSettings(), nullptr);
    // Without a text manager the answer is empty text, whereas the test above gets a marker for an
    // unknown key.
    EXPECT_EQ(Tarnel::GetLocalisedText("A"), "");
}

TEST_F(TarnelTest, ShortcutsForwardToTheirAccessObjects) {
    MarketManagerDouble market(&m_calls);
    RatingsManagerDouble rating(&m_calls);
    AudioManagerDouble audio(&m_calls);
    // The ads double is a component and has to be created on a game object, unlike the other
    // doubles, which are plain locals. It therefore gets the journal through a setter.
    auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdsManagerDouble>();
    ads->SetJournal(&m_calls);
    auto& r = Revovavo::Instance();
    r.InitialiseMarketRevovavo(&market);
    r.InitialiseRatingRevovavo(&rating);
    r.InitialiseAudioRevovavo(&audio);
    r.InitialiseAdsRevovavo(ads);

    int finished = 0;
    Tarnel::TryToShowSpecialOfferAtLocation("shop");
    Tarnel::ShowRateUs();
    Tarnel::SetChannelVolumeInTime(1, 0.f, 2.f);
    // The callback travels through the shortcut to the ads double, and the count at the end shows
    // that it ran exactly once.
    Tarnel::ShowInterstitialAd("after_results", [&] { ++finished; });
    Tarnel::EnableBannerAds(false);
    // Comparing the whole journal checks order and number of calls as well as the targets. The
    // "true" in the first entry was not passed by the test; the shortcut supplies it.
    EXPECT_EQ(m_calls, (CallJournal{"MarketManager.TryToShowSpecialOfferAtLocation(shop,true)",
                                    "RatingsManager.TryShowRatingsPopUp",
                                    "AudioManager.SetChannelVolumeInTime(1,2.000000)",
                                    "AdsManager.TryToShowInterstitial(after_results)",
                                    "AdsManager.EnableBannerAds(false)"}));
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace CoreTest
