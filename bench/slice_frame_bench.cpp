// Frame times when one shot cuts 15 sliceables of about 2,000 triangles each in the same frame:
// cut on the main thread, cut on the thread pool, and on the pool with the collider swaps spread
// over frames by the lazy runner. Each iteration builds a fresh scene (not timed), asks for the
// 15 cuts inside one frame and runs frames until every cut is applied, every lazy action has run
// and the halves have been pushed. The reported time is the worst frame of the iteration (wall
// clock of the main thread, which is what a player sees); the goal is no frame over 4 ms with the
// pool, whatever number of cores the process may use (taskset). The main thread's CPU time of its
// worst frame is reported beside it: on a busy machine the wall clock also counts the time the
// thread waited for a core.
//
//   slice_frame_bench                       the default run
//   slice_frame_bench --benchmark_filter=X  any Google Benchmark option

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchAllocator.h"
#include "engine/io/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/game/ObjectSlicerSample.h"
#include "tests/support/SliceTestMeshes.h"

namespace {

using namespace Gorvane::ObjectSlicer;
using Gorvane::ObjectSlicerSamples::ObjectSlicerSample;

constexpr int OBJECTS = 15;
constexpr float FRAME = 1.f / 60.f;

enum class Mode { Sync = 0, Async = 1, AsyncLazy = 2 };

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Frames {
    double worstMs = 0, worstCpuMs = 0, cutFrameMs = 0, worstAfterCutMs = 0, totalMs = 0;
    int count = 0;
};

/// The 15 objects in a row along x, each a torus of 2,000 triangles with a box collider and a
/// body, cut by one plane through all of them.
Frames RunOnce(Mode mode, const std::shared_ptr<Engine::Mesh>& mesh) {
    Engine::World world;
    auto material = std::make_shared<Engine::Material>();
    auto cap = std::make_shared<Engine::Material>();
    std::vector<ObjectSlicerSample*> sliceables;
    for (int i = 0; i < OBJECTS; ++i) {
        auto* go = Engine::GameObject::Create("Piece" + std::to_string(i));
        go->transform()->SetPosition({float(i) * 3.f - 21.f, 2.f, 0.f});
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        go->AddComponent<Engine::BoxCollider>()->SetSize({2.7f, 0.7f, 2.7f});
        go->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        auto* s = go->AddComponent<ObjectSlicerSample>();
        s->SetDefaultSliceMaterial(cap);
        s->SetAsynchronously(mode != Mode::Sync);
        s->SetUseLazyRunner(mode == Mode::AsyncLazy);
        sliceables.push_back(s);
    }
    world.Tick(FRAME);  // start-up frame, not timed

    int applied = 0;
    const GvPlane plane(glm::normalize(glm::vec3(0.f, 1.f, 0.1f)), -2.05f);
    Frames out;
    auto frame = [&](bool cut) {
        const double cpu0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        if (cut) {
            for (ObjectSlicerSample* s : sliceables)
                s->Slice(plane, 1,
                         [&applied](const GvSliceTryResult* r) { applied += r && r->sliced; });
        }
        world.Tick(FRAME);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        out.worstMs = std::max(out.worstMs, ms);
        out.worstCpuMs = std::max(out.worstCpuMs, ThreadCpuMs() - cpu0);
        out.totalMs += ms;
        ++out.count;
        return ms;
    };
    out.cutFrameMs = frame(true);
    // Until every cut is applied, then past the push and every lazy collider swap.
    auto after = [&] { out.worstAfterCutMs = std::max(out.worstAfterCutMs, frame(false)); };
    for (int i = 0; i < 100000 && applied < OBJECTS; ++i) after();
    for (int i = 0; i < 6; ++i) after();
    if (applied != OBJECTS) std::fprintf(stderr, "only %d of %d cuts applied\n", applied, OBJECTS);
    return out;
}

std::map<Mode, std::pair<double, double>> s_worst;  // wall, main-thread CPU

void BM_FrameWithFifteenCuts(benchmark::State& state, Mode mode) {
    const auto mesh =
        GvEngineMesh::GenerateMesh(SliceTestMeshes::Torus(50, 20, 1.f, 0.35f), "Torus");
    double worst = 0, worstCpu = 0, cutFrame = 0, afterCut = 0;
    int frames = 0;
    for (auto _ : state) {
        const Frames f = RunOnce(mode, mesh);
        state.SetIterationTime(f.worstMs / 1000.0);
        worst = std::max(worst, f.worstMs);
        worstCpu = std::max(worstCpu, f.worstCpuMs);
        cutFrame = std::max(cutFrame, f.cutFrameMs);
        afterCut = std::max(afterCut, f.worstAfterCutMs);
        frames = f.count;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["cut_frame_ms"] = cutFrame;
    state.counters["worst_later_frame_ms"] = afterCut;
    state.counters["frames"] = frames;
    state.counters["triangles_each"] = double(mesh->GetTriangles(0).size() / 3);
    s_worst[mode] = {worst, worstCpu};
}

}  // namespace

int main(int argc, char** argv) {
    BenchAllocator::UseGameSettings();
    Engine::Log::SetVerbose(false);
    for (auto [name, mode] :
         {std::pair{"frame15/sync", Mode::Sync}, std::pair{"frame15/async", Mode::Async},
          std::pair{"frame15/async_lazy", Mode::AsyncLazy}}) {
        benchmark::RegisterBenchmark(name, BM_FrameWithFifteenCuts, mode)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    static const char* names[] = {"sync", "async", "async+lazy"};
    for (auto [mode, worst] : s_worst)
        std::printf(
            "worst frame, %s: %.2f ms%s (main thread CPU of a frame at most %.2f ms)\n",
            names[int(mode)], worst.first,
            mode != Mode::Sync ? (worst.first <= 4.0 ? " (within 4 ms)" : " (over 4 ms)") : "",
            worst.second);
    return 0;
}
