// The floor trigger: cut pieces are removed a second after landing, each landing asks the
// current level for a re-count half a second later (and the level reports it as pending until
// then), and the fall sound, haptic and effect keep to their intervals of running play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/FloorTrigger.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelManager.h"
#include "slicing/game/Sliceable.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;

namespace {

// Puts pieces into the floor trigger of a loaded level and watches the outcome through the call
// journal, the level's pending state and a counter of progress updates. Play is not started here,
// because some tests need the intervals to stand still.
class FloorTriggerTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        LoadNow("Main");
        Step();
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        TNServer::ResponseObjectHandler answer;
        answer.AddHit(
            LevelDocument("a", R"({"client_id": "Floor", "min_completion_percentage": 1.0})"));
        answer.AddHelperObject(OrderDocument({"a"}));
        levels->GetLevelData()->GetLevelsSuccess(answer);
        GameManager::Instance()->CleanScenario(0);
        Step(3);
        m_floor = Engine::FindObjectOfType<FloorTrigger>();
        ASSERT_NE(m_floor, nullptr);
        // One volume stays occupied: landings re-count without ever completing the level.
        ASSERT_EQ(GameManager::Instance()->CurrentLevel()->StartSpheresHit(), 1);
        // Added only after the level has loaded, so m_resolves starts at zero and counts just the
        // re-counts that landings cause. The progress update serves as the sign that one has
        // happened.
        GameplayEvents::UpdateProgressBarEvent.Add(Engine::HandlerKey(this),
                                                   [this] { ++m_resolves; });
    }
    /// A piece appearing inside the floor trigger (it enters at the next physics step).
    Engine::GameObject* Drop(float x, bool sliceable = true) {
        auto* piece = Engine::GameObject::Create("Piece");
        piece->transform()->SetPosition({x, 0.f, 0.f});
        piece->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        // Kinematic, so gravity does not carry the piece out of the trigger, and the only thing
        // that can remove it is the floor.
        piece->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        if (sliceable) piece->AddComponent<Sliceable>();
        return piece;
    }
    std::vector<int> SoundChannels() {
        std::vector<int> channels;
        // The journal holds calls as text. The prefix is 18 characters long, so the number parsed
        // from there is the first argument, the channel.
        for (const std::string& call : m_calls)
            if (call.rfind("AudioManager.Play(", 0) == 0)
                channels.push_back(std::stoi(call.substr(18)));
        return channels;
    }
    // Effects are created as children of the floor, so their number is the child count.
    int Effects() { return m_floor->transform()->childCount(); }

    FloorTrigger* m_floor = nullptr;
    int m_resolves = 0;
};

TEST_F(FloorTriggerTest, TheTriggerIsWidenedTenfoldAcross) {
    EXPECT_EQ(m_floor->transform()->localScale(), glm::vec3(10.f, 0.5f, 10.f));
}

TEST_F(FloorTriggerTest, APieceIsRemovedAfterASecondAndTheLevelRecountsHalfASecondAfterItLanded) {
    GameManager::Instance()->StartGame();
    // The reference turns false once the object is destroyed, so removal can be tested without
    // touching a dead pointer.
    Engine::Ref<Engine::GameObject> piece(Drop(0.f));
    Level* level = GameManager::Instance()->CurrentLevel();
    // The pending state is the first visible sign of the landing. The piece enters at a physics
    // step, so the clock is read when that sign appears, not when the piece was created.
    ASSERT_TRUE(StepUntil([&] { return level->HasPendingResolve(); }, 3));
    const double landed = Engine::Time::Elapsed();
    EXPECT_EQ(m_resolves, 0);
    ASSERT_TRUE(StepUntil([&] { return m_resolves == 1; }));
    // A delay can only end on a frame, so the tolerance is one frame of 1/60 s plus rounding.
    EXPECT_NEAR(Engine::Time::Elapsed() - landed, 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(level->HasPendingResolve());
    EXPECT_TRUE(piece);
    ASSERT_TRUE(StepUntil([&] { return !piece; }));
    EXPECT_NEAR(Engine::Time::Elapsed() - landed, 1.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(m_resolves, 1);
}

TEST_F(FloorTriggerTest, AnythingThatIsNotACutPieceIsIgnored) {
    GameManager::Instance()->StartGame();
    Engine::Ref<Engine::GameObject> stone(Drop(0.f, false));
    // 90 frames are 1.8 s, past both the half second for a re-count and the second for removal.
    Step(90, 0.02f);
    EXPECT_TRUE(stone);
    EXPECT_EQ(m_resolves, 0);
    EXPECT_TRUE(SoundChannels().empty());
}

TEST_F(FloorTriggerTest, TwoPiecesLandingTogetherMakeOneSoundOneEffectAndTwoRecounts) {
    GameManager::Instance()->StartGame();
    Step(10, 0.02f);  // both intervals have passed
    Drop(-1.f);
    Drop(1.f);
    Step(2, 0.02f);
    // The intervals hold back the second sound, haptic and effect, but never a re-count: each
    // piece changes the level, so both are expected below.
    EXPECT_EQ(SoundChannels(), std::vector<int>{5});
    EXPECT_EQ(Calls("HapticsManager.Trigger(2)"), 1);
    EXPECT_EQ(Effects(), 1);
    // Another 0.6 s, enough for both half-second waits to end.
    Step(30, 0.02f);
    EXPECT_EQ(m_resolves, 2);
    ASSERT_EQ(m_audio.pitches.size(), 1u);
    EXPECT_GE(m_audio.pitches[0], 0.9f);
    EXPECT_LE(m_audio.pitches[0], 1.1f);
}

TEST_F(FloorTriggerTest, FallSoundsRotateOverFiveChannels) {
    GameManager::Instance()->StartGame();
    // Each round takes seven frames, 0.14 s, which lets the sound interval pass. The sixth sound
    // wraps from channel 9 back to 5. The pieces stand one unit apart, so they do not overlap.
    for (int i = 0; i < 7; ++i) {
        Step(5, 0.02f);
        Drop(-3.f + static_cast<float>(i));
        Step(2, 0.02f);
    }
    EXPECT_EQ(SoundChannels(), (std::vector<int>{5, 6, 7, 8, 9, 5, 6}));
}

TEST_F(FloorTriggerTest, WhilePlayIsNotRunningTheIntervalsDoNotAdvance) {
    // Play has not been started, so these 0.6 s must not count towards the intervals; if they did,
    // the landing would make a sound.
    Step(30, 0.02f);
    Drop(0.f);
    Step(2, 0.02f);
    EXPECT_TRUE(SoundChannels().empty());
    EXPECT_EQ(Effects(), 0);
    Step(30, 0.02f);
    EXPECT_EQ(m_resolves, 1);  // the re-count does not wait for play
}

TEST_F(FloorTriggerTest, EffectsStayInsideTheScreensBottomEdge) {
    ASSERT_LT(m_floor->MinX(), m_floor->MaxX());
    GameManager::Instance()->StartGame();
    // The trigger is 10 units wide, so pieces at -4.5 and 4.5 still land, but their effects are
    // moved to MinX and MaxX. The one at 0.25 is inside and keeps its x.
    for (float x : {-4.5f, 4.5f, 0.25f}) {
        Step(6, 0.02f);
        Drop(x);
        Step(2, 0.02f);
    }
    ASSERT_EQ(Effects(), 3);
    const float expected[] = {m_floor->MinX(), m_floor->MaxX(), 0.25f};
    for (int i = 0; i < 3; ++i) {
        Engine::Transform* effect = m_floor->transform()->GetChild(i);
        EXPECT_FLOAT_EQ(effect->position().x, expected[i]);
        // Height and depth are fixed: every piece lies at y 0 and z 0, yet its effect stands at
        // 0.5 and 2.
        EXPECT_FLOAT_EQ(effect->position().y, 0.5f);
        EXPECT_FLOAT_EQ(effect->position().z, 2.f);
        EXPECT_EQ(effect->localScale(), glm::vec3(2.f));
    }
}

}  // namespace

namespace {

class FloorWithoutGameLoopTest : public GameplayTest::GameplayFixture {};

TEST_F(FloorWithoutGameLoopTest, AFloorInASceneWithoutAGameLoopCreatesNoneAndStillRemovesPieces) {
    LoadNow("FloorOnly");
    Step();
    auto* piece = Engine::GameObject::Create("Piece");
    piece->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    piece->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    piece->AddComponent<Sliceable>();
    Engine::Ref<Engine::GameObject> ref(piece);
    // 1.8 s, well past the removal delay of one second, which must run here with no game loop
    // present.
    Step(90, 0.02f);
    EXPECT_FALSE(ref);
    // Searching the scene is used instead of GameManager::Instance(), so the check does not depend
    // on what that accessor does when none exists.
    EXPECT_EQ(Engine::FindObjectOfType<GameManager>(), nullptr);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"FloorOnly"});
}

}  // namespace
