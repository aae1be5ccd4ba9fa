// The meta-game page of the UI demo scene, pressed through the real screen (720x1280): the
// experience bar, the live ranking, the resource counter, the score and game-over widgets, the
// sound toggle, the localised label and the reward-offer counter; and the debug menu, which the
// scene holds and which removes itself as this build ships.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/Analytics/Schemas.h"
#include "screens/Debug/TarnelDebugMenu.h"
#include "screens/Widgets/TemplateSlot.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"

namespace {

class UiDemoMetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousSink =
            Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
                if (level == Engine::LogLevel::Error) m_problems.push_back(line);
            });
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
        m_world = std::make_unique<Engine::World>();
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("UIDemo"), nullptr);
        for (Engine::GameObject* go : m_world->AllObjects())
            if (go->name() == "Canvas" && !go->ParentObject()) m_canvas = go->transform();
        ASSERT_NE(m_canvas, nullptr);
        Step(60);
    }
    void TearDown() override {
        TestSupport::ShutDown(m_world);
        Engine::Log::SetSink(m_previousSink);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world->Tick(1.f / 60.f);
    }
    Engine::Transform* At(const std::string& path) const { return m_canvas->Find(path); }
    void Tap(const std::string& path) {
        Engine::Transform* t = At(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path;
        const glm::vec2 at = t->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
    std::string TextAt(const std::string& path) const {
        Engine::Transform* t = At(path);
        Engine::Text* text = t ? t->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    bool Active(const std::string& path) const {
        Engine::Transform* t = At(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    std::string Problems() const {
        std::string all;
        for (const auto& p : m_problems) all += p + "\n";
        return all;
    }

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    Engine::Log::Sink m_previousSink;
    std::vector<std::string> m_problems;
    std::unique_ptr<Engine::World> m_world;
    Engine::Transform* m_canvas = nullptr;
};

TEST_F(UiDemoMetaTest, TheDebugMenuIsInTheSceneAndGoneOnceItWasFirstEnabled) {
    bool slotFound = false;
    for (Engine::GameObject* go : m_world->AllObjects())
        if (auto* slot = go->GetComponent<TNGameplay::TemplateSlot>();
            slot && go->name() == "DebugMenuSlot")
            slotFound = slot->m_template.Get() != nullptr;
    EXPECT_TRUE(slotFound) << "the scene holds the menu's template";
    EXPECT_EQ(m_world->FindObjectOfType<TNDebug::DebugMenu::TarnelDebugMenu>(true), nullptr);
    EXPECT_EQ(m_world->FindObjectOfType<TNDebug::DebugMenu::TarnelDebugPage>(true), nullptr);
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

TEST_F(UiDemoMetaTest, EachMetaGameWidgetAnswersItsButtons) {
    EXPECT_FALSE(Active("MetaPage"));
    Tap("MetaOpen");
    ASSERT_TRUE(Active("MetaPage"));
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    ASSERT_NE(analytics, nullptr);
    auto offers = analytics->GetOpenEvent<TNAnalytics::RewardAdOfferedSchema>();
    ASSERT_NE(offers, nullptr) << "the page counts the reward offer it shows";
    EXPECT_EQ(offers->OfferedCount(), 1);

    // Experience: 100, 250, 500 XP; two gifts of 60 reach level 2 at (120 - 100) / 150.
    const std::string bar = "MetaPage/Experience/ExperienceBar/";
    EXPECT_EQ(TextAt(bar + "Level"), "Lv 1 ");
    Tap("MetaPage/GiveXP");
    Tap("MetaPage/GiveXP");
    EXPECT_EQ(TextAt(bar + "Level"), "Lv 2 ");
    EXPECT_EQ(TextAt(bar + "NextLevel"), "Lv 3 ");
    Step(60);
    EXPECT_NEAR(At(bar + "Fill")->GetComponent<Engine::Image>()->fillAmount(), 20.f / 150.f, 1e-4f);
    EXPECT_EQ(Engine::Preferences::Default().GetInt("current_level", -1), 1);

    // Ranking: the local player is fifth, in the extra row, until two presses lift it to second.
    const std::string table = "MetaPage/Ranking/RankingTable/";
    EXPECT_EQ(TextAt(table + "Row0/Name"), "Ada");
    EXPECT_EQ(TextAt(table + "Row0/Points"), "40 pts");
    EXPECT_EQ(TextAt(table + "Row2/Name"), "Cy");
    EXPECT_TRUE(Active(table + "Extra"));
    EXPECT_EQ(TextAt(table + "Extra/Name"), "You");
    EXPECT_EQ(TextAt(table + "Extra/Position"), "5");
    Tap("MetaPage/AddPoints");
    Tap("MetaPage/AddPoints");
    EXPECT_EQ(TextAt(table + "Row1/Name"), "You");
    EXPECT_EQ(TextAt(table + "Row1/Points"), "35 pts");
    EXPECT_FALSE(Active(table + "Extra"));

    // Resources: counts up to 100, a purchase too dear changes nothing, one of 60 counts down.
    const std::string gems = "MetaPage/Resources/ResourceCounter/Value";
    EXPECT_EQ(TextAt(gems), "Gems: 0");
    Tap("MetaPage/AddGems");
    Step(60);
    EXPECT_EQ(TextAt(gems), "Gems: 100");
    Tap("MetaPage/BuyGems");
    Tap("MetaPage/BuyGems");  // 40 left: refused
    Step(60);
    EXPECT_EQ(TextAt(gems), "Gems: 40");
    EXPECT_EQ(Engine::Preferences::Default().GetString("Resource_gems"), "40");

    // Score: three tens, then the end of the game: a new best, saved.
    Tap("MetaPage/AddScore");
    Tap("MetaPage/AddScore");
    Tap("MetaPage/AddScore");
    EXPECT_EQ(TextAt("MetaPage/Score/ScoreGame/Score"), "30");
    EXPECT_FALSE(Active("MetaPage/GameOver"));
    Tap("MetaPage/EndGame");
    const std::string over = "MetaPage/GameOver/ScoreGameOver/";
    EXPECT_EQ(TextAt(over + "Score"), "30 pts");
    EXPECT_EQ(TextAt(over + "Best"), "0 pts");
    EXPECT_TRUE(Active(over + "BestTag"));
    EXPECT_FALSE(Active(over + "DailyBestTag"));
    EXPECT_EQ(Engine::Preferences::Default().GetInt("bestScoreDetaulf", -1), 30);
    // A second game of 10 beats neither best.
    Tap("MetaPage/AddScore");
    Tap("MetaPage/EndGame");
    EXPECT_EQ(TextAt(over + "Score"), "10 pts");
    EXPECT_EQ(TextAt(over + "Best"), "30 pts");
    EXPECT_FALSE(Active(over + "BestTag"));

    // The sound toggle follows music and switches sound effects with it.
    auto* audio = TNCore::Revovavo::Instance().Audio();
    ASSERT_NE(audio, nullptr);
    const bool musicBefore = audio->GetMusicEnabled();
    Tap("MetaPage/SoundToggle/SoundToggle");
    EXPECT_EQ(audio->GetMusicEnabled(), !musicBefore);
    EXPECT_EQ(audio->GetSFXEnabled(), !musicBefore);
    EXPECT_EQ(Active("MetaPage/SoundToggle/SoundToggle/On"), !musicBefore);
    EXPECT_EQ(Active("MetaPage/SoundToggle/SoundToggle/Off"), musicBefore);

    // The localised label.
    EXPECT_EQ(TextAt("MetaPage/TextLookup"), "Vantro 3D");
    Tap("MetaPage/NextText");
    EXPECT_EQ(TextAt("MetaPage/TextLookup"), "Looked up in the text table");

    Tap("MetaPage/Close");
    EXPECT_FALSE(Active("MetaPage"));
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

}  // namespace
