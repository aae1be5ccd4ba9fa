// The interstitial a player meets: the real start-up scene with the real ads manager over the
// desktop ad-mediation stand-in (no presenter, so its panel closes by itself), a fresh install
// that plays past the first-run delay of the packaged settings and wins the first level with
// on-screen drags. At level complete the interstitial opens, closes, is counted and the sound
// comes back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenFlowSupport.h"
#include "backend/Server.h"
#include "core/Audio/AudioInterface.h"
#include "core/Locator/AdsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/UI/RewardAdBlocker.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "monetisation/Ads/AdEvents.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopAdMediation.h"
#include "screens/Ads/AdsInterface.h"
#include "screens/Ads/InterstitialManager.h"
#include "screens/Screens/GameScreen.h"
#include "support/PlayerDrags.h"

namespace {

using TNAds::Ads::AdEvents;

class AdsInterstitialPlayTest : public ScreensTest::ScreenFlowFixture {
protected:
    void SetUp() override {
        m_moreFactories = [](TNCore::Bootstrap::ServiceFactories& f) {
            f.server = [] { return std::make_unique<TNServer::Server>(); };
            f.adsManager = TNCore::Bootstrap::ProductFactories().adsManager;
        };
        ScreenFlowFixture::SetUp();
        Platform::DesktopAdMediation::Options options;
        options.autoCloseSeconds = 1.f;
        m_sdk = std::make_shared<Platform::DesktopAdMediation>(options);
        Platform::Services::Install<Platform::IAdMediation>(m_sdk);
        const Engine::HandlerKey key(this);
        AdEvents::AdStartedShow().Add(key, [this] { ++m_started; });
        AdEvents::InterstitialAdShown().Add(key, [this](const std::string& l) { m_shownAt += l; });
        AdEvents::AdShown().Add(key, [this](const std::string&) { ++m_ended; });
        GameplayEvents::LevelComplete.Add(key, [this] { ++m_wins; });
    }
    float Sfx() const {
        auto* audio = Engine::FindObjectOfType<TNAudio::Interface::AudioInterface>();
        auto mixer = audio ? audio->GetAudioMixer() : nullptr;
        return mixer ? mixer->EffectiveVolume(mixer->FindGroup("SFX")) : -1.f;
    }

    std::shared_ptr<Platform::DesktopAdMediation> m_sdk;
    int m_started = 0;
    int m_ended = 0;
    int m_wins = 0;
    std::string m_shownAt;
};

TEST_F(AdsInterstitialPlayTest,
       AWinAfterTheStartDelaysMeetsOneInterstitialThatEndsCountedAndHeard) {
    Boot();
    ASSERT_EQ(TopScreen(), "GameScreen(Clone)");
    const float heard = Sfx();
    ASSERT_GT(heard, 0.f);
    // A first run shows no interstitial before "firstTimeInterstitialStartDelay" (120 s).
    StepSeconds(121.f);
    EXPECT_EQ(m_started, 0);

    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    Level* level = GameManager::Instance() ? GameManager::Instance()->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    const auto kept = drags.find(level->gameObject()->scene()->name());
    ASSERT_NE(kept, drags.end());
    for (std::size_t shot = 0; shot < kept->second.size() && m_wins == 0; ++shot) {
        TestSupport::PlayerDrag::Across(kept->second[shot]).Play([this] { Step(); });
        StepUntil([&] { return m_wins > 0; }, 300);
    }
    ASSERT_EQ(m_wins, 1);
    ASSERT_TRUE(StepUntil([&] { return m_sdk->CurrentPanel().has_value(); }, 600))
        << "the level-complete interstitial should open";
    EXPECT_EQ(m_sdk->CurrentPanel()->placement, "interstitial_level_complete");
    Step();  // the SDK reports from the frame loop
    EXPECT_TRUE(TNCore::Revovavo::Instance().Ads()->IsAdShowing());
    EXPECT_EQ(Sfx(), 0.f);

    ASSERT_TRUE(StepUntil([&] { return !m_sdk->CurrentPanel().has_value() && m_ended > 0; }, 300));
    Step(2);
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(m_shownAt, "interstitial_level_complete");
    EXPECT_FALSE(TNCore::Revovavo::Instance().Ads()->IsAdShowing());
    EXPECT_EQ(Tarnel::GetInt("interstitials_watched", 0), 1);
    EXPECT_FLOAT_EQ(Sfx(), heard);
    // The game goes on: the overlay is gone and the next level comes.
    auto* interstitials = InterstitialManager::Instance();
    EXPECT_FALSE(interstitials && interstitials->HasPendingRequest());
    EXPECT_TRUE(StepUntil([&] { return TopScreen() == "StartScreen(Clone)"; }, 900));
}

}  // namespace

namespace {

/// The skip button of the game screen through the real ads manager and the desktop stand-in's
/// rewarded panel (no presenter: the video plays its countdown and closes after the reward).
class SkipVideoPlayTest : public AdsInterstitialPlayTest {
protected:
    void PressSkip() {
        GameScreen* hud = Engine::FindObjectOfType<GameScreen>();
        ASSERT_NE(hud, nullptr);
        Engine::GameObject* skip = hud->m_skipButton.Get();
        ASSERT_TRUE(skip && skip->activeInHierarchy());
        const glm::vec2 at = skip->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
};

TEST_F(SkipVideoPlayTest, AWatchedVideoSkipsTheLevelAndOneClosedEarlyDoesNot) {
    Boot();
    ASSERT_EQ(TopScreen(), "GameScreen(Clone)");
    Tap();  // the first press starts the level
    ASSERT_TRUE(StepUntil([&] { return m_sdk->IsRewardedVideoAvailable(); }, 120));

    // Closed before its countdown is over: no reward, so no skip; the game runs on.
    PressSkip();
    ASSERT_TRUE(m_sdk->CurrentPanel().has_value());
    EXPECT_EQ(m_sdk->CurrentPanel()->placement, "skip_level");
    StepSeconds(0.5f);
    m_sdk->PressClose();
    StepSeconds(2.5f);
    EXPECT_EQ(m_wins, 0);
    EXPECT_EQ(TopScreen(), "GameScreen(Clone)");
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(SavedLevel(), 0);

    // Watched to the end: the level is complete and the next one is saved.
    ASSERT_TRUE(StepUntil([&] { return m_sdk->IsRewardedVideoAvailable(); }, 300));
    PressSkip();
    ASSERT_TRUE(m_sdk->CurrentPanel().has_value());
    ASSERT_TRUE(StepUntil([&] { return m_wins > 0; }, 900)) << "the video should skip the level";
    EXPECT_FALSE(m_sdk->CurrentPanel().has_value());
    EXPECT_TRUE(StepUntil([&] { return SavedLevel() == 1; }, 600));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(SkipVideoPlayTest, TheStartUpSceneHandsTheAdsManagerThePackagedRewardAdBlocker) {
    Boot();
    auto* ads = Engine::FindObjectOfType<AdsInterface>();
    ASSERT_NE(ads, nullptr);
    Engine::GameObject* blocker = ads->GetRewardAdBlocker();
    ASSERT_NE(blocker, nullptr) << "a failed video would then fail at once, without retries";
    EXPECT_NE(blocker->GetComponent<TNCore::UI::RewardAdBlocker>(), nullptr);
}

}  // namespace
