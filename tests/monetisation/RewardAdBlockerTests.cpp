// The reward-ad blocker in the ads manager's rewarded flow, over a scripted provider on the root
// canvas, in frames of 0.1 s: when it retries and when it gives up for each setting (bad values
// included), settings that vanish while it is open, a video that opens, and the back key.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/Events/CoreEvents.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/UI/CoreUI.h"
#include "core/UI/RewardAdBlocker.h"
#include "engine/io/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "monetisation/Ads/AdEvents.h"
#include "settings/GameSettings.h"

namespace AdsTests {
namespace {

using TNAds::Ads::AdEvents;
using TNAds::Ads::AdsProviderBase;
using TNCore::UI::PopUpBase;
using TNCore::UI::RewardAdBlocker;
using Result = TNAds::IAdsManager::VideoResult;

// The game's delegate: the packaged blocker template.
class BlockerDelegate : public TNAds::IAdsManager::IDelegate {
public:
    Engine::GameObject* GetRewardAdBlocker() override { return blockerTemplate.Get(); }
    Engine::Ref<Engine::GameObject> blockerTemplate;
};

constexpr int NEVER = -1;

class RewardAdBlockerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        m_canvas = canvasObject->AddComponent<Engine::Canvas>();
        auto* coreInterface = Engine::GameObject::Create("CoreUIInterface")
                                  ->AddComponent<TNCore::Interface::CoreUIInterface>();
        coreInterface->m_canvas = m_canvas;
        m_coreUI.Initialise(coreInterface);
        // The pop-ups need the core UI's canvas: register the services again with it.
        auto& locator = TNCore::Revovavo::Instance();
        locator.Reset();
        locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, &m_coreUI,
                                       nullptr);
        locator.InitialiseGameSettingsRevovavo(&m_settings);
        locator.InitialiseAnalyticsRevovavo(&m_events, &m_records);
        m_delegate.blockerTemplate =
            Engine::Resources::LoadTemplate(RewardAdBlocker::TEMPLATE_PATH);
        ASSERT_NE(m_delegate.blockerTemplate.Get(), nullptr);
        AdEvents::AdFailedShow().Add(Engine::HandlerKey(this),
                                     [this] { m_results.push_back("AdFailedShow@" + Now()); });
    }

    /// The blocker settings group as JSON; the manager is built over them.
    void Build(const std::string& blockerJson) {
        UseSettings(R"({"adPlacementProviderWaterfall": {"reward": ["IronSource"]},
                        "adSettings": {"rewardAdBlockerSettings": )" +
                    blockerJson + "}}");
        Engine::GameObject* host = Engine::GameObject::Create("AdsManager");
        m_manager = host->AddComponent<TNAds::Ads::AdsManager>();
        m_manager->Initialise(&m_delegate);
        ASSERT_EQ(m_providers.size(), 1u);
    }

    std::string Now() const {
        return std::to_string(m_frame / 10) + "." + std::to_string(m_frame % 10);
    }

    /// Requests a video at `location` and runs `frames` frames. Every show attempt is answered
    /// with a failure of `code` `answerFrames` frames after it (NEVER: no answer); `onFrame` runs
    /// before each frame. Returns the attempts' times and the results with their times.
    std::string Play(const std::string& location, int answerFrames, int code, int frames,
                     const std::function<void(int)>& onFrame = nullptr) {
        const std::string attempt = "ShowRewardedVideo(" + location + ")";
        std::string attempts = "attempts";
        std::multimap<int, int> due;  // frame -> attempt
        int seen = 0;
        m_manager->ShowUserRequestedAd(location, [this](Result r) {
            m_results.push_back(std::string(ResultName(r)) + "@" + Now());
        });
        EXPECT_NE(m_manager->GetOpenRewardAdBlocker(), nullptr);
        for (;;) {
            // New attempts and the answers due now; an answer may start a new attempt at once,
            // but never more than one per answer (a bounded number of passes shows it).
            for (int pass = 0; pass < 4; ++pass) {
                for (int n = m_providers[0]->Calls(attempt); seen < n; ++seen) {
                    attempts += " " + Now();
                    if (answerFrames != NEVER) due.emplace(m_frame + answerFrames, seen);
                }
                auto now = due.equal_range(m_frame);
                if (now.first == now.second) break;
                due.erase(now.first, now.second);
                AdsProviderBase::OnRewardedVideoAdShowFailed(code, "No ads");
            }
            if (m_frame == frames) break;
            if (onFrame) onFrame(m_frame);
            ++m_frame;
            Run(0.1f);
        }
        std::string results;
        for (const auto& r : m_results) results += " " + r;
        return attempts + ";" + results;
    }

    Engine::Canvas* m_canvas = nullptr;
    TNCore::UI::CoreUI m_coreUI;
    BlockerDelegate m_delegate;
    std::vector<std::string> m_results;
    int m_frame = 0;
};

TEST_F(RewardAdBlockerTest, RetriesEveryIntervalForTheDurationThenEndsWithFailed) {
    struct Row {
        const char* what;
        const char* settings;
        const char* location;
        int answerFrames;
        int code;
        const char* expected;
    };
    const Row rows[] = {
        {"every attempt fails at once: one more attempt when the window closes",
         R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 2000})",
         "skip_level", 0, 509, "attempts 0.0 0.3 0.6 0.9 1.0; Failed@1.0 AdFailedShow@1.0"},
        {"answers slower than the interval: the retry waits for the answer",
         R"({"enabled": true, "duration": 2000, "retryInterval": 300, "overtimeToKill": 1500})",
         "skip_level", 5, 509, "attempts 0.0 0.5 1.0 1.5; Failed@2.0 AdFailedShow@2.0"},
        {"no answer ever: killed the overtime after the window closed",
         R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 2000})",
         "skip_level", NEVER, 509, "attempts 0.0; Failed@3.0 AdFailedShow@3.0"},
        {"no connection: no retries",
         R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 2000})",
         "skip_level", 2, 520, "attempts 0.0; FailedNoInternet@0.2 AdFailedShow@0.2"},
        {"empty location: retries ask for nothing, so the overtime ends it",
         R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 2000})", "",
         0, 509, "attempts 0.0; Failed@3.0 AdFailedShow@3.0"},
        // Bad values: never more than one attempt a frame, and always an end.
        {"retryInterval 0: one attempt after each failure",
         R"({"enabled": true, "duration": 500, "retryInterval": 0, "overtimeToKill": 1000})",
         "skip_level", 0, 509, "attempts 0.0 0.1 0.2 0.3 0.4 0.5; Failed@0.5 AdFailedShow@0.5"},
        {"retryInterval negative: as 0",
         R"({"enabled": true, "duration": 500, "retryInterval": -100, "overtimeToKill": 1000})",
         "skip_level", 0, 509, "attempts 0.0 0.1 0.2 0.3 0.4 0.5; Failed@0.5 AdFailedShow@0.5"},
        {"duration 0: the first frame makes the last attempt",
         R"({"enabled": true, "duration": 0, "retryInterval": 300, "overtimeToKill": 1000})",
         "skip_level", 0, 509, "attempts 0.0 0.1; Failed@0.1 AdFailedShow@0.1"},
        {"duration 0, no answer, overtimeToKill below 1000: waits 1 s",
         R"({"enabled": true, "duration": 0, "retryInterval": 300, "overtimeToKill": 400})",
         "skip_level", NEVER, 509, "attempts 0.0; Failed@1.1 AdFailedShow@1.1"},
        {"overtimeToKill negative: waits 1 s",
         R"({"enabled": true, "duration": 300, "retryInterval": 1000, "overtimeToKill": -5})",
         "skip_level", NEVER, 509, "attempts 0.0; Failed@1.3 AdFailedShow@1.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Build(row.settings);
        m_results.clear();
        m_frame = 0;
        EXPECT_EQ(Play(row.location, row.answerFrames, row.code, 60), row.expected);
        // Gone, and nothing more after the end.
        EXPECT_EQ(m_manager->GetOpenRewardAdBlocker(), nullptr);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
        EXPECT_FALSE(m_manager->AdStarted());
        Engine::Object::DestroyImmediate(m_manager->gameObject());
        m_providers.clear();
        m_journal.clear();
    }
}

TEST_F(RewardAdBlockerTest, SettingsThatVanishEndTheFlowAfterTheOvertime) {
    const char* settings =
        R"({"enabled": true, "duration": 60000, "retryInterval": 300, "overtimeToKill": 400})";
    struct Row {
        const char* what;
        bool documentGone;
    };
    for (const Row& row : {Row{"no document", true}, Row{"no blocker group", false}}) {
        SCOPED_TRACE(row.what);
        Build(settings);
        m_results.clear();
        m_frame = 0;
        const std::string result = Play("skip_level", NEVER, 509, 60, [&](int frame) {
            if (frame != 5) return;
            if (row.documentGone)
                m_settings.settings = nullptr;
            else
                UseSettings(R"({"adSettings": {"bannerCountUpTime": 30000}})");
        });
        // From the frame after the loss, 1 s (the least overtime) to the end.
        EXPECT_EQ(result, "attempts 0.0; Failed@1.5 AdFailedShow@1.5");
        EXPECT_EQ(m_manager->GetOpenRewardAdBlocker(), nullptr);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
        Engine::Object::DestroyImmediate(m_manager->gameObject());
        m_providers.clear();
        m_journal.clear();
    }
}

TEST_F(RewardAdBlockerTest, AVideoThatOpensRemovesTheBlockerAndPlaysOn) {
    Build(R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 1000})");
    Play("skip_level", 0, 509, 4);  // failed at 0.0, retried at 0.3
    ASSERT_NE(m_manager->GetOpenRewardAdBlocker(), nullptr);
    AdsProviderBase::OnRewardedVideoAdOpened();
    EXPECT_EQ(m_manager->GetOpenRewardAdBlocker(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    Run(0.1f, 30);
    EXPECT_EQ(m_providers[0]->Calls("ShowRewardedVideo(skip_level)"), 2);
    AdsProviderBase::OnRewardedVideoAdRewarded(TNAds::Ads::AdPlacement("skip_level", "Skip", 1));
    AdsProviderBase::OnRewardedVideoAdClosed();
    EXPECT_EQ(m_results, (std::vector<std::string>{"Finished@0.4"}));
}

TEST_F(RewardAdBlockerTest, TheBackKeyClosesTheBlockerAndEndsTheFlowWithFailed) {
    Build(R"({"enabled": true, "duration": 5000, "retryInterval": 300, "overtimeToKill": 1000})");
    Play("skip_level", NEVER, 509, 5);
    ASSERT_NE(m_manager->GetOpenRewardAdBlocker(), nullptr);
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 1);
    TNCore::Events::CoreEvents::SendSystemBackPressedEvent();
    Run(0.1f, 5);  // the outro
    EXPECT_EQ(m_results, (std::vector<std::string>{"Failed@0.5", "AdFailedShow@0.5"}));
    EXPECT_EQ(m_manager->GetOpenRewardAdBlocker(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(m_manager->AdStarted());
    // The attempt still in flight answers late: the caller has had its one result, and no
    // blocker retries any more.
    AdsProviderBase::OnRewardedVideoAdShowFailed(509, "No ads");
    Run(0.1f, 60);
    EXPECT_EQ(m_results.size(), 3u);  // only the late failure's AdFailedShow
    EXPECT_EQ(m_providers[0]->Calls("ShowRewardedVideo(skip_level)"), 1);
}

TEST_F(RewardAdBlockerTest, AFirstAttemptThatFailsBeforeTheBlockerOpensLeavesNoBlocker) {
    Build(R"({"enabled": true, "duration": 1000, "retryInterval": 300, "overtimeToKill": 1000})");
    // The provider answers during the request itself, before the blocker would open.
    AdEvents::AdStartedShow().Add(Engine::HandlerKey(this, 2), [] {
        AdsProviderBase::OnRewardedVideoAdShowFailed(509, "No ads");
    });
    m_manager->ShowUserRequestedAd("skip_level",
                                   [this](Result r) { m_results.push_back(ResultName(r)); });
    EXPECT_EQ(m_manager->GetOpenRewardAdBlocker(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    Run(0.1f, 40);
    // One result and one AdFailedShow: no blocker left over to retry or be killed later.
    EXPECT_EQ(m_results, (std::vector<std::string>{"Failed", "AdFailedShow@0.0"}));
    EXPECT_EQ(m_providers[0]->Calls("ShowRewardedVideo(skip_level)"), 1);
}

}  // namespace
}  // namespace AdsTests
