#pragma once
// Fixture of the screen tests: the real start-up scene in a fresh World over the game's assets,
// with the save store in a temporary folder, the platform fakes, a fake clock, and recording
// doubles for analytics, haptics and a scripted ads service (interstitials answered at once,
// after a delay or never; rewarded videos answered by the test). Singletons and event hubs start
// empty (support/TestContext.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/Bootstrap.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Services/IAdsManager.h"
#include "core/Services/IAnalyticsHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "support/FakeClock.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace ScreensTest {

/// Keeps every analytics call as one line, parameters with their types:
/// "vantro3d_game_over_stats{level_id=s:B01,level_number=i:1,...}" and "progress(0,0,START,0)".
class AnalyticsRecorder : public TNAnalytics::IAnalyticsHandler {
public:
    void Initialize(const std::optional<std::string>&) override {}
    void SendEvent(const std::string& name) override { log.push_back(name); }
    void SendEvent(const std::string& name, const std::string& parameter,
                   const TNCore::Utils::JsonValue& value) override {
        SendEvent(name, std::vector<Param>{{parameter, value}});
    }
    void SendEvent(const std::string& name, const std::vector<Param>& parameters) override;
    void SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                              ProgressState state, std::int32_t score) override;
    void SetUserId(const std::string&) override {}
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}

    /// Lines that start with the text.
    std::vector<std::string> Starting(const std::string& prefix) const;
    int Count(const std::string& prefix) const { return static_cast<int>(Starting(prefix).size()); }

    std::vector<std::string> log;
};

/// The ads service as the screens see it. Interstitials: `interstitialSeconds` < 0 answers inside
/// the request, >= 0 answers that many real seconds later (from the frame loop), and
/// `interstitialNeverAnswers` keeps the request unanswered. Rewarded videos wait for
/// FinishVideo.
class ScriptedAds : public Engine::Behaviour, public TNAds::IAdsManager {
public:
    void Initialise(IDelegate*) override {}
    void SetGDPRManager(TNGDPR::IGDPRManager*) override {}
    void SetCrossPromotionDisplay(TNCrossPromotion::ICrossPromotionDisplay*) override {}
    void LoadInterstitial() override {}
    void DoOnApplicationPause(bool) override {}
    bool CanShowIntersitial(const std::string&) override { return true; }
    void TryToShowInterstitial(const std::string& location,
                               std::function<void()> onFinished) override;
    bool CanShowUserRequestedAd(const std::string&) override { return true; }
    void ShowUserRequestedAd(const std::string& location, VideoCallback onResult) override {
        videoLocations.push_back(location);
        m_video = std::move(onResult);
    }
    void EnableBannerAds(bool) override {}
    void SetBannerSizeToRegular() override {}
    void SetBannerSizeToRectangular() override {}
    bool AdStarted() const override { return static_cast<bool>(m_interstitial); }
    void Update() override;

    /// Delivers the pending rewarded-video result.
    void FinishVideo(VideoResult result);
    /// Answers the pending interstitial now.
    void AnswerInterstitial();
    bool InterstitialPending() const { return static_cast<bool>(m_interstitial); }

    float interstitialSeconds = -1.f;
    bool interstitialNeverAnswers = false;
    std::vector<std::string> interstitialLocations;
    std::vector<std::string> videoLocations;

private:
    std::function<void()> m_interstitial;
    float m_elapsed = 0.f;
    VideoCallback m_video;
};

class ScreenFlowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the start-up scene (with `savedLevel` as the saved progress) and runs the frames
    /// that bring up the first level and the first screen.
    void Boot(int savedLevel = 0);
    /// The process ends at once, without a pause or a quit (a crash or a kill): what was not
    /// saved to disk is lost. Then the game starts again on the same data folder.
    void Relaunch();
    /// The doubles the start-up sequence builds.
    void InstallFactories();
    /// Runs frames of 1/60 s.
    void Step(int frames = 1);
    /// Runs frames for about `seconds`.
    void StepSeconds(float seconds);
    template <class F>
    bool StepUntil(F condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    /// A press (down, one frame, up) on the play field at canvas pixel (x, y), origin bottom-left.
    void Tap(float x = 360.f, float y = 640.f);
    /// What a player does with the pop-ups between levels, one frame's worth: "No thanks" on a
    /// full progress bar once it shows; in the prize box a chest for each key, then "close".
    /// True when it pressed something.
    bool AnswerBetweenLevelPopUps();
    /// The centre of the prize box's chest `index` (0 top left, row by row) on the screen.
    static glm::vec2 ChestOnScreen(int index);
    /// The name of the top screen, "none" for an empty stack.
    std::string TopScreen() const;
    /// The saved current level index.
    int SavedLevel() const;

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    PlatformFakes::FakePlatform m_platform;
    std::unique_ptr<Engine::World> m_world;
    TestSupport::CallJournal m_calls;
    AnalyticsRecorder* m_analytics = nullptr;
    ScriptedAds* m_ads = nullptr;
    /// How the ads double is set up before start-up builds it (by Boot).
    std::function<void(ScriptedAds&)> m_configureAds;
    /// Further factory changes, applied before every start-up of the test.
    std::function<void(TNCore::Bootstrap::ServiceFactories&)> m_moreFactories;
};

}  // namespace ScreensTest
