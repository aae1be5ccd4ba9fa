// Every shipped level can be won as a player wins it: each level scene is played headless through
// the real game loop, cannon and projectiles with the shipped settings and its shipped level row,
// and the only input is the player's: a press on the full-screen touch area, a sideways drag on
// the 720x1280 screen at no more than a few hundred pixels a second, a release. The cannon
// moves by its own response to the pointer. The drags kept for each level in
// support/data/shipped-level-drags.txt must win it; when they do not, a search over drags (greedy,
// one shot at a time, aimed at evenly spaced rail positions, each attempt replaying the shots
// chosen so far) must still find a win within the shot count, and the failure names the drags
// found. A level that needs the cannon farther than an on-screen drag takes it fails. The
// fallback level must be won with the fallback row too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/gtx/quaternion.hpp>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/JSON.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SplineController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Kit/Patterns/PatternMovement.h"
#include "gameplay/Levels/GameRequests.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Projectile/Bullet.h"
#include "gameplay/Scenario/Chunks.h"
#include "gameplay/Scenario/ScenarioManager.h"
#include "gameplay/TouchArea.h"
#include "slicing/game/Sliceable.h"
#include "support/PlayerDrags.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;
using TestSupport::PlayerDrag;

namespace {

constexpr float FRAME = PlayerDrag::FRAME;
/// Rail positions aimed at per shot, evenly over the rail.
constexpr int POSITIONS = 25;
/// Longest wait for one shot to play out (projectile, falling pieces, re-counts), frames.
constexpr int SHOT_FRAMES = 320;

struct Outcome {
    bool won = false;
    int cleared = 0;
    int initial = 0;
    /// The cannon's place on its rail after the drags, as a fraction of the rail.
    float railFraction = 0.5f;
    /// Rail fraction one pixel of drag moves the cannon (the level row's sensitivity).
    float fractionPerPixel = 0.f;
    bool dragsOnScreen = true;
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
        Engine::Screen::SetSize(720, 1280);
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
    LevelData::Level ShippedRow(const std::string& scene) {
        LevelData::Level row = LevelData::FallbackLevel();
        row.scene = scene;
        auto text = Engine::Resources::LoadText("Configs/Levels/" + scene);
        if (!text) return row;
        bool ok = false;
        TNCore::Utils::JsonValue value = JSON::JsonDecode(*text, ok);
        if (!ok || !value.IsTable()) return row;
        GameRequests::Level document;
        if (!document.ParseResponse(*value.GetTable(), true)) return row;
        return LevelData::RowFromDocument(document);
    }

    /// The main scene's part: scenario manager, the game loop with its table, and the game canvas
    /// with its event system and full-screen touch area.
    void StartMain() {
        if (m_started) return;
        m_started = true;
        Engine::GameObject::Create("ScenarioManager")->AddComponent<TNGameplay::ScenarioManager>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        Engine::GameObject* area = Engine::GameObject::Create("TouchArea", canvas->transform());
        auto* rect = area->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        area->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 0));
        area->AddComponent<TNGameplay::TouchArea>();
        Engine::GameObject* game = Engine::GameObject::Create("Game");
        game->AddComponent<LevelManager>();
        auto* manager = game->AddComponent<GameManager>();
        manager->m_canvas = canvas;
        manager->m_mainCanvas = canvas;
        GameManager::Instance();
        Step(2, FRAME);
    }

    static std::string Number(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    /// Plays `scene` with `row`: one drag, then its release (the shot), per entry of `drags`.
    Outcome Play(const LevelData::Level& row, const std::vector<float>& drags) {
        Fresh();
        StartMain();
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        levels->GetDataForLevel(0);
        const std::string doc = "{\"client_id\": \"" + row.scene +
                                "\", \"shot_count\": " + std::to_string(row.shotCount) +
                                ", \"min_completion_percentage\": " + Number(row.targetPercentage) +
                                ", \"max_indicator_size\": " + Number(row.aimLineSize) +
                                ", \"indicator_sensitivity\": " + Number(row.sensitivity) + "}";
        TNServer::ResponseObjectHandler answer;
        answer.AddHit(LevelDocument("row", doc));
        answer.AddHelperObject(OrderDocument({"row"}));
        levels->GetLevelData()->GetLevelsSuccess(answer);
        Cannon::ResetShared();
        Bullet::ResetShared();
        m_outOfShots = false;
        GameManager::Instance()->CleanScenario(0);
        Step(3, FRAME);
        Outcome outcome;
        Level* level = GameManager::Instance()->CurrentLevel();
        if (!level || level->gameObject()->scene()->name() != row.scene) return outcome;
        GameManager::Instance()->StartGame();
        Step(2, FRAME);
        outcome.initial = level->StartSpheresHit();
        Cannon* cannon = nullptr;
        for (Cannon* c : level->gameObject()->GetComponentsInChildren<Cannon>())
            if (!c->IsMultiShotCannon()) cannon = c;
        if (!cannon || !cannon->SplineController()) return outcome;
        Engine::SplineController* rail = cannon->SplineController();
        // "Mouse X" is a tenth of the frame's pointer movement; the cannon moves it times its
        // sensitivity times the frame time, in the controller's unit.
        outcome.fractionPerPixel =
            0.1f * level->GetLevelData().sensitivity * FRAME / rail->MaxPosition();
        auto fraction = [rail] { return rail->Position() / rail->MaxPosition(); };
        outcome.railFraction = fraction();

        for (float dx : drags) {
            const PlayerDrag drag = PlayerDrag::Across(dx);
            outcome.dragsOnScreen = outcome.dragsOnScreen && drag.InsideScreen();
            drag.Play([this] { Frame(); });
            outcome.railFraction = fraction();
            for (int f = 0; f < SHOT_FRAMES; ++f) {
                Frame();
                if (GameManager::Instance()->IsLevelComplete() || m_outOfShots) break;
                if (f > 60 && Cannon::ActiveBulletCount() == 0 && Settled() &&
                    !level->HasPendingResolve())
                    break;
            }
            if (GameManager::Instance()->IsLevelComplete() || m_outOfShots) break;
        }
        // Let the last pieces land and be counted.
        for (int f = 0;
             f < SHOT_FRAMES && !GameManager::Instance()->IsLevelComplete() && !m_outOfShots; ++f)
            Frame();
        level = GameManager::Instance()->CurrentLevel();
        outcome.won = GameManager::Instance()->IsLevelComplete();
        outcome.cleared = level ? outcome.initial - level->CurrentHitSpheres() : 0;
        return outcome;
    }

    /// One frame of play, watched by `m_watch` when set.
    void Frame() {
        Step(1, FRAME);
        if (m_watch) m_watch();
    }

    /// No cut piece is still moving.
    static bool Settled() {
        for (Sliceable* piece : Engine::FindObjectsOfType<Sliceable>()) {
            auto* body = piece->GetComponent<Engine::Rigidbody>();
            if (body && !body->isKinematic() && glm::length(body->velocity()) > 0.05f) return false;
        }
        return true;
    }

    /// Searches winning drags; whether it found them (then in `drags`). Of the drags that win
    /// with the next shot it keeps the middle one of the widest run of neighbouring winners, so
    /// a small miss of the player, or a moving object a little elsewhere, still wins.
    bool Search(const LevelData::Level& row, std::vector<float>& drags, std::string& why) {
        drags.clear();
        Outcome where = Play(row, drags);
        for (int shot = 0; shot < row.shotCount; ++shot) {
            float best = 0.f;
            int bestCleared = -1;
            Outcome bestOutcome = where;
            std::vector<float> candidates;
            std::vector<bool> wins;
            for (int i = 0; i < POSITIONS; ++i) {
                const float target = static_cast<float>(i) / static_cast<float>(POSITIONS - 1);
                // The drag that takes the cannon there; one longer than the screen is cut to it.
                const float dx = std::round((target - where.railFraction) / where.fractionPerPixel);
                std::vector<float> attempt = drags;
                attempt.push_back(dx);
                const Outcome o = Play(row, attempt);
                candidates.push_back(dx);
                wins.push_back(o.won && o.dragsOnScreen);
                if (o.cleared > bestCleared) {
                    bestCleared = o.cleared;
                    best = dx;
                    bestOutcome = o;
                }
                why = "best " + std::to_string(bestCleared) + " of " + std::to_string(o.initial) +
                      " cleared with " + std::to_string(shot + 1) + " shot(s)";
            }
            int runStart = -1, runLength = 0;
            for (int i = 0; i < POSITIONS;) {
                if (!wins[i]) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < POSITIONS && wins[j]) ++j;
                if (j - i > runLength) {
                    runStart = i;
                    runLength = j - i;
                }
                i = j;
            }
            if (runLength > 0) {
                drags.push_back(candidates[runStart + (runLength - 1) / 2]);
                return true;
            }
            drags.push_back(best);
            where = bestOutcome;
        }
        return false;
    }

    std::function<void()> m_watch;
    bool m_started = false;
    bool m_worldUp = false;
    bool m_outOfShots = false;
};

TEST_P(LevelWinnabilityTest, IsWonWithinItsShotCountByOnScreenDrags) {
    const std::string scene = GetParam();
    ASSERT_TRUE(Engine::SceneManager::CanLoadScene(scene)) << scene;
    std::vector<LevelData::Level> rows{ShippedRow(scene)};
    // The built-in row plays when no level list has arrived; the fallback scene plays when a
    // row names a scene that cannot be loaded, with that row's shots.
    if (scene == LevelData::FallbackLevel().scene || scene == GameManager::FALL_BACK_SCENE) {
        LevelData::Level fallback = LevelData::FallbackLevel();
        fallback.scene = scene;
        rows.push_back(fallback);
    }
    const auto kept = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    const auto line = kept.find(scene);
    for (const LevelData::Level& row : rows) {
        const std::string which = scene + " with " + std::to_string(row.shotCount) +
                                  " shot(s) at target " + Number(row.targetPercentage) +
                                  ", sensitivity " + Number(row.sensitivity);
        std::vector<float> drags;
        if (line != kept.end())
            drags.assign(
                line->second.begin(),
                line->second.begin() + std::min<std::size_t>(line->second.size(), row.shotCount));
        const Outcome keptOutcome = Play(row, drags);
        const bool keptWins = !drags.empty() && keptOutcome.won && keptOutcome.dragsOnScreen;
        if (keptWins) continue;
        std::string why;
        const bool won = Search(row, drags, why);
        EXPECT_TRUE(won) << which << ": no on-screen drags win it; " << why;
        EXPECT_TRUE(keptWins) << which << ": the kept drags do not win it"
                              << (won ? "; these do: " + TestSupport::LevelDragsLine(scene, drags)
                                      : std::string());
        if (won) {
            EXPECT_TRUE(Play(row, drags).won)
                << "the drags found win again when replayed: " << which;
        }
    }
}

TEST_P(LevelWinnabilityTest, CountsOnlyWhatThePlayerMustCutAndANewCountWithoutACutWinsNothing) {
    const std::string scene = GetParam();
    Play(ShippedRow(scene), {});
    Level* level = GameManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr) << scene;
    // Several seconds after the start, with no shot: rail riders and turning objects are not
    // counted, so nothing has left its volume by itself.
    EXPECT_GE(level->StartSpheresHit(), 1) << scene;
    EXPECT_EQ(level->CurrentHitSpheres(), level->StartSpheresHit())
        << scene << ": a volume emptied without a cut";
    EXPECT_LT(level->LevelSuccessCount(), level->StartSpheresHit())
        << scene << ": won without clearing anything";
    // What a piece landing on the floor does, with nothing cut: no win.
    level->ResolveLevel();
    EXPECT_FALSE(GameManager::Instance()->IsLevelComplete()) << scene;
}

using MovingLevelsTest = LevelWinnabilityTest;

// Levels whose walls move by pattern movement (along a kit spline, turning, or a pattern of
// slides and waits) are among the shipped levels above, so they are won by drags like the rest;
// here their movers are seen to move all through the play that wins them.
TEST_F(MovingLevelsTest, LevelsWithPatternMovementAreWonWhileTheirMoversMove) {
    const auto kept = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    int moving = 0, kitSplines = 0;
    for (const std::string& scene : TNGameplay::Chunks::SimpleLevels) {
        const auto text = Engine::Assets::ReadAsset("Scenes/Levels/" + scene + ".scene.json");
        ASSERT_TRUE(text) << scene;
        if (text->find("TNGameplay.PatternMovement") == std::string::npos) continue;
        ++moving;
        kitSplines += text->find("TNGameplay.Spline\"") != std::string::npos ? 1 : 0;
        // How far each mover travels and turns while the level is played.
        std::map<std::string, glm::vec3> low, high;
        std::map<std::string, float> turned;
        m_watch = [&] {
            for (auto* m : Engine::FindObjectsOfType<TNGameplay::PatternMovement>()) {
                const std::string name = m->gameObject()->name();
                const glm::vec3 p = m->transform()->position();
                low[name] = low.count(name) ? glm::min(low[name], p) : p;
                high[name] = high.count(name) ? glm::max(high[name], p) : p;
                const float angle = glm::degrees(glm::angle(m->transform()->rotation()));
                turned[name] = std::max(turned[name], angle);
            }
        };
        const auto line = kept.find(scene);
        ASSERT_NE(line, kept.end()) << scene;
        const Outcome outcome = Play(ShippedRow(scene), line->second);
        m_watch = nullptr;
        EXPECT_TRUE(outcome.won) << scene;
        ASSERT_FALSE(low.empty()) << scene << ": no mover in play";
        for (const auto& [name, lo] : low)
            EXPECT_TRUE(glm::length(high[name] - lo) > 1.f || turned[name] > 45.f)
                << scene << ": " << name << " hardly moved";
    }
    EXPECT_GE(moving, 3) << "shipped levels with pattern movement";
    EXPECT_GE(kitSplines, 1) << "shipped levels with a kit spline";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelWinnabilityTest,
                         ::testing::ValuesIn(TNGameplay::Chunks::SimpleLevels),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
