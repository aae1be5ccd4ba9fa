#pragma once
// Optional time per phase of a cut, for benchmarks. Off by default; when off a phase timer costs
// one branch.

#include <chrono>

namespace Gorvane::ObjectSlicer {

enum class GvSlicePhase {
    TriangleLoop,  ///< sides of the vertices, splitting triangles, per-submesh lists
    Optimiser,     ///< edge-triangle optimisation, with its chaining
    Chaining,      ///< cap loops: chaining by index, joining by position, clean-up
    EarClipping,   ///< loop classification and the ear clipping of every face
    Bridging,      ///< bridging holes into their outer loops
    CapMesh,       ///< cap normals, texture mapping, tangents, appending cap vertices
    Compaction,    ///< dropping unused vertices and empty submeshes into the result
    Count,
};

struct GvSliceProfile {
    bool enabled = false;
    double seconds[int(GvSlicePhase::Count)] = {};

    void Clear() {
        for (double& s : seconds) s = 0.0;
    }
    static const char* Name(GvSlicePhase phase) {
        static const char* NAMES[] = {"triangle_loop", "optimiser", "chaining",  "ear_clipping",
                                      "bridging",      "cap_mesh",  "compaction"};
        return NAMES[int(phase)];
    }
};

/// Adds the time from its creation to its end to one phase, when profiling is on.
class GvPhaseTimer {
public:
    GvPhaseTimer(GvSliceProfile* profile, GvSlicePhase phase)
        : m_profile(profile && profile->enabled ? profile : nullptr), m_phase(phase) {
        if (m_profile) m_start = std::chrono::steady_clock::now();
    }
    ~GvPhaseTimer() { Pause(); }
    /// Stops adding time until `Resume`.
    void Pause() {
        if (m_profile && m_running) {
            m_profile->seconds[int(m_phase)] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        }
        m_running = false;
    }
    void Resume() {
        if (m_profile && !m_running) m_start = std::chrono::steady_clock::now();
        m_running = true;
    }
    GvPhaseTimer(const GvPhaseTimer&) = delete;
    GvPhaseTimer& operator=(const GvPhaseTimer&) = delete;

private:
    GvSliceProfile* m_profile;
    GvSlicePhase m_phase;
    std::chrono::steady_clock::time_point m_start{};
    bool m_running = true;
};

}  // namespace Gorvane::ObjectSlicer
