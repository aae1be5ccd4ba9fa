// Cost of the cap triangulation alone, by loop shape and size: convex loops (what most cuts
// give), a ring (one hole), and combs, whose teeth keep one edge per tooth crossing the sweep
// line at once. Time per point should stay flat as the loops grow.
//
//   cap_bench                       the default run
//   cap_bench --benchmark_filter=X  any Google Benchmark option

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "slicing/polygon/GvSweepTriangulator.h"

using Gorvane::ObjectSlicer::Polygon::GvSweepTriangulator;

namespace {

struct Outline {
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts;
};

void Circle(Outline& o, int n, float r, bool ccw) {
    o.starts.push_back(std::int32_t(o.points.size()));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(ccw ? i : n - i) / float(n);
        o.points.push_back({r * std::cos(a), 0.8f * r * std::sin(a)});
    }
}

Outline Convex(int n) {
    Outline o;
    Circle(o, n, 1.0f, true);
    o.starts.push_back(std::int32_t(o.points.size()));
    return o;
}

Outline Ring(int n) {
    Outline o;
    Circle(o, n / 2, 1.0f, true);
    Circle(o, n / 2, 0.6f, false);
    o.starts.push_back(std::int32_t(o.points.size()));
    return o;
}

/// Teeth pointing down from a bar, each a slanted sliver: the sweep line crosses every tooth at
/// once while it runs through them.
Outline Comb(int n) {
    Outline o;
    const int teeth = n / 4;
    o.starts.push_back(0);
    o.points.push_back({float(teeth), 1.0f});
    o.points.push_back({0.0f, 1.0f});
    for (int t = 0; t < teeth; ++t) {
        const float x = float(t);
        const float depth = 10.0f + 0.001f * float((t * 7919) % 1000);
        o.points.push_back({x + 0.1f, 0.0f - float(t % 3) * 0.01f});
        o.points.push_back({x + 0.3f, -depth});
        o.points.push_back({x + 0.5f, 0.0f});
        if (t + 1 < teeth) o.points.push_back({x + 0.8f, 0.0f});
    }
    o.starts.push_back(std::int32_t(o.points.size()));
    return o;
}

template <Outline (*Make)(int)>
void BM_Sweep(benchmark::State& state) {
    const Outline o = Make(int(state.range(0)));
    GvSweepTriangulator sweep;
    std::vector<std::int32_t> tris;
    bool ok = true;
    for (auto _ : state) {
        tris.clear();
        ok = sweep.Run(o.points, o.starts, tris) && ok;
        benchmark::DoNotOptimize(tris.data());
    }
    state.counters["swept"] = ok ? 1 : 0;
    // Seconds per point (shown with a unit prefix: n is nanoseconds).
    state.counters["per_point"] =
        benchmark::Counter(double(state.iterations()) * double(o.points.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Sweep<Convex>)->Name("sweep/convex")->Arg(1000)->Arg(10000)->Arg(40000);
BENCHMARK(BM_Sweep<Ring>)->Name("sweep/ring")->Arg(1000)->Arg(10000)->Arg(40000);
BENCHMARK(BM_Sweep<Comb>)->Name("sweep/comb")->Arg(1000)->Arg(10000)->Arg(40000);

}  // namespace

BENCHMARK_MAIN();
