// The whole shipped level order played as a new player plays it: the real start-up scene from a
// fresh data folder, and nothing but on-screen drags (press, a sideways drag at a few hundred
// pixels a second, release) through the real screens. Each level is won with its kept drags,
// the level-complete screen saves the progress and the next level comes on the start screen.
// A won level never shows the out-of-shots panel, never plays the lose sound and never reports a
// failed attempt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "backend/Server.h"
#include "core/JSON.h"
#include "core/Tarnel.h"
#include "engine/io/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Keys/KeyTray.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/MultiShot/MultiShotButton.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/ProgressReward/PopUpProgressReward.h"
#include "screens/ProgressReward/ProgressRewardManager.h"
#include "screens/ScreenStack/ScreenManager.h"
#include "screens/Screens/GameScreen.h"
#include "screens/Screens/StartScreen.h"
#include "screens/Settings/PopUpSettings.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "slicing/game/Sliceable.h"
#include "support/PlayerDrags.h"

namespace {

using TestSupport::PlayerDrag;

/// A screen rectangle in pixels, origin bottom-left.
struct PixelBox {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(const glm::vec2& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Overlaps(const PixelBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool Inside(float width, float height) const {
        return min.x >= 0.f && min.y >= 0.f && max.x <= width && max.y <= height;
    }
    std::string Describe() const {
        return "(" + std::to_string(static_cast<int>(min.x)) + "," +
               std::to_string(static_cast<int>(min.y)) + ")-(" +
               std::to_string(static_cast<int>(max.x)) + "," +
               std::to_string(static_cast<int>(max.y)) + ")";
    }
};

/// Where a renderer's world bounds fall on the screen.
PixelBox OnScreen(const Engine::Renderer& renderer, const Engine::Camera& camera) {
    const Engine::Bounds b = renderer.bounds();
    PixelBox box;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        box.Add({p.x, p.y});
    }
    return box;
}

class ShippedOrderPlayTest : public ScreensTest::ScreenFlowFixture {
protected:
    void SetUp() override {
        // A new player's first start without a network: the real backend client, which fills
        // its cache from the copy packaged with the game, so the level table is the shipped
        // level list. No player exists yet, so it sends nothing.
        m_moreFactories = [](TNCore::Bootstrap::ServiceFactories& f) {
            f.server = [] { return std::make_unique<TNServer::Server>(); };
        };
        ScreenFlowFixture::SetUp();
        GameplayEvents::OutOfShotsEvent.Add(Engine::HandlerKey(this), [this] { ++m_outOfShots; });
        GameplayEvents::LevelComplete.Add(Engine::HandlerKey(this), [this] { ++m_wins; });
    }

    /// The scenes of the packaged level order.
    static std::vector<std::string> ShippedOrder() {
        std::vector<std::string> scenes;
        bool ok = false;
        const auto order = JSON::JsonDecode(
            Engine::Resources::LoadText("Configs/Levels/level_order").value_or(""), ok);
        const auto* ids = ok ? order.Find("ordered_level_ids") : nullptr;
        if (!ids || !ids->GetList()) return scenes;
        const std::string prefix = "vantro_level_";
        for (const auto& id : *ids->GetList()) {
            const std::string name = id.GetString() ? *id.GetString() : std::string();
            const auto level = JSON::JsonDecode(
                Engine::Resources::LoadText("Configs/Levels/" + name.substr(prefix.size()))
                    .value_or(""),
                ok);
            const auto* scene = ok ? level.Find("client_id") : nullptr;
            scenes.push_back(scene && scene->GetString() ? *scene->GetString() : name);
        }
        return scenes;
    }

    GameManager* Game() { return GameManager::Instance(); }
    std::string LevelScene() {
        Level* level = Game() ? Game()->CurrentLevel() : nullptr;
        return level ? level->gameObject()->scene()->name() : std::string();
    }
    /// The level is loaded, counted and waits for the player on its first screen.
    bool ReadyToPlay(const std::string& scene, bool firstLevel) {
        Level* level = Game() ? Game()->CurrentLevel() : nullptr;
        if (!level || LevelScene() != scene || level->LevelSuccessCount() < 0) return false;
        return TopScreen() == (firstLevel ? "GameScreen(Clone)" : "StartScreen(Clone)");
    }
    /// Nothing of the last shot is still moving or about to be counted.
    bool ShotPlayedOut() {
        if (Cannon::ActiveBulletCount() > 0) return false;
        Level* level = Game()->CurrentLevel();
        if (level && level->HasPendingResolve()) return false;
        for (Sliceable* piece : Engine::FindObjectsOfType<Sliceable>()) {
            auto* body = piece->GetComponent<Engine::Rigidbody>();
            if (body && !body->isKinematic() && glm::length(body->velocity()) > 0.05f) return false;
        }
        return true;
    }
    int FailedReports() const {
        int n = 0;
        for (const std::string& line : m_analytics->Starting("vantro3d_game_over_stats"))
            n += line.find("status=s:failed") != std::string::npos ? 1 : 0;
        return n;
    }

    int m_outOfShots = 0;
    int m_wins = 0;
};

TEST_F(ShippedOrderPlayTest, AFreshInstallWinsEveryLevelOfTheShippedOrderWithOnScreenDrags) {
    Boot();
    const std::vector<std::string> order = ShippedOrder();
    ASSERT_GT(order.size(), 2u);
    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    int retries = 0;
    std::string retried;
    for (std::size_t index = 0; index < order.size(); ++index) {
        const std::string& scene = order[index];
        SCOPED_TRACE("level " + std::to_string(index + 1) + " (" + scene + ")");
        const auto kept = drags.find(scene);
        ASSERT_NE(kept, drags.end()) << "no kept drags for " << scene;
        const int winsBefore = m_wins;
        int outOfShotsBefore = m_outOfShots;
        int failedBefore = FailedReports();
        std::string lastAttempt;
        // A player who misses tries again: out of shots, the same level comes back on the start
        // screen. The kept drags are expected to win at once; a level whose moving parts or
        // resting pieces make them miss gets two more tries.
        for (int attempt = 0; attempt < 3 && m_wins == winsBefore; ++attempt) {
            ASSERT_TRUE(
                StepUntil([&] { return ReadyToPlay(scene, index == 0 && attempt == 0); }, 1800))
                << "level " << index + 1 << " should wait for the player: top screen "
                << TopScreen() << ", level " << LevelScene();
            EXPECT_EQ(SavedLevel(), static_cast<int>(index)) << "the wins so far are saved";
            if (attempt > 0) {
                ++retries;
                retried += " " + scene;
            }
            outOfShotsBefore = m_outOfShots;
            failedBefore = FailedReports();
            Level* level = Game()->CurrentLevel();
            const Engine::Ref<Level> attemptLevel(level);
            const int shots = level->GetLevelData().shotCount;
            for (int shot = 0;
                 shot < shots && m_wins == winsBefore && m_outOfShots == outOfShotsBefore; ++shot) {
                // The kept drags, then the shots left where the cannon stands.
                const float dx =
                    shot < static_cast<int>(kept->second.size()) ? kept->second[shot] : 0.f;
                const PlayerDrag drag = PlayerDrag::Across(dx);
                ASSERT_TRUE(drag.InsideScreen());
                drag.Play([this] { Step(); });
                StepUntil([&] { return m_wins > winsBefore || ShotPlayedOut(); }, 900);
                if (m_wins == winsBefore) Step(30);
            }
            StepUntil([&] { return m_wins > winsBefore || m_outOfShots > outOfShotsBefore; }, 900);
            // A lost attempt may already have rebuilt the level.
            if (Level* played = attemptLevel.Get())
                lastAttempt = std::to_string(played->CurrentHitSpheres()) + " of " +
                              std::to_string(played->StartSpheresHit()) +
                              " check volumes still occupied, " +
                              std::to_string(played->LevelSuccessCount()) + " or fewer win";
        }
        ASSERT_GT(m_wins, winsBefore) << scene << " is not won in three tries: " << lastAttempt;
        // What follows a win: the level-complete screen, then the next level behind the start
        // screen. The shots spent on the way never turn into a loss.
        ASSERT_TRUE(StepUntil([&] { return TopScreen() == "LevelCompleteScreen(Clone)"; }, 120));
        GameScreen* hud = Engine::FindObjectOfType<GameScreen>();
        EXPECT_TRUE(hud == nullptr || !hud->m_outOfShotsPopup->activeSelf());
        const bool last = index + 1 == order.size();
        // The pop-ups between levels are answered as a player does: "no thanks" to a full bar.
        StepUntil(
            [&] {
                AnswerBetweenLevelPopUps();
                return TopScreen() == "StartScreen(Clone)" &&
                       (last || LevelScene() == order[index + 1]);
            },
            1200);
        // The shot timers of the won level have had their time.
        Step(last ? 720 : 0);
        EXPECT_EQ(m_outOfShots, outOfShotsBefore)
            << "no out-of-shots event after the win of " << scene;
        EXPECT_EQ(FailedReports(), failedBefore)
            << "no failed attempt reported after the win of " << scene;
    }
    // Kept drags that win in the winnability test may miss here now and then; never often.
    EXPECT_LE(retries, 3) << "levels needed " << retries << " retries:" << retried;
    std::printf("shipped order won with %d retries%s\n", retries, retried.c_str());
    EXPECT_EQ(SavedLevel(), static_cast<int>(order.size()));
    EXPECT_EQ(m_wins, static_cast<int>(order.size()));
}

TEST_F(ShippedOrderPlayTest, AWinIsOnDiskAtOnceSoAKillRightAfterItKeepsIt) {
    Boot();
    const std::vector<std::string> order = ShippedOrder();
    ASSERT_FALSE(order.empty());
    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    const auto kept = drags.find(order.front());
    ASSERT_NE(kept, drags.end());
    ASSERT_TRUE(StepUntil([&] { return ReadyToPlay(order.front(), true); }));
    for (float dx : kept->second) {
        PlayerDrag::Across(dx).Play([this] { Step(); });
        if (StepUntil([&] { return m_wins > 0; }, 600)) break;
    }
    ASSERT_TRUE(StepUntil([&] { return TopScreen() == "LevelCompleteScreen(Clone)"; }, 120));
    Step();

    // Killed on the level-complete screen, long before any pause.
    Relaunch();
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(TopScreen(), "StartScreen(Clone)") << "a later launch starts on the start screen";
    ASSERT_TRUE(StepUntil([&] { return order.size() > 1 && ReadyToPlay(order[1], false); }));
}

TEST_F(ShippedOrderPlayTest, AShotStillFlyingWhenTheRestartButtonIsPressedEndsWithItsLevel) {
    Boot();
    const std::vector<std::string> order = ShippedOrder();
    ASSERT_FALSE(order.empty());
    ASSERT_TRUE(StepUntil([&] { return ReadyToPlay(order.front(), true); }));
    const Engine::Ref<Level> played(Game()->CurrentLevel());
    // A long drag sends the shot bouncing across the field; the restart button follows at once.
    PlayerDrag::Across(-300.f).Play([this] { Step(); });
    ASSERT_EQ(Cannon::ActiveBulletCount(), 1) << "the shot flies";
    Tap(114.f, 64.f);
    // From the frame the rebuilt level is there, nothing of the abandoned attempt may move in it.
    Engine::Ref<Level> rebuilt;
    int pieces = 0, liveShotFrames = 0;
    auto pieceCount = [&rebuilt] {
        int n = 0;
        for (Sliceable* piece : Engine::FindObjectsOfType<Sliceable>())
            n += rebuilt && piece->gameObject()->scene() == rebuilt->gameObject()->scene() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(StepUntil([&] {
        Level* now = Game()->CurrentLevel();
        if (!rebuilt && now && !played.SameTarget(Engine::Ref<Level>(now))) {
            rebuilt = now;
            pieces = pieceCount();
        }
        if (rebuilt && Cannon::ActiveBulletCount() > 0) ++liveShotFrames;
        return rebuilt && TopScreen() == "StartScreen(Clone)";
    }));
    Step(120);
    EXPECT_EQ(liveShotFrames, 0) << "the abandoned shot flew on in the rebuilt level";
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(pieceCount(), pieces) << "the rebuilt level's pieces were cut before it started";
    EXPECT_EQ(rebuilt->CurrentHitSpheres(), rebuilt->StartSpheresHit());
}

TEST_F(ShippedOrderPlayTest,
       TheMultiShotButtonPutsTheExtraCannonsBesideTheCannonFiringAlongParallelLines) {
    // From the level where multi-shot is introduced, the start screen offers it (free the first
    // time); its button sits below the rail.
    const int introduced = 5;
    Boot(introduced);
    // The level's load unlocks it; the start screen offers it from its next showing: the player
    // starts the level, restarts it with the restart button and is back on the start screen.
    ASSERT_TRUE(
        StepUntil([&] { return TopScreen() == "StartScreen(Clone)" && Game()->CurrentLevel(); }));
    Tap(360.f, PlayerDrag::PRESS_Y);
    ASSERT_TRUE(StepUntil([&] { return TopScreen() == "GameScreen(Clone)"; }));
    Tap(114.f, 64.f);
    ASSERT_TRUE(
        StepUntil([&] { return TopScreen() == "StartScreen(Clone)" && Game()->CurrentLevel(); }));
    Step(30);
    auto* home = Engine::FindObjectOfType<StartScreen>();
    ASSERT_NE(home, nullptr);
    MultiShotButton* button = home->m_multiShotButton.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Tarnel::GetBool("multishot_enabled", false))
        << "progress " << TNGameplay::GameProgressManager::CurrentLevel() << ", introduced at "
        << Tarnel::GetGameSettings()->GetGameplaySettings()->introduceMultiShotOnLevel
        << ", manager " << (MultiShotManager::IsInitialized() ? "up" : "not up");
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    Tap(360.f, 69.f);
    Step(2);
    auto* multiShot = MultiShotManager::Instance();
    ASSERT_TRUE(multiShot && multiShot->MultiShotActive());
    const auto extras = multiShot->GetAllMultiShotCannons();
    ASSERT_EQ(extras.size(), 2u);
    Level* level = Game()->CurrentLevel();
    Cannon* cannon = level->GetLevelDefaultCannon();
    const float spacing = multiShot->GetSpaceBetweenCannons(level->GetLevelSpline());
    EXPECT_GE(spacing, MultiShotManager::CANNON_DIAMETER);
    // The player drags (the cannon stays within the spacing of the rail's ends) and fires.
    PlayerDrag::Across(-300.f).Play([this] { Step(); });
    std::vector<float> xs{cannon->transform()->position().x};
    for (const auto& extra : extras) {
        ASSERT_TRUE(extra);
        const glm::vec3 offset = extra->transform()->position() - cannon->transform()->position();
        EXPECT_NEAR(std::abs(offset.x), spacing, 1e-3f) << "beside the cannon, along the rail";
        EXPECT_NEAR(offset.y, 0.f, 1e-3f);
        EXPECT_NEAR(offset.z, 0.f, 1e-3f);
        EXPECT_NEAR(glm::dot(extra->transform()->up(), cannon->transform()->up()), 1.f, 1e-4f)
            << "parallel to the cannon's line of fire";
        xs.push_back(extra->transform()->position().x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], spacing, 1e-3f);
    EXPECT_NEAR(xs[2] - xs[1], spacing, 1e-3f);
    // Three shots leave, one from each cannon, 0.1 s apart.
    int fired = 0;
    GameplayEvents::BulletDestroyedEvent.Add(Engine::HandlerKey(&fired), [&fired] { ++fired; });
    Step(60);
    EXPECT_EQ(fired, 3);
    GameplayEvents::BulletDestroyedEvent.Remove(Engine::HandlerKey(&fired));
}

TEST_F(ShippedOrderPlayTest,
       TheFirstThreeLevelsShowTheCannonRailAndTargetsOnTheFieldUncoveredByTheScreens) {
    Boot();
    const std::vector<std::string> order = ShippedOrder();
    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    // What the frame shows: the level's renderers through the main camera, and every visible
    // element of the screen on top.
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        Level* level = Game()->CurrentLevel();
        ASSERT_NE(level, nullptr);
        std::vector<std::pair<std::string, PixelBox>> shown;
        for (Engine::Renderer* r :
             level->gameObject()->GetComponentsInChildren<Engine::Renderer>()) {
            Engine::GameObject* object = r->gameObject();
            const bool cannon = object->GetComponentInParent<Cannon>() != nullptr &&
                                dynamic_cast<Engine::MeshRenderer*>(r) != nullptr;
            const bool rail = object->name() == "Rail";
            const bool target = object->GetComponent<Sliceable>() != nullptr;
            if (cannon || rail || target) shown.emplace_back(object->name(), OnScreen(*r, *camera));
        }
        ASSERT_GE(shown.size(), 3u);
        auto* screens = TNUserInterface::ScreenManager::Instance();
        TNUserInterface::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
        ASSERT_NE(top, nullptr);
        std::vector<std::pair<std::string, PixelBox>> hud;
        for (Engine::Graphic* g : top->gameObject()->GetComponentsInChildren<Engine::Graphic>()) {
            if (!g->isActiveAndEnabled() || g->color().a <= 0.f) continue;
            auto* rect = g->GetComponent<Engine::RectTransform>();
            if (!rect) continue;
            const Engine::UIRect r = rect->ScreenRect();
            PixelBox box;
            box.Add(r.min);
            box.Add(r.max());
            hud.emplace_back(g->gameObject()->name(), box);
        }
        for (const auto& [name, box] : shown) {
            EXPECT_TRUE(box.Inside(PlayerDrag::SCREEN_WIDTH, PlayerDrag::SCREEN_HEIGHT))
                << name << " at " << box.Describe() << " leaves the screen";
            for (const auto& [element, area] : hud)
                EXPECT_FALSE(box.Overlaps(area))
                    << name << " at " << box.Describe() << " is covered by " << element << " at "
                    << area.Describe();
        }
    };
    for (std::size_t index = 0; index < 3; ++index) {
        const std::string& scene = order[index];
        ASSERT_TRUE(StepUntil([&] { return ReadyToPlay(scene, index == 0); }, 1800)) << scene;
        Step(30);
        check(scene + " on " + TopScreen());
        const auto kept = drags.find(scene);
        ASSERT_NE(kept, drags.end());
        // The press starts the level; while it is held the game screen comes up.
        PlayerDrag::Across(kept->second.front())
            .Play([this] { Step(); },
                  [&] {
                      StepUntil([&] { return TopScreen() == "GameScreen(Clone)"; }, 60);
                      check(scene + " on the game screen");
                  });
        ASSERT_TRUE(StepUntil([&] { return TopScreen() == "LevelCompleteScreen(Clone)"; }, 900))
            << scene;
    }
}

TEST_F(ShippedOrderPlayTest,
       TheStartScreensSettingsButtonOpensTheSettingsAndASwitchTurnedOffTurnsGrey) {
    Boot(1);
    ASSERT_TRUE(
        StepUntil([&] { return TopScreen() == "StartScreen(Clone)" && Game()->CurrentLevel(); }));
    // The button at the top left, clear of the play field.
    Tap(99.f, 1224.f);
    Step(30);
    auto* settings = Engine::FindObjectOfType<TNUserInterface::PopUpSettings>();
    ASSERT_NE(settings, nullptr) << "the settings pop-up is open";
    EXPECT_FALSE(Game()->GameRunning()) << "the press was the button's, not the play field's";
    auto* track = settings->m_soundToggle->GetComponent<Engine::Image>();
    ASSERT_NE(track, nullptr);
    const Engine::Color on = track->color();
    auto tapOn = [&](Engine::Component* element) {
        const Engine::UIRect r = element->GetComponent<Engine::RectTransform>()->ScreenRect();
        Tap(r.center().x, r.center().y);
        Step(30);
    };
    tapOn(settings->m_soundToggle.Get());
    const Engine::Color off = track->color();
    // Off reads as off: the whole track goes grey, not only the knob moves.
    EXPECT_GT(on.b - on.r, 0.4f) << "on is blue";
    EXPECT_LT(std::abs(off.b - off.r), 0.1f) << "off is grey";
    tapOn(settings->m_soundToggle.Get());
    EXPECT_NEAR(track->color().b, on.b, 1e-3f);
}

TEST_F(ShippedOrderPlayTest, TheStartScreenSaysWhatItsPressDoesInTheHintsWordsInEveryLanguage) {
    // Its press starts the level and the release fires the first shot, as on the game screen.
    for (const char* language : {"en", "pt"}) {
        SCOPED_TRACE(language);
        bool ok = false;
        const auto texts =
            JSON::JsonDecode(Engine::Resources::LoadText(
                                 std::string("Configs/Localisation/Localisation_") + language)
                                 .value_or(""),
                             ok);
        ASSERT_TRUE(ok);
        const auto* all = texts.Find("text");
        ASSERT_TRUE(all);
        const auto* start = all->Find("StartScreen");
        const auto* game = all->Find("GameScreen");
        ASSERT_TRUE(start && game);
        const auto* press = start->Find("TapToPlay");
        const auto* hint = game->Find("Tutorial");
        ASSERT_TRUE(press && hint && press->GetString() && hint->GetString());
        EXPECT_EQ(*press->GetString(), *hint->GetString());
    }
}

}  // namespace

namespace {

/// The meta-game between levels, played through the real screens from a fresh install: keys
/// collected by shots, the progress bar filled to the full and declined, the prize box opened
/// by three keys and played; then a restart (a kill: only what reached the disk) finds it all.
class MetaGamePlayTest : public ShippedOrderPlayTest {};

TEST_F(MetaGamePlayTest, KeysAFullBarAndThePrizeBoxHappenInPlayAndSurviveARestart) {
    using B = BucketGameplaySubmodule;
    Boot();
    const std::vector<std::string> order = ShippedOrder();
    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    int keysSliced = 0;
    GameplayEvents::KeySliced.Add(Engine::HandlerKey(&keysSliced),
                                  [&](glm::vec3) { ++keysSliced; });
    bool sawFullBar = false, sawBox = false, sawTrayKey = false;
    std::vector<int> keyLevels;
    for (std::size_t index = 0; index < order.size() && !(sawBox && sawFullBar); ++index) {
        const std::string& scene = order[index];
        SCOPED_TRACE("level " + std::to_string(index) + " (" + scene + ")");
        ASSERT_TRUE(StepUntil([&] { return ReadyToPlay(scene, index == 0); }, 1800))
            << "top screen " << TopScreen();
        const int winsBefore = m_wins;
        const int keysBefore = keysSliced;
        const auto kept = drags.find(scene);
        ASSERT_NE(kept, drags.end());
        for (float dx : kept->second) {
            PlayerDrag::Across(dx).Play([this] { Step(); });
            StepUntil(
                [&] {
                    if (auto* tray = Engine::FindObjectOfType<KeyTray>())
                        sawTrayKey = sawTrayKey || tray->FlyingKey() != nullptr;
                    return m_wins > winsBefore || ShotPlayedOut();
                },
                900);
            if (m_wins > winsBefore) break;
            Step(30);
        }
        ASSERT_GT(m_wins, winsBefore) << "the kept drags win it";
        if (keysSliced > keysBefore) keyLevels.push_back(static_cast<int>(index));
        const bool last = index + 1 == order.size();
        ASSERT_TRUE(StepUntil(
            [&] {
                if (auto* reward = Engine::FindObjectOfType<TNGameplay::PopUpProgressReward>())
                    sawFullBar = sawFullBar || (reward->m_noThanksButton.Get() &&
                                                reward->m_noThanksButton.Get()->activeSelf());
                sawBox = sawBox || TNGameplay::PopUpPrizeBox::IsShowing();
                AnswerBetweenLevelPopUps();
                return TopScreen() == "StartScreen(Clone)" &&
                       (last || LevelScene() == order[index + 1]);
            },
            3000))
            << "the chain between levels goes on; top screen " << TopScreen();
    }
    // The settings as shipped: a key every third level, a 25 % step, the box at three keys.
    EXPECT_EQ(keyLevels, (std::vector<int>{3, 6, 9}));
    EXPECT_TRUE(sawTrayKey) << "a key icon flew into the tray";
    EXPECT_TRUE(sawFullBar);
    ASSERT_TRUE(sawBox);
    const int savedLevel = SavedLevel();
    const std::int64_t coins = TNGameplay::SimpleBank::Instance()->Money();
    EXPECT_GT(coins, 0);
    const auto skipped = TNGameplay::CosmeticManager::Instance()->Unlocks().GetSkippedItems();
    EXPECT_FALSE(skipped.empty()) << "the full bar was declined";

    Relaunch();
    EXPECT_EQ(SavedLevel(), savedLevel);
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_KEYS, -1), 0);
    EXPECT_EQ(Tarnel::GetInt(B::VISITS_TO_PRIZE_BOX_SCREEN, 0), 1);
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_CURRENT_INDEX, 0), 3);
    EXPECT_EQ(Tarnel::GetLong(B::SIMPLE_BANK_MONEY, -1), coins);
    EXPECT_EQ(TNGameplay::SimpleBank::Instance()->Money(), coins);
    for (int level : {3, 6, 9})
        EXPECT_TRUE(Tarnel::GetBool(BucketGameplay::KEYS_GIVEN, false, std::to_string(level)))
            << level;
    EXPECT_EQ(TNGameplay::CosmeticManager::Instance()->Unlocks().GetSkippedItems(), skipped);
    EXPECT_FLOAT_EQ(
        TNGameplay::ProgressRewardManager::GetRewardProgressFromClientID(skipped.front()), 0.f);
}

}  // namespace
