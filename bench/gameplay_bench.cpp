// Frame times of a level while a projectile flies and cuts, and the peak memory of ten levels
// played in a row. The game starts as the executable starts it (desktop services in a
// throw-away data folder, the first scene of the shipped assets, the null renderer); the level
// is loaded through the game manager and its scenario manager.
//
// Before the timed shots of a level, untimed attempts along the cannon's rail find the rail
// position whose shot makes the most pieces, so the timed shots bounce and cut.
//
// One benchmark iteration is one shot: from the frame it is fired until it has ended (or
// 20 seconds of game time). Counters: the median and the worst frame of the timed shots (wall
// clock of the main thread, World::Tick at 1/60 s), frames and pieces made per shot, the rail
// position used, and the worst frame of the process's very first shot (cold: first uses).
// The memory case loads the first ten levels of the level table through the scenario manager,
// plays a shot in each, and reports the peak resident set of the process.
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
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Threads.h"
#include "engine/math/Spline.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SplineController.h"
#include "engine/scene/World.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Projectile/Bullet.h"
#include "platform/desktop/DesktopServices.h"
#include "slicing/game/ObjectSlicerSample.h"

namespace {

using Gorvane::ObjectSlicerSamples::ObjectSlicerSample;

constexpr float FRAME = 1.f / 60.f;
constexpr int MAX_SHOT_FRAMES = 20 * 60;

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

/// Loads level `index` through the game manager and starts play. Null when the level did not
/// come up.
Level* LoadLevel(int index) {
    GameManager* game = Game();
    if (!game) return nullptr;
    // The old level goes first (its unload completes a frame later); only then is the current
    // level the new one.
    const Engine::Ref<Level> old(game->CurrentLevel());
    game->CleanScenario(index);
    if (!TickUntil(
            [&] {
                return !old.Get() && game->CurrentLevel() &&
                       game->CurrentScenarioGenerated() == index;
            },
            600))
        return nullptr;
    game->StartGame();
    Engine::World::Current()->Tick(FRAME);
    return game->CurrentLevel();
}

/// The level's own cannon (not a multi-shot extra).
Cannon* DefaultCannon(Level* level) {
    for (Cannon* c : level->gameObject()->GetComponentsInChildren<Cannon>())
        if (!c->IsMultiShotCannon()) return c;
    return nullptr;
}

int PieceCount() {
    return int(Engine::World::Current()->FindObjectsOfType<ObjectSlicerSample>().size());
}

/// The worst frame of the process's first shot (an untimed try), which also pays for first uses
/// such as the thread pool's start; -1 before it.
double s_firstShotWorstMs = -1;

struct Shot {
    std::vector<double> frameMs;
    int pieces = 0;
};

/// Fires once from the cannon at `railPosition` and times every frame until the projectile has
/// ended.
Shot PlayShot(Cannon* cannon, float railPosition) {
    Shot out;
    if (Engine::SplineController* rail = cannon->SplineController())
        rail->SetAbsolutePosition(railPosition);
    Engine::World::Current()->Tick(FRAME);
    const int before = PieceCount();
    const auto t0 = std::chrono::steady_clock::now();
    cannon->SpawnBullet();
    bool first = true;
    for (int f = 0; f < MAX_SHOT_FRAMES && (first || Cannon::ActiveBulletCount() > 0); ++f) {
        const auto start = first ? t0 : std::chrono::steady_clock::now();
        first = false;
        Engine::World::Current()->Tick(FRAME);
        out.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The halves of the last cuts come a few frames later.
    for (int f = 0; f < 6; ++f) Engine::World::Current()->Tick(FRAME);
    out.pieces = PieceCount() - before;
    if (s_firstShotWorstMs < 0 && !out.frameMs.empty())
        s_firstShotWorstMs = *std::max_element(out.frameMs.begin(), out.frameMs.end());
    return out;
}

/// The rail position whose shot makes the most pieces in level `index` (one fresh level per try).
float BestRailPosition(int index) {
    constexpr int TRIES = 13;
    float best = 0.f;
    int bestPieces = -1;
    for (int i = 0; i < TRIES; ++i) {
        Level* level = LoadLevel(index);
        Cannon* cannon = level ? DefaultCannon(level) : nullptr;
        if (!cannon || !cannon->SplineController() || !cannon->SplineController()->GetSpline())
            return 0.f;
        const float length = cannon->SplineController()->GetSpline()->GetLength();
        const float position = length * float(i) / float(TRIES - 1);
        const int pieces = PlayShot(cannon, position).pieces;
        if (pieces > bestPieces) {
            best = position;
            bestPieces = pieces;
        }
    }
    return best;
}

void BM_ShotFrames(benchmark::State& state, std::string scene) {
    const int index = LevelIndexOf(scene);
    const float railPosition = BestRailPosition(index);
    std::vector<double> all;
    int frames = 0, pieces = 0, shots = 0;
    for (auto _ : state) {
        Level* level = LoadLevel(index);
        Cannon* cannon = level ? DefaultCannon(level) : nullptr;
        if (!cannon || level->gameObject()->scene()->name() != scene) {
            state.SkipWithError("the level did not load with a cannon");
            return;
        }
        const Shot shot = PlayShot(cannon, railPosition);
        all.insert(all.end(), shot.frameMs.begin(), shot.frameMs.end());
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
    state.counters["rail_position"] = railPosition;
    if (s_firstShotWorstMs >= 0) state.counters["process_first_shot_worst_ms"] = s_firstShotWorstMs;
    std::printf(
        "%s: median frame %.3f ms (goal < 2), worst frame %.3f ms (goal < 8), over %d frames\n",
        scene.c_str(), Median(all), *std::max_element(all.begin(), all.end()), int(all.size()));
}

void BM_TenLevelsPeakMemory(benchmark::State& state) {
    std::string scenes;
    for (auto _ : state) {
        for (int index = 0; index < 10; ++index) {
            Level* level = LoadLevel(index);
            Cannon* cannon = level ? DefaultCannon(level) : nullptr;
            if (!cannon) {
                state.SkipWithError(
                    ("level " + std::to_string(index) + " did not load with a cannon").c_str());
                return;
            }
            scenes += (scenes.empty() ? "" : " ") + level->gameObject()->scene()->name();
            Engine::Spline* rail =
                cannon->SplineController() ? cannon->SplineController()->GetSpline() : nullptr;
            PlayShot(cannon, rail ? rail->GetLength() / 2 : 0.f);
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
            std::fprintf(stderr,
                         "gameplay_bench: the game did not reach its first level (assets in %s)\n",
                         Engine::Assets::Root().generic_string().c_str());
            status = 1;
        } else {
            for (const char* scene : {"B01", "B31"}) {
                benchmark::RegisterBenchmark(("shot/" + std::string(scene)).c_str(), BM_ShotFrames,
                                             std::string(scene))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(10);
            }
            // Last: the peak covers everything the process did before it too.
            benchmark::RegisterBenchmark("ten_levels", BM_TenLevelsPeakMemory)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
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
