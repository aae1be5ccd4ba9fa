// Cost of one cut into two capped halves, per mesh kind and size, per phase, in allocations, and
// side by side with CGAL's and (when installed) VTK's closed plane clips and a plain copy of the
// mesh (whole, and positions with indices only). Meshes are generated and seeded; nothing is read
// from disk.
//
//   slice_bench                       the default run (a few seconds)
//   slice_bench --benchmark_filter=X  any Google Benchmark option

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchAllocator.h"
#include "bench/slice_bench/SlicePeers.h"
#include "slicing/GvMeshDataDissector.h"
#include "slicing/GvSliceWorkspace.h"
#include "tests/support/SliceTestMeshes.h"

// Every allocation of the process is counted, so a cut's allocations can be read around it.
// (The replacements pair malloc with free, which GCC cannot see through.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<std::size_t> s_allocations{0};
// A zero-byte request asks malloc for one byte, because malloc(0) may return null and that would
// be taken for exhausted memory. Relaxed ordering is enough, since only the total is read and no
// other data depends on it.
void* operator new(std::size_t size) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array counts as one allocation, not two.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Releases are not counted. Each delete form ends in free because each new form gets its memory
// from malloc, so the two sides must be changed together.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms ignore the size, which free does not need.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Gorvane::ObjectSlicer;
namespace M = SliceTestMeshes;
/// CPU time of the calling thread: the machine may be shared, and time spent preempted is not
/// the cut's.
struct Clock {
    // Returns seconds as a double. Only differences between two readings on the same thread mean
    // anything, and work done on other threads is not included.
    static double now() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};
double Seconds(double from, double to) {
    return to - from;
}

struct MeshCase {
    std::string name;
    std::shared_ptr<const GvMeshData> mesh;
    std::shared_ptr<const IGvSliceAdapter> adapter;
};

// The map is ordered by name, so the summary rows come out alphabetically rather than in order of
// registration. Inserting into a std::map does not move its other entries, so references handed
// out by Mesh stay valid.
std::map<std::string, MeshCase>& Meshes() {
    static std::map<std::string, MeshCase> s_meshes;
    return s_meshes;
}

// Builds the mesh on the first request for a name and returns the stored one afterwards. The name
// alone is the key: a second caller with the same name but another generator would get the first
// mesh, so each name must stand for one generator. Callers do this before they start timing.
const MeshCase& Mesh(const std::string& name, const std::function<GvMeshData()>& make) {
    auto& all = Meshes();
    auto it = all.find(name);
    if (it == all.end()) {
        auto mesh = std::make_shared<const GvMeshData>(make());
        auto adapter = std::make_shared<GvAffineSliceAdapter>(glm::mat4(1.0f), mesh->Vertices);
        it = all.emplace(name, MeshCase{name, mesh, adapter}).first;
    }
    return it->second;
}

// Moves out the positions and triangle lists and leaves the optional channels unset. The parameter
// is taken by value, so the caller's mesh is not emptied.
GvMeshData PositionsOnly(GvMeshData m) {
    GvMeshData p;
    p.Vertices = std::move(m.Vertices);
    p.SubMeshes = std::move(m.SubMeshes);
    return p;
}

GvMeshData AllChannels(GvMeshData m) {
    M::AddAllChannels(m, 17);
    return m;
}

// Centroid is the ordinary cut, ThroughVertices puts vertices exactly on the plane, and Missing
// leaves the whole mesh on one side.
enum class PlaneKind { Centroid, ThroughVertices, Missing };

// The centroid here is the average of the vertices, not the centre of the volume, so densely
// tessellated areas pull it towards them. The mesh must have at least one vertex, because the sum
// is divided by their number.
GvPlane MakePlane(const GvMeshData& m, PlaneKind kind) {
    glm::vec3 lo(1e30f), hi(-1e30f), sum(0.0f);
    for (const auto& p : m.Vertices) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        sum += p;
    }
    const glm::vec3 centroid = sum / float(m.Vertices.size());
    switch (kind) {
        case PlaneKind::Centroid:
            // A normal tilted against all three axes, so the cut does not run along rows of an
            // axis-aligned mesh.
            return GvPlane::FromNormalAndPoint(glm::normalize(glm::vec3(0.31f, 1.0f, 0.17f)),
                                               centroid);
        case PlaneKind::ThroughVertices: {
            // The height of the vertex nearest the centroid's height: a whole ring on some meshes.
            float best = hi.y;
            // Starts from the highest vertex and keeps any that lies nearer: with the centroid at
            // height 0 and vertices at 0.3 and -0.1, best ends at -0.1. It is always the height of
            // a real vertex.
            for (const auto& p : m.Vertices) {
                if (std::abs(p.y - centroid.y) < std::abs(best - centroid.y)) best = p.y;
            }
            // A plane at height h has distance -h, so best = 0.25 gives -0.25.
            return GvPlane(glm::vec3(0, 1, 0), -best);
        }
        case PlaneKind::Missing:
            // One unit above the highest vertex: a top at 0.5 gives distance -1.5, the plane y =
            // 1.5.
            return GvPlane(glm::vec3(0, 1, 0), -(hi.y + 1.0f));
    }
    return {};
}

// These words go into both the benchmark names and the Summary keys. PrintSummary looks up
// "ours_centroid" and its relatives literally, so a new spelling must be carried over there.
const char* PlaneName(PlaneKind kind) {
    return kind == PlaneKind::Centroid          ? "centroid"
           : kind == PlaneKind::ThroughVertices ? "vertices"
                                                : "missing";
}

// Folds the raw bytes into h one at a time by xor and multiply, so the order of vertices and
// channels matters and 0.0 differs from -0.0. Passing an earlier result as h chains several meshes
// into one sum.
std::uint64_t Checksum(const GvMeshData& m, std::uint64_t h = 1469598103934665603ULL) {
    auto mix = [&](const void* data, std::size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    // A channel the mesh does not have adds nothing to the sum.
    auto channel = [&](const auto& list) {
        if (list) mix(list->data(), list->size() * sizeof((*list)[0]));
    };
    mix(m.Vertices.data(), m.Vertices.size() * sizeof(glm::vec3));
    channel(m.Normals);
    channel(m.Colors);
    channel(m.Colors32);
    channel(m.UV);
    channel(m.UV2);
    channel(m.UV3);
    channel(m.UV4);
    channel(m.Tangents);
    channel(m.BoneWeights);
    for (const auto& sub : m.SubMeshes) mix(sub.data(), sub.size() * sizeof(std::int32_t));
    return h;
}

// Takes a copy because nth_element reorders its input. An even count yields the upper of the two
// middle values, so {1, 2, 3, 4} gives 3, and an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// Medians in microseconds for the closing summary, by "mesh|what".
std::map<std::string, double>& Summary() {
    static std::map<std::string, double> s_summary;
    return s_summary;
}

// The checksum is 0 unless CutOnce was asked for one.
struct CutRun {
    double seconds;
    std::size_t allocations;
    SliceResult result;
    std::uint64_t checksum;
};

// The time covers building the dissector, setting its material and slicing. The checksum and the
// release of the halves come after the second clock reading. The caller's workspace carries its
// buffers from one cut to the next.
CutRun CutOnce(const MeshCase& c, const GvPlane& plane, GvSliceWorkspace& ws, bool keepChecksum) {
    const std::size_t before = s_allocations.load(std::memory_order_relaxed);
    const auto t0 = Clock::now();
    GvMeshDataDissector d(c.mesh, plane, c.adapter);
    d.SetDefaultSliceMaterial({1});
    const SliceResult r = d.Slice(&ws);
    const auto t1 = Clock::now();
    const std::size_t allocations = s_allocations.load(std::memory_order_relaxed) - before;
    std::uint64_t sum = 0;
    // The inner call runs first, so the negative half's sum seeds the positive half's.
    if (keepChecksum) sum = Checksum(d.SliceResultPos(), Checksum(d.SliceResultNeg()));
    return {Seconds(t0, t1), allocations, r, sum};
}

void BM_Slice(benchmark::State& state, std::string meshName, std::function<GvMeshData()> make,
              PlaneKind kind) {
    const MeshCase& c = Mesh(meshName, make);
    const GvPlane plane = MakePlane(*c.mesh, kind);
    GvSliceWorkspace ws;
    // This untimed cut also supplies the result code and checksum reported below, so the timed
    // cuts need not hash anything.
    CutRun warm = CutOnce(c, plane, ws, true);  // grows the workspace once
    std::vector<double> times;
    std::size_t allocations = 0;
    for (auto _ : state) {
        CutRun run = CutOnce(c, plane, ws, false);
        // Works together with UseManualTime at registration, so the library reports the cut's own
        // time and not the whole loop body.
        state.SetIterationTime(run.seconds);
        times.push_back(run.seconds);
        allocations = run.allocations;
    }
    // Phases, in a separate pass so the timers do not weigh on the figures above.
    ws.profile.enabled = true;
    // One list of samples per phase. Each of the 21 passes clears the profile first, so a sample
    // holds a single cut, and the odd count gives a true middle value.
    std::vector<std::vector<double>> phases(int(GvSlicePhase::Count));
    for (int i = 0; i < 21; ++i) {
        ws.profile.Clear();
        CutOnce(c, plane, ws, false);
        for (int p = 0; p < int(GvSlicePhase::Count); ++p)
            phases[std::size_t(p)].push_back(ws.profile.seconds[p]);
    }
    ws.profile.enabled = false;
    const double median = Median(times) * 1e6;
    state.counters["median_us"] = median;
    state.counters["tris"] = double(c.mesh->TriangleCount());
    state.counters["allocs"] = double(allocations);
    state.counters["result"] = double(int(warm.result));
    // Counters are doubles, which hold whole numbers exactly only up to 2^53. The remainder keeps
    // a 64-bit checksum within that range.
    state.counters["checksum"] = double(warm.checksum % 1000000007ULL);
    // Each phase's median is taken on its own, so the phases need not add up to median_us.
    for (int p = 0; p < int(GvSlicePhase::Count); ++p) {
        state.counters[std::string(GvSliceProfile::Name(GvSlicePhase(p))) + "_us"] =
            Median(phases[std::size_t(p)]) * 1e6;
    }
    // The library may call this function several times while it settles on an iteration count.
    // Plain assignment lets the last call's figures stand.
    Summary()[meshName + "|ours_" + PlaneName(kind)] = median;
    Summary()[meshName + "|oursmin_" + PlaneName(kind)] =
        *std::min_element(times.begin(), times.end()) * 1e6;
    Summary()[meshName + "|allocs_" + PlaneName(kind)] = double(allocations);
}

/// A plain copy of the mesh: every channel and submesh list, as each half of a cut must write
/// them. With `positionsOnly`, only the positions and one joined index list (the bare geometry, the
/// least a copy can move).
void BM_Copy(benchmark::State& state, std::string meshName, std::function<GvMeshData()> make,
             bool positionsOnly) {
    const MeshCase& c = Mesh(meshName, make);
    std::vector<std::int32_t> indices;
    // The submesh lists are joined before timing, so the loop copies one ready-made list.
    for (const auto& sub : c.mesh->SubMeshes) indices.insert(indices.end(), sub.begin(), sub.end());
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (positionsOnly) {
            std::vector<glm::vec3> v = c.mesh->Vertices;
            std::vector<std::int32_t> i = indices;
            // Without these calls the compiler could drop copies that nobody reads. The copies go
            // out of scope before the second clock reading, so freeing them is part of the time.
            benchmark::DoNotOptimize(v.data());
            benchmark::DoNotOptimize(i.data());
        } else {
            GvMeshData copy = *c.mesh;
            benchmark::DoNotOptimize(copy.Vertices.data());
        }
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        times.push_back(Seconds(t0, t1));
        benchmark::ClobberMemory();
    }
    state.counters["median_us"] = Median(times) * 1e6;
    Summary()[meshName + (positionsOnly ? "|copy_pos" : "|copy")] = Median(times) * 1e6;
}

void BM_Peer(benchmark::State& state, std::string meshName, std::function<GvMeshData()> make,
             bool vtk) {
    // Welding and building the clipper happen once, before the loop, and are not in the figure.
    // The plane comes from the unwelded mesh, so it is the same one the centroid slice uses.
    const MeshCase& c = Mesh(meshName, make);
    const SlicePeers::PeerMesh welded = SlicePeers::Weld(*c.mesh);
    std::unique_ptr<SlicePeers::Clipper> clipper =
        vtk ? SlicePeers::MakeVtkClipper(welded) : SlicePeers::MakeCgalClipper(welded);
    if (!clipper) {
        state.SkipWithError(vtk ? "built without VTK (install libvtk9-dev)" : "built without CGAL");
        // After SkipWithError this loop runs no iterations. No Summary entry is written either, so
        // the table shows 0 for this library.
        for (auto _ : state) {
        }
        return;
    }
    const GvPlane plane = MakePlane(*c.mesh, PlaneKind::Centroid);
    std::vector<double> times;
    std::size_t faces = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        faces = clipper->ClipBoth(plane.normal, plane.distance);
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        times.push_back(Seconds(t0, t1));
    }
    state.counters["median_us"] = Median(times) * 1e6;
    state.counters["faces"] = double(faces);
    Summary()[meshName + (vtk ? "|vtk" : "|cgal")] = Median(times) * 1e6;
}

/// One object cut six times in a row, each time the bigger half again: the cost per cut must not
/// grow although every cut adds a cap.
void BM_ReCutSixTimes(benchmark::State& state, std::string meshName,
                      std::function<GvMeshData()> make) {
    const MeshCase& c = Mesh(meshName, make);
    GvSliceWorkspace ws;
    std::vector<std::vector<double>> perCut(6);
    std::vector<double> tris(6);
    const glm::vec3 normals[6] = {{0.31f, 1, 0.17f}, {1, 0.2f, 0.1f},  {0.1f, 0.3f, 1},
                                  {-0.7f, 1, 0.4f},  {1, -0.5f, 0.6f}, {0.2f, 1, -0.9f}};
    for (auto _ : state) {
        // Each iteration starts again from the uncut mesh, so cut g meets the same piece every
        // time and its samples can be compared.
        std::shared_ptr<const GvMeshData> piece = c.mesh;
        double total = 0;
        for (int g = 0; g < 6; ++g) {
            glm::vec3 sum(0.0f);
            for (const auto& p : piece->Vertices) sum += p;
            // The plane passes through the current piece's own vertex average, and the normal
            // changes with g, so successive cuts run in different directions.
            const GvPlane plane = GvPlane::FromNormalAndPoint(glm::normalize(normals[g]),
                                                              sum / float(piece->Vertices.size()));
            // The adapter is built from the piece's vertices, so every new piece needs its own.
            // This is done before the clock starts.
            auto adapter = std::make_shared<GvAffineSliceAdapter>(glm::mat4(1.0f), piece->Vertices);
            const auto t0 = Clock::now();
            GvMeshDataDissector d(piece, plane, adapter);
            d.Slice(&ws);
            const auto t1 = Clock::now();
            const double s = Seconds(t0, t1);
            total += s;
            perCut[std::size_t(g)].push_back(s);
            tris[std::size_t(g)] = double(piece->TriangleCount());
            // Bigger means more triangles, not more volume, and a tie goes to the negative half.
            const bool negBigger =
                d.SliceResultNeg().TriangleCount() >= d.SliceResultPos().TriangleCount();
            // The half gets a mesh object of its own, because d is destroyed at the end of this
            // pass while the next cut still needs the piece.
            piece = std::make_shared<const GvMeshData>(negBigger ? d.SliceResultNeg()
                                                                 : d.SliceResultPos());
        }
        // An iteration's time is the sum of its six cuts. The separate medians go into the cut0 to
        // cut5 counters.
        state.SetIterationTime(total);
    }
    for (int g = 0; g < 6; ++g) {
        state.counters["cut" + std::to_string(g) + "_us"] = Median(perCut[std::size_t(g)]) * 1e6;
        state.counters["cut" + std::to_string(g) + "_tris"] = tris[std::size_t(g)];
    }
}

void PrintSummary() {
    auto& s = Summary();
    // Returns 0 for a figure that was not measured, and uses find so that a lookup does not add an
    // entry.
    auto get = [&](const std::string& key) {
        auto it = s.find(key);
        return it == s.end() ? 0.0 : it->second;
    };
    std::printf("\nSide by side (median microseconds, both halves, plane through the centroid)\n");
    std::printf("%-26s %7s %7s %8s %8s %8s %10s %8s %9s %9s %9s\n", "mesh", "tris", "copy",
                "copy_pos", "ours", "ours_min", "CGAL", "VTK", "ours/copy", "CGAL/ours",
                "VTK/ours");
    for (const auto& [name, c] : Meshes()) {
        const double ours = get(name + "|ours_centroid"), copy = get(name + "|copy");
        const double copyPositions = get(name + "|copy_pos");
        const double oursMin = get(name + "|oursmin_centroid");
        const double cgal = get(name + "|cgal"), vtk = get(name + "|vtk");
        // A mesh can be in the map although its centroid cut was not run, for example when a
        // filter selects only the copies. Skipping it here also keeps the divisions by ours below
        // from dividing by zero.
        if (ours == 0.0) continue;
        std::printf("%-26s %7d %7.1f %8.1f %8.1f %8.1f %10.1f %8.1f %8.1fx %8.1fx %8.1fx\n",
                    name.c_str(), c.mesh->TriangleCount(), copy, copyPositions, ours, oursMin, cgal,
                    vtk, copy > 0 ? ours / copy : 0.0, cgal > 0 ? cgal / ours : 0.0,
                    vtk > 0 ? vtk / ours : 0.0);
    }
    std::printf(
        "(medians of thread CPU time; ratios use medians; 0 = not measured; copy = the whole\n"
        " mesh, copy_pos = positions and indices only)\n");
    std::printf("\nAllocations per cut (plane through the centroid)\n");
    for (const auto& [name, c] : Meshes()) {
        // Asks whether the key exists instead of testing for 0, because zero allocations is a
        // valid measurement.
        if (s.count(name + "|allocs_centroid")) {
            std::printf("%-26s %9d tris %6.0f allocations\n", name.c_str(), c.mesh->TriangleCount(),
                        get(name + "|allocs_centroid"));
        }
    }
}

void Register() {
    struct Family {
        std::string name;
        std::function<GvMeshData()> make;
        bool peers;
    };
    // The last field says whether the mesh is also given to CGAL and VTK.
    const std::vector<Family> families = {
        {"uvsphere_1k", [] { return M::UvSphere(24, 22); }, true},
        {"uvsphere_10k", [] { return M::UvSphere(72, 70); }, true},
        {"uvsphere_100k", [] { return M::UvSphere(224, 224); }, true},
        {"uvsphere_10k_positions", [] { return PositionsOnly(M::UvSphere(72, 70)); }, false},
        {"uvsphere_10k_allchannels", [] { return AllChannels(M::UvSphere(72, 70)); }, false},
        {"uvsphere_10k_4sub", [] { return M::SplitSubMeshes(M::UvSphere(72, 70), 4); }, false},
        {"uvsphere_10k_16sub", [] { return M::SplitSubMeshes(M::UvSphere(72, 70), 16); }, false},
        {"icosphere_1k", [] { return M::Icosphere(3); }, true},
        {"icosphere_20k", [] { return M::Icosphere(5); }, true},
        {"icosphere_80k", [] { return M::Icosphere(6); }, false},
        {"box_13x13", [] { return M::SubdividedBox(13); }, true},
        {"box_64x64", [] { return M::SubdividedBox(64); }, true},
        {"torus_10k", [] { return M::Torus(100, 50); }, true},
        // A ring cut across its hole: one outer loop and one hole of about 1,250 points each.
        {"ring_10k", [] { return M::Ring(1250); }, true},
    };
    for (const auto& f : families) {
        for (PlaneKind kind :
             {PlaneKind::Centroid, PlaneKind::ThroughVertices, PlaneKind::Missing}) {
            // All three planes are run only for box_64x64 and for names that begin with
            // "uvsphere_10k". That takes in uvsphere_10k_4sub but not uvsphere_100k, whose next
            // character is 0 rather than k. The other meshes get the centroid cut alone.
            if (kind != PlaneKind::Centroid && f.name.find("uvsphere_10k") != 0 &&
                f.name != "box_64x64")
                continue;
            // The name and generator are copied into the registered benchmark, which matters
            // because families is gone by the time it runs.
            benchmark::RegisterBenchmark(("slice/" + f.name + "/" + PlaneName(kind)).c_str(),
                                         BM_Slice, f.name, f.make, kind)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.1);
        }
        for (bool positionsOnly : {false, true}) {
            benchmark::RegisterBenchmark(
                ((positionsOnly ? "copy_positions/" : "copy/") + f.name).c_str(), BM_Copy, f.name,
                f.make, positionsOnly)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.05);
        }
        if (f.peers) {
            benchmark::RegisterBenchmark(("cgal/" + f.name).c_str(), BM_Peer, f.name, f.make, false)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.1);
            benchmark::RegisterBenchmark(("vtk/" + f.name).c_str(), BM_Peer, f.name, f.make, true)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.1);
        }
    }
    // Shares its name, and so its cached mesh, with the uvsphere_10k family. The generator must
    // match that family's, since whichever benchmark runs first builds the mesh for both.
    benchmark::RegisterBenchmark("recut6/uvsphere_10k", BM_ReCutSixTimes, "uvsphere_10k",
                                 std::function<GvMeshData()>([] { return M::UvSphere(72, 70); }))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.1);
}

}  // namespace

// Benchmarks must be registered before RunSpecifiedBenchmarks, and the summary must come after it,
// because the runs fill the figures it prints. Initialize removes the options it knows from argv,
// so anything left over is reported and ends the program with 1.
int main(int argc, char** argv) {
    BenchAllocator::UseGameSettings();
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
