// Frame times of a level while a projectile flies and cuts, and the peak memory of ten levels
// played in a row. The game starts as the executable starts it (desktop services in a
// throw-away data folder, the first scene of the shipped assets, the null renderer); the level
// is loaded through the game manager and its scenario manager.
//
// A level scene that carries no cannon, or nothing to cut, is given a stand-in in the plane the
// projectile flies in: a cannon firing the shipped projectile at an angle, walls that bounce it,
// a floor that ends it and a row of sliceables across its path. What was added is printed, so a
// figure of a level that lacks them is not taken for one of the level alone.
//
// One benchmark iteration is one shot: from the frame it is fired until it has ended (or
// 20 seconds of game time). Counters: the median and the worst frame of every shot after the
// process's first (wall clock of the main thread, World::Tick at 1/60 s), the worst frame of that
// first shot, frames per shot and pieces made per shot. The memory case loads the first ten
// levels of the level table through the scenario manager, plays a shot in each, and reports the
// peak resident set of the process.
//
//   gameplay_bench                       the default run
//   gameplay_bench --benchmark_filter=X  any Google Benchmark option

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/NullRenderBackend.h"
#include "engine/Paths.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/Threads.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Projectile/Bullet.h"
#include "platform/desktop/DesktopServices.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/game/ObjectSlicerSample.h"
#include "tests/support/SliceTestMeshes.h"

namespace {

using Gorvane::ObjectSlicerSamples::ObjectSlicerSample;

constexpr float FRAME = 1.f / 60.f;
constexpr int MAX_SHOT_FRAMES = 20 * 60;
// Layers the projectile's rays bounce off (walls) and end on (floor).
constexpr int WALL_LAYER = 20;
constexpr int FLOOR_LAYER = 22;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

GameManager* Game() {
    auto* world = Engine::World::Current();
    return world ? world->FindObjectOfType<GameManager>() : nullptr;
}

bool TickUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Engine::World::Current()->Tick(FRAME);
    }
    return done();
}

/// The level table's index of `scene`, or 0 (the first level) when the table lacks it.
int LevelIndexOf(const std::string& scene) {
    auto* levels = Engine::World::Current()->FindObjectOfType<LevelManager>();
    if (!levels || !levels->GetLevelData()) return 0;
    const auto& rows = levels->GetLevelData()->GetLevels();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].scene == scene) return int(i);
    return 0;
}

Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, glm::vec3 position, glm::vec3 scale,
                        int layer) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<Engine::BoxCollider>();
    return go;
}

/// What a level scene lacked and was given.
struct Supplied {
    bool cannon = false;
    int sliceables = 0;
};

/// Gives the loaded level a cannon (with walls and a floor) and sliceables where it has none.
Supplied CompleteLevel(Level* level) {
    Supplied out;
    Engine::Transform* root = level->transform();
    if (!level->GetLevelDefaultCannon()) {
        out.cannon = true;
        Box("BenchWallLeft", root, {-4.5f, 6.f, 0.f}, {1.f, 16.f, 2.f}, WALL_LAYER);
        Box("BenchWallRight", root, {4.5f, 6.f, 0.f}, {1.f, 16.f, 2.f}, WALL_LAYER);
        Box("BenchCeiling", root, {0.f, 12.5f, 0.f}, {10.f, 1.f, 2.f}, WALL_LAYER);
        auto* floor = Box("BenchFloor", root, {0.f, -3.f, 0.f}, {10.f, 1.f, 2.f}, FLOOR_LAYER);
        floor->SetTag("FloorTrigger");
        floor->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        auto* go = Engine::GameObject::Create("BenchCannon", root);
        go->transform()->SetPosition({-1.f, 0.f, 0.f});
        // Tilted so the shot crosses the row, bounces off a wall and crosses it again.
        go->transform()->SetRotation(glm::angleAxis(glm::radians(-25.f), glm::vec3(0.f, 0.f, 1.f)));
        auto* cannon = go->AddComponent<Cannon>();
        cannon->m_bulletTemplate = Engine::Resources::LoadTemplate("Gameplay/Bullet");
    }
    if (root->gameObject()->GetComponentsInChildren<ObjectSlicerSample>().empty()) {
        static const auto mesh = Gorvane::ObjectSlicer::GvEngineMesh::GenerateMesh(
            SliceTestMeshes::Torus(50, 20, 0.6f, 0.25f), "BenchTorus");
        static const auto material = std::make_shared<Engine::Material>();
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 5; ++i) {
                auto* go = Engine::GameObject::Create("BenchSliceable", root);
                go->transform()->SetPosition({float(i) * 1.6f - 3.2f, 3.5f + float(row) * 3.f, 0.f});
                go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
                go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
                go->AddComponent<Engine::BoxCollider>()->SetSize({1.7f, 0.5f, 1.7f});
                go->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
                go->AddComponent<ObjectSlicerSample>()->SetDefaultSliceMaterial(material);
                ++out.sliceables;
            }
        }
    }
    return out;
}

/// Loads the level of `scene` through the game manager, starts play, completes the level where it
/// lacks a cannon or sliceables. Null when the level did not come up.
Level* LoadLevel(int index, Supplied* supplied) {
    GameManager* game = Game();
    if (!game) return nullptr;
    // The old level goes first (its unload completes a frame later); only then is the current
    // level the new one.
    const Engine::Ref<Level> old(game->CurrentLevel());
    game->CleanScenario(index);
    if (!TickUntil([&] { return !old.Get() && game->CurrentLevel() && game->CurrentScenarioGenerated() == index; },
                   600))
        return nullptr;
    Level* level = game->CurrentLevel();
    const Supplied s = CompleteLevel(level);
    if (supplied) *supplied = s;
    game->StartGame();
    Engine::World::Current()->Tick(FRAME);  // the added objects start
    return level;
}

struct Shot {
    std::vector<double> frameMs;
    int pieces = 0;
};

/// Fires once from the level's cannon and times every frame until the projectile has ended.
Shot PlayShot(Level* level) {
    Shot out;
    Cannon* cannon = level->GetLevelDefaultCannon();
    if (!cannon) cannon = level->GetComponentInChildren<Cannon>();
    if (!cannon) return out;
    auto count = [&] { return int(level->gameObject()->GetComponentsInChildren<ObjectSlicerSample>().size()); };
    const int before = count();
    const auto t0 = std::chrono::steady_clock::now();
    cannon->SpawnBullet();
    bool first = true;
    for (int f = 0; f < MAX_SHOT_FRAMES && (first || Cannon::ActiveBulletCount() > 0); ++f) {
        const auto start = first ? t0 : std::chrono::steady_clock::now();
        first = false;
        Engine::World::Current()->Tick(FRAME);
        out.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The halves of the last cuts land a few frames later.
    for (int f = 0; f < 6; ++f) Engine::World::Current()->Tick(FRAME);
    out.pieces = count() - before;
    return out;
}

void Describe(const std::string& what, const Level* level, const Supplied& s) {
    std::fprintf(stderr, "%s: level scene '%s'%s%s\n", what.c_str(), level->gameObject()->scene()->name().c_str(),
                 s.cannon ? ", cannon/walls/floor added (the scene has no cannon)" : "",
                 s.sliceables ? (", " + std::to_string(s.sliceables) + " sliceables added (the scene has none)").c_str()
                              : "");
}

void BM_ShotFrames(benchmark::State& state, std::string scene) {
    // The process's first shot also pays for first uses (thread pool, caches): its frames are
    // kept apart from the steady ones.
    std::vector<double> all, firstShot;
    int frames = 0, pieces = 0, shots = 0;
    bool described = false;
    for (auto _ : state) {
        state.PauseTiming();
        Supplied supplied;
        Level* level = LoadLevel(LevelIndexOf(scene), &supplied);
        state.ResumeTiming();
        if (!level) {
            state.SkipWithError("the level did not load");
            return;
        }
        if (!described) {
            Describe(scene, level, supplied);
            described = true;
        }
        const Shot shot = PlayShot(level);
        static bool s_firstShotPlayed = false;
        auto& into = s_firstShotPlayed ? all : firstShot;
        s_firstShotPlayed = true;
        into.insert(into.end(), shot.frameMs.begin(), shot.frameMs.end());
        frames += int(shot.frameMs.size());
        pieces += shot.pieces;
        ++shots;
        double total = 0;
        for (double ms : shot.frameMs) total += ms;
        state.SetIterationTime(total / 1000.0);
    }
    if (all.empty()) return;
    state.counters["median_frame_ms"] = Median(all);
    state.counters["worst_frame_ms"] = *std::max_element(all.begin(), all.end());
    state.counters["frames_per_shot"] = double(frames) / shots;
    state.counters["pieces_per_shot"] = double(pieces) / shots;
    if (!firstShot.empty())
        state.counters["first_shot_worst_frame_ms"] = *std::max_element(firstShot.begin(), firstShot.end());
    std::printf("%s: median frame %.3f ms (goal < 2), worst frame %.3f ms (goal < 8), over %d frames after the first shot\n",
                scene.c_str(), Median(all), *std::max_element(all.begin(), all.end()), int(all.size()));
}

void BM_TenLevelsPeakMemory(benchmark::State& state) {
    std::string scenes;
    for (auto _ : state) {
        for (int index = 0; index < 10; ++index) {
            Supplied supplied;
            Level* level = LoadLevel(index, &supplied);
            if (!level) {
                state.SkipWithError(("level " + std::to_string(index) + " did not load").c_str());
                return;
            }
            scenes += (scenes.empty() ? "" : " ") + level->gameObject()->scene()->name();
            PlayShot(level);
        }
    }
    const double peak = PeakResidentMiB();
    state.counters["peak_rss_MiB"] = peak;
    std::printf("ten levels (%s): peak resident set %.1f MiB (goal < 150)\n", scenes.c_str(), peak);
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetVerbose(false);
    Engine::MainThread::MarkCurrent();
    // The game's own start, in a data folder of this run only.
    char pattern[] = "/tmp/gameplay_bench.XXXXXX";
    const char* dataDir = mkdtemp(pattern);
    if (!dataDir) {
        std::fprintf(stderr, "gameplay_bench: cannot make a data folder\n");
        return 1;
    }
    Engine::Paths::SetDataDirOverride(dataDir);
    Platform::InstallDesktopServices(Engine::Paths::PersistentDataPath());
    int status = 0;
    {
        Engine::World world;
        Engine::RenderSystem::Attach(world, std::make_shared<Engine::NullRenderBackend>());
        const std::string first = Engine::Assets::FirstScene();
        if (first.empty() || !Engine::SceneManager::LoadSceneNow(first) ||
            !TickUntil([] { return Game() && Game()->CurrentLevel(); }, 600)) {
            std::fprintf(stderr, "gameplay_bench: the game did not reach its first level (assets in %s)\n",
                         Engine::Assets::Root().generic_string().c_str());
            status = 1;
        } else {
            for (const char* scene : {"B01", "B31"}) {
                benchmark::RegisterBenchmark(("shot/" + std::string(scene)).c_str(), BM_ShotFrames, std::string(scene))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(10);
            }
            // Last: the peak covers everything the process did before it too.
            benchmark::RegisterBenchmark("ten_levels", BM_TenLevelsPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
                status = 1;
            } else {
                benchmark::RunSpecifiedBenchmarks();
                benchmark::Shutdown();
            }
        }
        world.SendApplicationQuit();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
