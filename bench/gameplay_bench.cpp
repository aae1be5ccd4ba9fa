// Frame times of a level while a projectile flies and cuts, and the peak memory of ten levels
// played in a row. The game starts as the executable starts it (desktop services in a
// throw-away data folder, the sound device opened, the first scene of the shipped assets, the
// null renderer); the level is loaded through the game manager and its scenario manager.
//
// The process's first session comes first: every frame from frame 0 of the first scene while
// the shipped first-level input (scripts/input/first-level-win.txt) wins the first level of the
// fresh install, as a player meets it. Counters of "first_session": frame 0, the median and the
// worst frame, and the worst frame of the second after the level was completed (its screen and
// sound).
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
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAllocator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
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
#include "gameplay/GameplayEvents.h"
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

/// The process's first frames: frame 0 of the first scene on, with the first-level input.
struct Session {
    std::vector<double> frameMs;
    /// The main thread's CPU time of each frame: on a loaded machine the wall clock also counts
    /// the time the thread waited for a core.
    std::vector<double> cpuMs;
    long completeFrame = -1;  // index of the frame that completed the level, -1 when none
    std::string error;
};
Session s_session;

constexpr long SESSION_FRAMES = 600;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Session PlayFirstSession() {
    Session out;
    const auto path =
        Engine::Assets::DefaultRoot().parent_path() / "scripts" / "input" / "first-level-win.txt";
    const auto text = Engine::Files::ReadAllText(path);
    if (!text) {
        out.error = "no input script " + path.generic_string();
        return out;
    }
    std::string error;
    const auto input = Engine::InputScript::Parse(*text, &error);
    if (!input) {
        out.error = "input script: " + error;
        return out;
    }
    const Engine::HandlerKey key(&out);
    GameplayEvents::LevelComplete.Add(key, [&out] {
        if (out.completeFrame < 0) out.completeFrame = long(out.frameMs.size());
    });
    for (long f = 0; f < SESSION_FRAMES; ++f) {
        input->Apply(f);
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        Engine::World::Current()->Tick(FRAME);
        out.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        out.cpuMs.push_back(ThreadCpuMs() - cpuStart);
    }
    GameplayEvents::LevelComplete.Remove(key);
    if (out.completeFrame < 0) out.error = "the first level was not completed by its input";
    return out;
}

void BM_FirstSession(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0;
        for (double ms : s_session.frameMs) total += ms;
        state.SetIterationTime(total / 1000.0);
    }
    if (!s_session.error.empty()) {
        state.SkipWithError(s_session.error.c_str());
        return;
    }
    const auto& f = s_session.frameMs;
    const auto from = f.begin() + s_session.completeFrame;
    const auto to = f.begin() + std::min<long>(long(f.size()), s_session.completeFrame + 60);
    const double completeWorst = *std::max_element(from, to);
    const double worst = *std::max_element(f.begin(), f.end());
    state.counters["frame0_ms"] = f.front();
    state.counters["median_frame_ms"] = Median(f);
    state.counters["worst_frame_ms"] = worst;
    state.counters["level_complete_worst_ms"] = completeWorst;
    state.counters["level_complete_frame"] = double(s_session.completeFrame);
    const auto& c = s_session.cpuMs;
    state.counters["cpu_frame0_ms"] = c.front();
    state.counters["cpu_worst_frame_ms"] = *std::max_element(c.begin(), c.end());
    state.counters["cpu_level_complete_worst_ms"] =
        *std::max_element(c.begin() + s_session.completeFrame, c.begin() + (to - f.begin()));
    std::printf(
        "first session: frame 0 %.3f ms, median %.3f ms (goal <= 0.1), worst %.3f ms, worst of the "
        "second after level complete (frame %ld) %.3f ms (goals < 4) over %d frames\n",
        f.front(), Median(f), worst, s_session.completeFrame, completeWorst, int(f.size()));
    std::string slow;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] >= 1.0 || c[i] >= 1.0)
            slow += " " + std::to_string(i) + ":" + std::to_string(f[i]).substr(0, 5) + "/" +
                    std::to_string(c[i]).substr(0, 5);
    }
    std::printf("first session frames of 1 ms or more (frame:wall/cpu ms):%s\n",
                slow.empty() ? " none" : slow.c_str());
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
    BenchAllocator::UseGameSettings();  // as the game's own main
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
        // As the executable: the sound device opens before play.
        Engine::AudioDevice::Open();
        Engine::RenderSystem::Attach(world, std::make_shared<Engine::NullRenderBackend>());
        const std::string first = Engine::Assets::FirstScene();
        const bool loaded = !first.empty() && Engine::SceneManager::LoadSceneNow(first);
        if (loaded) s_session = PlayFirstSession();
        if (!loaded || !TickUntil([] { return Game() && Game()->CurrentLevel(); }, 600)) {
            std::fprintf(stderr,
                         "gameplay_bench: the game did not reach its first level (assets in %s)\n",
                         Engine::Assets::Root().generic_string().c_str());
            status = 1;
        } else {
            benchmark::RegisterBenchmark("first_session", BM_FirstSession)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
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
