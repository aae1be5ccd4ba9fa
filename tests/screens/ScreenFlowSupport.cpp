/*
 * Runs the game's start-up scene frame by frame for the screen tests and stands in for its
 * services. Start-up calls the installed factories, which build the doubles and leave plain
 * pointers to the analytics and ads doubles in the fixture, so a test can read what was sent and
 * decide when an ad answers. Taps go in as pointer events and take effect through stepped frames.
 * The order matters: factories and a world must exist before the scene loads, and the world is
 * destroyed before the game state is reset.
 */
#include "ScreenFlowSupport.h"

#include <cmath>

#include "core/Bootstrap.h"
#include "core/Tarnel.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "screens/ProgressReward/PopUpProgressReward.h"
#include "screens/ScreenStack/Screen.h"
#include "screens/ScreenStack/ScreenManager.h"

namespace ScreensTest {

namespace {

// The type prefix keeps values apart that print alike: an int 1 gives "i:1", a long 1 gives "l:1".
// A value of none of these four types gives "?".
std::string Describe(const TNCore::Utils::JsonValue& value) {
    if (const bool* b = value.GetBool()) return std::string("b:") + (*b ? "true" : "false");
    if (const std::int32_t* i = value.GetInt()) return "i:" + std::to_string(*i);
    if (const std::int64_t* l = value.GetLong()) return "l:" + std::to_string(*l);
    if (const std::string* s = value.GetString()) return "s:" + *s;
    return "?";
}

const char* StateName(TNAnalytics::IAnalyticsHandler::ProgressState state) {
    switch (state) {
        case TNAnalytics::IAnalyticsHandler::ProgressState::START:
            return "START";
        case TNAnalytics::IAnalyticsHandler::ProgressState::COMPLETE:
            return "COMPLETE";
        case TNAnalytics::IAnalyticsHandler::ProgressState::FAIL:
            return "FAIL";
    }
    return "?";
}

}  // namespace

// An empty parameter list still logs "name{}", while the overload without parameters logs the bare
// name.
void AnalyticsRecorder::SendEvent(const std::string& name, const std::vector<Param>& parameters) {
    std::string line = name + "{";
    for (std::size_t i = 0; i < parameters.size(); ++i)
        line += (i ? "," : "") + parameters[i].name + "=" + Describe(parameters[i].value);
    log.push_back(line + "}");
}

void AnalyticsRecorder::SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase,
                                             ProgressState state, std::int32_t score) {
    log.push_back("progress(" + std::to_string(level) + "," + std::to_string(stage) + "," +
                  StateName(state) + "," + std::to_string(score) + ")");
}

// Searching backwards from position 0 can match only at the start of the line, so a prefix found
// later in a line does not count. An empty prefix returns the whole log.
std::vector<std::string> AnalyticsRecorder::Starting(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

// The location is recorded even if the request is never answered. A request made while another is
// pending replaces it, and the earlier callback is dropped without being called.
void ScriptedAds::TryToShowInterstitial(const std::string& location,
                                        std::function<void()> onFinished) {
    interstitialLocations.push_back(location);
    if (!interstitialNeverAnswers && interstitialSeconds < 0.f) {
        if (onFinished) onFinished();
        return;
    }
    m_interstitial = std::move(onFinished);
    m_elapsed = 0.f;
}

// Counts unscaled time, so a pending interstitial is still answered while the game is paused with
// time scale 0.
void ScriptedAds::Update() {
    if (!m_interstitial || interstitialNeverAnswers) return;
    m_elapsed += Engine::Time::UnscaledDeltaTime();
    // Half a frame of slack, so "3 s" answers on the frame that reaches 3 s.
    if (m_elapsed + 1e-4f >= interstitialSeconds) AnswerInterstitial();
}

void ScriptedAds::AnswerInterstitial() {
    // The slot is emptied before the callback runs, so a callback that asks for another
    // interstitial does not have its new request wiped. With nothing pending this does nothing.
    std::function<void()> done = std::move(m_interstitial);
    m_interstitial = nullptr;
    if (done) done();
}

// Clears the slot before calling, as for interstitials, so the callback may request the next
// video.
void ScriptedAds::FinishVideo(VideoResult result) {
    VideoCallback done = std::move(m_video);
    m_video = nullptr;
    if (done) done(result);
}

void ScreenFlowFixture::SetUp() {
    // Opened afresh at every start: a test of several starts calls TearDown and SetUp between.
    TestSupport::UseDataFolder(m_data.Path());
    Engine::Screen::SetSize(720, 1280);
    m_world = std::make_unique<Engine::World>();
    InstallFactories();
}

void ScreenFlowFixture::InstallFactories() {
    auto& f = TNCore::Bootstrap::Factories();
    TestSupport::CallJournal* journal = &m_calls;
    // No backend in these tests: the game runs on its packaged documents.
    f.server = [journal] { return std::make_unique<TestSupport::ServerDouble>(journal); };
    f.playerHandler = [journal] {
        return std::make_unique<TestSupport::PlayerHandlerDouble>(journal);
    };
    // The caller owns the recorder; m_analytics only points at it. Each start-up builds a new one,
    // so the log holds the events of the latest start only.
    f.analyticsHandler = [this] {
        auto recorder = std::make_unique<AnalyticsRecorder>();
        m_analytics = recorder.get();
        return recorder;
    };
    f.analyticsManager = nullptr;
    f.adsManager = [this](Engine::GameObject& host) -> TNAds::IAdsManager* {
        m_ads = host.AddComponent<ScriptedAds>();
        if (m_configureAds) m_configureAds(*m_ads);
        return m_ads;
    };
    f.hapticsManager = [journal](Engine::GameObject& host) -> TNHaptics::Haptics::IHapticsManager* {
        auto* haptics = host.AddComponent<TestSupport::HapticsManagerDouble>();
        haptics->SetJournal(journal);
        return haptics;
    };
    // Runs last, so a test can replace any factory set above.
    if (m_moreFactories) m_moreFactories(f);
}

void ScreenFlowFixture::TearDown() {
    m_world.reset();
    // The end of a run of the game; the next SetUp starts another one.
    TestSupport::ResetGameState();
}

// A savedLevel of 0 means "write nothing", not "save level 0". For 6, the scene loads twice: one
// run to store 6, then the run under test. A failed ASSERT_TRUE leaves only this function, and the
// calling test goes on.
void ScreenFlowFixture::Boot(int savedLevel) {
    // Installed again although SetUp did it, so that m_moreFactories set between SetUp and Boot
    // takes effect.
    InstallFactories();
    if (savedLevel) {
        // An earlier run reached the level: it saved its progress and the process ended.
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
        Step();
        Tarnel::SetInt("progress_manager_level", savedLevel);
        Tarnel::Save();
        m_world.reset();
        TestSupport::ResetGameState();
        InstallFactories();
        m_world = std::make_unique<Engine::World>();
    }
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    Step(3);
}

void ScreenFlowFixture::Relaunch() {
    m_world.reset();
    TestSupport::ResetGameState();
    // Closes the store without saving: only what reached the disk survives.
    TestSupport::UseDataFolder(m_data.Path());
    m_world = std::make_unique<Engine::World>();
    // Called without a level, so progress comes from the data folder alone.
    Boot();
}

void ScreenFlowFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the tick, so code in the frame already sees the new time.
        m_clock.Advance(17);
        m_world->Tick(1.f / 60.f);
    }
}

void ScreenFlowFixture::StepSeconds(float seconds) {
    // Rounds to the nearest frame: 1.45 s runs 87 frames. Truncating could lose a frame when the
    // product falls just below a whole number.
    Step(static_cast<int>(std::lround(seconds * 60.f)));
}

// Press and release fall in separate frames, so each tap costs two frames and both have been
// processed on return.
void ScreenFlowFixture::Tap(float x, float y) {
    Engine::Input::FeedPointerDown({x, y});
    Step();
    Engine::Input::FeedPointerUp({x, y});
    Step();
}

// Makes at most one tap per call, so it is meant to be called repeatedly, as in a StepUntil
// condition. False can also mean that a pop-up is up but not ready to be pressed.
bool ScreenFlowFixture::AnswerBetweenLevelPopUps() {
    // Where the pop-ups' buttons sit on the 720x1280 screen.
    constexpr float kNoThanksX = 360.f, kNoThanksY = 330.f;
    constexpr float kBoxCloseX = 360.f, kBoxCloseY = 160.f;
    auto* reward = Engine::FindObjectOfType<TNGameplay::PopUpProgressReward>();
    if (reward && !reward->IsClosing()) {
        Engine::GameObject* noThanks = reward->m_noThanksButton.Get();
        if (noThanks && noThanks->activeInHierarchy()) {
            Tap(kNoThanksX, kNoThanksY);
            return true;
        }
    }
    // The prize box: a chest for each key, then "close" once it shows. The cosmetic unlock
    // pop-up over it closes by itself.
    auto* box = Engine::FindObjectOfType<TNGameplay::PopUpPrizeBox>();
    if (!box || box->IsClosing() || Engine::FindObjectOfType<TNGameplay::PopUpCosmeticUnlock>())
        return false;
    if (box->KeyIndex() >= 0) {
        const auto& cells = box->Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            TNGameplay::PrizeBoxCell* cell = cells[i].Get();
            // Takes the first chest still closed. Its place in Cells() is also its place on the
            // screen, so both must keep the same order.
            if (!cell || cell->IsOpen()) continue;
            const glm::vec2 at = ChestOnScreen(static_cast<int>(i));
            Tap(at.x, at.y);
            return true;
        }
        return false;
    }
    Engine::GameObject* close = box->m_closeButton.Get();
    if (close && close->activeInHierarchy()) {
        Tap(kBoxCloseX, kBoxCloseY);
        return true;
    }
    return false;
}

// Index 5 is column 2, row 1, which gives (560, 680). Rows go down the screen as y falls, because
// the origin is at the bottom left.
glm::vec2 ScreenFlowFixture::ChestOnScreen(int index) {
    // Three rows of three chests, 200 pixels apart, the middle one at (360, 680).
    return {160.f + 200.f * static_cast<float>(index % 3),
            880.f - 200.f * static_cast<float>(index / 3)};
}

std::string ScreenFlowFixture::TopScreen() const {
    auto* screens = TNUserInterface::ScreenManager::Instance();
    // Without a screen manager the answer is "none" too, the same as for an empty stack.
    TNUserInterface::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
    return top ? top->gameObject()->name() : "none";
}

int ScreenFlowFixture::SavedLevel() const {
    // Reads the key that Boot writes; a store without it gives 0, the same as a saved level 0.
    return Tarnel::GetInt("progress_manager_level", 0);
}

}  // namespace ScreensTest
