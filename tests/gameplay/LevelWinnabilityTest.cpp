// Every shipped level can be won: each level scene is played headless through the real game loop,
// cannon and projectiles with the shipped settings and its shipped level row, and a search over
// rail positions (greedy, one shot at a time, each attempt replaying the shots chosen so far)
// must complete it within its shot count. The fallback level must be won with the fallback row.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/JSON.h"
#include "engine/io/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SplineController.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/GameRequests.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Projectile/Bullet.h"
#include "gameplay/Scenario/Chunks.h"
#include "gameplay/Scenario/ScenarioManager.h"
#include "gameplay/TouchArea.h"
#include "slicing/game/Sliceable.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;
using Press = TNGameplay::TouchArea::PressType;

namespace {

constexpr float FRAME = 0.02f;
/// Rail positions tried per shot, evenly over the rail.
constexpr int POSITIONS = 25;
/// Longest wait for one shot to play out (projectile, falling pieces, re-counts), frames.
constexpr int SHOT_FRAMES = 260;

struct Row {
    int shots = 1;
    float target = 0.9f;
};

struct Outcome {
    bool won = false;
    int cleared = 0;
    int initial = 0;
};

class LevelWinnabilityTest : public GameplayTest::GameplayFixture,
                             public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { Fresh(); }
    /// A new world with the shipped settings: every attempt starts from the same state, whatever
    /// the screens did after the previous one (a won level moves on to the next).
    void Fresh() {
        if (m_worldUp) {
            TearDown();
            TestSupport::ResetGameState();
            // The saved progress of the previous attempt must not carry over either.
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path(), ignored))
                std::filesystem::remove_all(entry.path(), ignored);
        }
        m_worldUp = true;
        m_started = false;
        GameplayFixture::SetUp();
        ASSERT_TRUE(Engine::Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
        auto settings = Engine::Resources::LoadText("Configs/DefaultGameSettings");
        ASSERT_TRUE(settings.has_value());
        UseSettings(*settings);
        GameplayEvents::OutOfShotsEvent.Add(Engine::HandlerKey(this), [this] {
            m_outOfShots = true;
            // The game screen's part: a level that ran out of shots cannot be won afterwards.
            if (GameManager* game = GameManager::Instance()) game->OnGameOver();
        });
    }

    /// The level's row as the shipped level documents give it.
    Row ShippedRow(const std::string& scene) {
        Row row;
        auto text = Engine::Resources::LoadText("Configs/Levels/" + scene);
        if (!text) return row;
        bool ok = false;
        TNCore::Utils::JsonValue value = JSON::JsonDecode(*text, ok);
        if (!ok || !value.IsTable()) return row;
        GameRequests::Level document;
        if (!document.ParseResponse(*value.GetTable(), true)) return row;
        const LevelData::Level parsed = LevelData::RowFromDocument(document);
        row.shots = parsed.shotCount;
        row.target = parsed.targetPercentage;
        return row;
    }

    void StartMain() {
        if (m_started) return;
        m_started = true;
        Engine::GameObject::Create("ScenarioManager")->AddComponent<TNGameplay::ScenarioManager>();
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        Engine::GameObject* game = Engine::GameObject::Create("Game");
        game->AddComponent<LevelManager>();
        auto* manager = game->AddComponent<GameManager>();
        manager->m_canvas = canvas;
        manager->m_mainCanvas = canvas;
        GameManager::Instance();
        Step(2, FRAME);
    }

    /// Plays `scene` with `row`, firing one shot at each rail position of `plan`.
    Outcome Play(const std::string& scene, const Row& row, const std::vector<float>& plan) {
        Fresh();
        StartMain();
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        levels->GetDataForLevel(0);
        std::ostringstream doc;
        doc << "{\"client_id\": \"" << scene << "\", \"shot_count\": " << row.shots
            << ", \"min_completion_percentage\": " << row.target
            << ", \"max_indicator_size\": 5.0, \"indicator_sensitivity\": 0.85}";
        TNServer::ResponseObjectHandler answer;
        answer.AddHit(LevelDocument("row", doc.str()));
        answer.AddHelperObject(OrderDocument({"row"}));
        levels->GetLevelData()->GetLevelsSuccess(answer);
        Cannon::ResetShared();
        Bullet::ResetShared();
        m_outOfShots = false;
        GameManager::Instance()->CleanScenario(0);
        Step(3, FRAME);
        Outcome outcome;
        Level* level = GameManager::Instance()->CurrentLevel();
        if (!level || level->gameObject()->scene()->name() != scene) return outcome;
        GameManager::Instance()->StartGame();
        Step(2, FRAME);
        outcome.initial = level->StartSpheresHit();
        Cannon* cannon = nullptr;
        for (Cannon* c : level->gameObject()->GetComponentsInChildren<Cannon>())
            if (!c->IsMultiShotCannon()) cannon = c;
        if (!cannon || !cannon->SplineController()) return outcome;

        for (float position : plan) {
            cannon->SplineController()->SetAbsolutePosition(position);
            Step(1, FRAME);
            TNGameplay::TouchArea::SendInputEvent(Press::DOWN);
            TNGameplay::TouchArea::SendInputEvent(Press::UP);
            for (int f = 0; f < SHOT_FRAMES; ++f) {
                Step(1, FRAME);
                if (GameManager::Instance()->IsLevelComplete() || m_outOfShots) break;
                if (f > 60 && Cannon::ActiveBulletCount() == 0 && Settled()) break;
            }
            if (GameManager::Instance()->IsLevelComplete() || m_outOfShots) break;
        }
        // Let the last pieces land and be counted.
        for (int f = 0;
             f < SHOT_FRAMES && !GameManager::Instance()->IsLevelComplete() && !m_outOfShots; ++f)
            Step(1, FRAME);
        level = GameManager::Instance()->CurrentLevel();
        outcome.won = GameManager::Instance()->IsLevelComplete();
        outcome.cleared = level ? outcome.initial - level->CurrentHitSpheres() : 0;
        return outcome;
    }

    /// No cut piece is still moving.
    static bool Settled() {
        for (Sliceable* piece : Engine::FindObjectsOfType<Sliceable>()) {
            auto* body = piece->GetComponent<Engine::Rigidbody>();
            if (body && !body->isKinematic() && glm::length(body->velocity()) > 0.05f) return false;
        }
        return true;
    }

    /// Searches a winning plan; the shots chosen, or none.
    bool Search(const std::string& scene, const Row& row, std::vector<float>& plan,
                std::string& why) {
        plan.clear();
        const float length = 6.f;
        for (int shot = 0; shot < row.shots; ++shot) {
            float best = length / 2;
            int bestCleared = -1;
            for (int i = 0; i < POSITIONS; ++i) {
                const float p = length * static_cast<float>(i) / static_cast<float>(POSITIONS - 1);
                std::vector<float> attempt = plan;
                attempt.push_back(p);
                const Outcome o = Play(scene, row, attempt);
                if (o.won) {
                    plan = attempt;
                    return true;
                }
                if (o.cleared > bestCleared) {
                    bestCleared = o.cleared;
                    best = p;
                }
                why = "best " + std::to_string(bestCleared) + " of " + std::to_string(o.initial) +
                      " cleared with " + std::to_string(shot + 1) + " shot(s)";
            }
            plan.push_back(best);
        }
        return false;
    }

    bool m_started = false;
    bool m_worldUp = false;
    bool m_outOfShots = false;
};

TEST_P(LevelWinnabilityTest, IsWonWithinItsShotCount) {
    const std::string scene = GetParam();
    ASSERT_TRUE(Engine::SceneManager::CanLoadScene(scene)) << scene;
    std::vector<Row> rows{ShippedRow(scene)};
    // The built-in row plays when no level list has arrived; the fallback scene plays when a
    // row names a scene that cannot be loaded, with that row's shots.
    if (scene == LevelData::FallbackLevel().scene || scene == GameManager::FALL_BACK_SCENE) {
        const LevelData::Level fallback = LevelData::FallbackLevel();
        rows.push_back(Row{fallback.shotCount, fallback.targetPercentage});
    }
    for (const Row& row : rows) {
        std::vector<float> plan;
        std::string why;
        const bool won = Search(scene, row, plan, why);
        EXPECT_TRUE(won) << scene << " with " << row.shots << " shot(s) at target " << row.target
                         << ": " << why;
        if (won) {
            // The winning plan wins again when replayed.
            EXPECT_TRUE(Play(scene, row, plan).won) << scene;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelWinnabilityTest,
                         ::testing::ValuesIn(TNGameplay::Chunks::SimpleLevels),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
