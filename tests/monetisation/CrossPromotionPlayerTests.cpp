// The house-ad player and its owners, driven frame by frame: loop counts in the rotation, the
// pop-up's close countdown, the fade of a looping video, a stored video playing in the pop-up
// (and a damaged one giving way), the offline banner handing back, the sound following network
// ads (a failed one too) and ad links through the link opener's scheme check.

#include <filesystem>
#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/CrossPromotion/CrossPromotion.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"

namespace {

using namespace CrossPromotionTests;
using TNCrossPromotion::CrossPromotion;
using TNCrossPromotion::CrossPromotionCache;
using TNCrossPromotion::CrossPromotionInterstitialPopup;
namespace fs = std::filesystem;

class CrossPromotionPlayerTest : public CrossPromotionFixture {
protected:
    CrossPromotion* MakePlayer(TNCrossPromotion::CrossPromotionLocation* location) {
        auto* go = Engine::GameObject::Create("Player");
        auto* visual = Engine::GameObject::Create("Visual");
        visual->transform()->SetParent(go->transform());
        auto* player = go->AddComponent<CrossPromotion>();
        player->m_visualContainer = visual;
        player->m_image = visual->AddComponent<Engine::RawImage>();
        player->Initialize(location, {});
        return player;
    }
    CrossPromotionInterstitialPopup* OpenPopup(int* finished = nullptr) {
        m_display->ShowCrossPromotionInterstitial(
            [finished] {
                if (finished) ++*finished;
            },
            "after_results");
        return m_canvas->GetComponentInChildren<CrossPromotionInterstitialPopup>();
    }
    // Puts a clip into the media cache as a finished download of `url` would.
    void StoreVideo(const std::string& url, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(
            Engine::Files::WriteAllBytes(CrossPromotionCache::ComposeVideoPath(url, "mp4"), bytes));
        ASSERT_TRUE(Engine::Files::WriteAllBytes(
            Engine::Paths::PersistentDataPath() / "crossPromoCachedList",
            CrossPromotionCache::EncodeList({{url, 1700000000, "mp4"}})));
        m_manager->Cache().LoadListFromDisk();
    }
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& call : m_calls) {
            if (call.rfind("AnalyticsHandler.SendEvent(" + name + ",", 0) == 0) ++n;
        }
        return n;
    }
};

TEST_F(CrossPromotionPlayerTest, LoopCountsReplayAnAdBeforeTheRotationMovesOn) {
    struct Case {
        int loopCount;
        const char* played;  // the ads played in six and a half seconds, one a second
    };
    for (const Case c : {Case{0, "AB"}, Case{1, "AABB"}, Case{-1, "AAAAAA"}}) {
        SCOPED_TRACE(c.loopCount);
        m_store->DeleteAll();
        Restart();
        Deliver({{"a", "loc", "A", "", c.loopCount, "empty", 1000},
                 {"b", "loc", "B", "", c.loopCount, "empty", 1000}},
                {{"loc", "Ambient"}});
        auto* location = Location("Ambient");
        auto* player = MakePlayer(location);
        std::string played;
        player->PlayAd([&] { played += location->GetAd()->name.value_or("?"); }, nullptr, true);
        Step(6 * 60 + 30);
        EXPECT_EQ(played, c.played);
        EXPECT_FALSE(player->IsShowing()) << "an empty ad is a pause that shows nothing";
        Engine::Object::DestroyImmediate(player->gameObject());
    }
}

TEST_F(CrossPromotionPlayerTest, TheCloseCountdownShowsThreeTwoOneAndTheIconAtTwoAndAHalfSeconds) {
    struct Case {
        const char* custom;
        std::vector<std::string> texts;  // what the countdown showed, in order
        int iconFrame;                   // frames of 1/8 s until the icon shows
    };
    const Case cases[] = {
        {R"({"delayBeforeClose": 2500})", {"3", "2", "1"}, 20},
        {R"({"delayBeforeClose": 0})", {}, 0},
        {"{}", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        Restart();
        Deliver({{"a", "loc", "A", "", 0, "empty", 60000}}, {{"loc", "Interstitial", c.custom}});
        auto* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        auto* icon = popup->m_closeButtonIconObject.Get();
        auto* countdown = popup->m_closeButtonTimerObject.Get();
        auto* text = popup->m_closeButtonTimerText.Get();
        std::vector<std::string> texts;
        int frame = 0;
        while (!icon->activeSelf() && frame < 100) {
            if (texts.empty() || texts.back() != text->text()) texts.push_back(text->text());
            Step(1, 0.125f);
            ++frame;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(frame, c.iconFrame);
        EXPECT_FALSE(countdown->activeSelf());
        popup->PressedX();
        Step(30);
    }
}

TEST_F(CrossPromotionPlayerTest, FadeFollowsTheFramesToTheNearerEnd) {
    struct Case {
        long frame;
        long count;
        float alpha;
    };
    // FADE_TIME 0.5 s over the fixed step of 0.02 s: 25 frames of fade at each end.
    const Case cases[] = {{0, 100, 0.f},   {5, 100, 0.2f},  {25, 100, 1.f}, {50, 100, 1.f},
                          {90, 100, 0.4f}, {100, 100, 0.f}, {20, 40, 0.8f}, {-1, 40, 0.f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CrossPromotion::FadeAlpha(c.frame, c.count, 0.02f), c.alpha, 1e-5f)
            << c.frame << " of " << c.count;
    }
}

TEST_F(CrossPromotionPlayerTest, AStoredVideoPlaysInThePopUpAndADamagedOneGivesWay) {
    Settings().maxAdDownloadTime = 10000;
    const std::string url = "https://cdn.example/ads/pattern.mp4";
    auto clip = Engine::Files::ReadAllBytes(TestSupport::SourceRoot() /
                                            "tests/support/data/video/pattern-h264.mp4");
    ASSERT_TRUE(clip.has_value());
    StoreVideo(url, *clip);
    Deliver({{"a", "loc", "Sister game", url, 0, "active", 0}}, {{"loc", "Interstitial"}});
    int finished = 0;
    auto* popup = OpenPopup(&finished);
    ASSERT_NE(popup, nullptr);
    Engine::VideoPlayer* video = nullptr;
    for (int i = 0; i < 100000 && !(video && video->IsPlaying()); ++i) {
        Step(1, 0.f);  // frames of no time while the worker prepares
        video = popup->Player()->GetVideoPlayer();
    }
    ASSERT_TRUE(video && video->IsPlaying());
    auto* image = popup->Player()->m_image.Get();
    EXPECT_EQ(image->texture(), video->Texture());
    EXPECT_EQ(image->color().a, 1.f);
    const auto first = image->texture()->pixels();
    Step(60);
    EXPECT_GE(video->Frame(), 23);
    EXPECT_NE(image->texture()->pixels(), first) << "a second later the frame has changed";
    EXPECT_EQ(Events("tarnel_intersitial_displayed"), 1);
    Step(120);  // the video ends; the pop-up stays until it is closed
    EXPECT_EQ(finished, 0);
    popup->PressedX();
    Step(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Events("tarnel_intersitial_closed"), 1);

    // A damaged file and no backup image: the ad ends with its error and the pop-up closes.
    // (The ad has had its play: a fresh store brings it back to the front of the rotation.)
    m_store->DeleteAll();
    Restart();
    StoreVideo(url, std::vector<std::uint8_t>(clip->begin(), clip->begin() + 700));
    Deliver({{"a", "loc", "Sister game", url, 0, "active", 0}}, {{"loc", "Interstitial"}});
    finished = 0;
    popup = OpenPopup(&finished);
    ASSERT_NE(popup, nullptr);
    // Frames of no time until the worker has refused the file, then the pop-up's outro.
    const auto refused = [&] {
        auto* v = popup->Player()->GetVideoPlayer();
        return v && !v->IsPreparing() && !v->PrepareError().empty();
    };
    for (int i = 0; i < 100000 && !refused(); ++i) Step(1, 0.f);
    Step(60);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logged("crossPromoCachedVideo")) << "the refused file is reported";
}

// A stored video that the player cannot open would otherwise be offered again at every turn of
// its ad, so the ad would never show its video again on this install.
TEST_F(CrossPromotionPlayerTest, AStoredVideoThePlayerRefusesLeavesTheCacheSoItIsFetchedAgain) {
    Settings().maxAdDownloadTime = 10000;
    const std::string url = "https://cdn.example/ads/pattern.mp4";
    auto clip = Engine::Files::ReadAllBytes(TestSupport::SourceRoot() /
                                            "tests/support/data/video/pattern-h264.mp4");
    ASSERT_TRUE(clip.has_value());
    StoreVideo(url, std::vector<std::uint8_t>(clip->begin(), clip->begin() + 700));
    Deliver({{"a", "loc", "Sister game", url, 0, "active", 0}}, {{"loc", "Interstitial"}});
    ASSERT_TRUE(m_manager->Cache().IsVideoCached(url, false));
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const auto refused = [&] {
        auto* v = popup->Player()->GetVideoPlayer();
        return v && !v->IsPreparing() && !v->PrepareError().empty();
    };
    for (int i = 0; i < 100000 && !refused(); ++i) Step(1, 0.f);
    ASSERT_TRUE(refused());
    Step(2);
    EXPECT_FALSE(m_manager->Cache().IsVideoCached(url, false));
    EXPECT_FALSE(fs::exists(CrossPromotionCache::ComposeVideoPath(url, "mp4")));
}

TEST_F(CrossPromotionPlayerTest, TheBannerHandsBackOfflineAndOnAFailureThenRemovesItself) {
    struct Case {
        bool online;
        int displayed;
        int failed;
    };
    for (const Case c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
        SCOPED_TRACE(c.online);
        Restart();
        SetOnline(true);
        // No video and no backup image: online the ad can only fail.
        Deliver({{"a", "loc", "Banner ad", "", 0, "active", 1000}}, {{"loc", "Banner"}});
        ASSERT_TRUE(m_display->CanShowCrossPromotionBanner());
        int displayed = 0, failed = 0;
        m_display->ShowCrossPromotionBanner([&] { ++displayed; }, [&] { ++failed; });
        ASSERT_NE(m_display->Banner(), nullptr);
        SetOnline(c.online);
        Step(5);
        EXPECT_EQ(displayed, c.displayed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(m_display->Banner(), nullptr) << "the banner made room";
    }
    SetOnline(false);
    EXPECT_FALSE(m_display->CanShowCrossPromotionBanner());
}

// The ads manager keeps its banner slot busy until one of the two answers comes: a banner that
// cannot be made must answer failed, once, and leave nothing on screen.
TEST_F(CrossPromotionPlayerTest, ABannerThatCannotBeMadeAnswersFailedAtOnce) {
    Deliver({{"a", "loc", "Banner ad", "", 0, "active", 1000}}, {{"loc", "Banner"}});
    ASSERT_TRUE(m_display->CanShowCrossPromotionBanner());
    m_interface->m_bannerTemplate = nullptr;
    int displayed = 0, failed = 0;
    m_display->ShowCrossPromotionBanner([&] { ++displayed; }, [&] { ++failed; });
    EXPECT_EQ(displayed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(m_display->Banner(), nullptr);
}

TEST_F(CrossPromotionPlayerTest, SoundIsMutedWhileANetworkAdShowsAndBackAfterItShowedOrFailed) {
    Deliver({{"a", "loc", "A", "", 0, "empty", 1000}},
            {{"loc", "Ambient", "{}", true, false, false}});
    auto* player = MakePlayer(Location("Ambient"));
    using TNAds::Ads::AdEvents;
    EXPECT_FALSE(player->IsAudioMuted());
    AdEvents::SendAdStartedShowEvent();
    EXPECT_TRUE(player->IsAudioMuted());
    AdEvents::SendAdShownEvent("after_results");
    EXPECT_FALSE(player->IsAudioMuted());
    AdEvents::SendAdStartedShowEvent();
    AdEvents::SendAdFailedShowEvent();
    EXPECT_FALSE(player->IsAudioMuted()) << "a failed network ad ends the silence too";
}

TEST_F(CrossPromotionPlayerTest, PressingAnAdOpensOnlyLinksThatPassTheSchemeCheck) {
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {{"https://store.example/sister", true},
                          {"market://details?id=com.example.sister", true},
                          {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Restart();
        m_platform.linkOpener->opened.clear();
        AdSpec ad{"a", "loc", "A", "", 0, "empty", 60000};
        ad.actionUrl = c.link;
        Deliver({ad}, {{"loc", "Interstitial"}});
        int finished = 0;
        auto* popup = OpenPopup(&finished);
        Step(2);
        popup->PressedAdd();
        Step(60);
        EXPECT_EQ(m_platform.linkOpener->opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(finished, 1) << "pressing the ad closes the pop-up";
    }
    EXPECT_EQ(Events("tarnel_intersitial_clicked"), 5);
}

}  // namespace
