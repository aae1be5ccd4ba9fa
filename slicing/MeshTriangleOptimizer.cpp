#include "slicing/MeshTriangleOptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/io/Log.h"
#include "slicing/GvMeshDataEditor.h"
#include "slicing/GvSliceWorkspace.h"

namespace Gorvane::ObjectSlicer {
namespace {
/// The vertex before `m` in the cyclic winding.
std::int32_t Before(const GvTriangle& t, std::int32_t m) {
    return m == t.i1 ? t.i3 : (m == t.i2 ? t.i1 : t.i2);
}
/// The vertex after `m` in the cyclic winding.
std::int32_t After(const GvTriangle& t, std::int32_t m) {
    return m == t.i1 ? t.i2 : (m == t.i2 ? t.i3 : t.i1);
}

// In floats the arc cosine is below the threshold only for a quotient of exactly 1 (the next
// quotient below 1 is 3.5e-4 radians away) and no number for a quotient outside [-1, 1], so the
// two threshold tests need no arc cosine and answer exactly as GetAngleRad would.
static_assert(MeshTriangleOptimizer::_angleTrashold < 3e-4f);

/// MeshTriangleOptimizer::Straight for the directions (ax, ay, az) and (bx, by, bz), in plain
/// floats: the same operations in the same order as glm's dot and length, so the same answer,
/// without packing vectors into registers.
[[gnu::always_inline]] inline bool StraightDirections(float ax, float ay, float az, float bx,
                                                      float by, float bz) {
    // The quotient rounds to exactly 1 only when dot(d1, d2) is within a few float steps of
    // |d1| |d2|, so products of the squares (exact in doubles) rule out most bent pairs without the
    // square roots and the division. The margin is several times the rounding of the quotient's
    // steps, which the range of the squares keeps free of underflow and overflow; outside that
    // range, and for every pair the first test lets through, the quotient decides.
    // A quotient of 1 needs a positive dot product (else it is 0 or less, or no number), so a
    // turn of a right angle or more goes first, whatever the lengths.
    const float dt = (ax * bx + ay * by) + az * bz;
    if (!(dt > 0.0f)) return false;
    const float s1 = (ax * ax + ay * ay) + az * az, s2 = (bx * bx + by * by) + bz * bz;
    constexpr float LOW = 1e-18f, HIGH = 1e18f;
    if (s1 >= LOW && s1 <= HIGH && s2 >= LOW && s2 <= HIGH) {
        if (double(dt) * double(dt) < double(s1) * double(s2) * (1.0 - 1e-6)) return false;
    }
    return dt / (std::sqrt(s1) * std::sqrt(s2)) == 1.0f;
}

/// Whether m lies straight between r and l: MeshTriangleOptimizer::Straight(m - r, l - m), on
/// positions read in place.
[[gnu::always_inline]] inline bool StraightAt(const glm::vec3& r, const glm::vec3& m,
                                              const glm::vec3& l) {
    return StraightDirections(m.x - r.x, m.y - r.y, m.z - r.z, l.x - m.x, l.y - m.y, l.z - m.z);
}

/// A half's positions in place: the source's, and the added ones from vertex srcCount on.
struct PositionsOf {
    std::int32_t srcCount;
    const glm::vec3* src;
    const glm::vec3* added;
    const glm::vec3* operator()(std::int32_t v) const {
        return v < srcCount ? src + v : added + (v - srcCount);
    }
};

/// MeshTriangleOptimizer::GetAngleRad, visible to the compiler where triangles merge.
[[gnu::always_inline]] inline float AngleRad(const glm::vec3& dir1, const glm::vec3& dir2) {
    return std::acos(glm::dot(dir1, dir2) / (glm::length(dir1) * glm::length(dir2)));
}
/// AngleRad(a1, a2) <= AngleRad(b1, b2), where a2 and b2 both have the length `length2`.
[[gnu::always_inline]] inline bool NotWider(const glm::vec3& a1, const glm::vec3& a2,
                                            const glm::vec3& b1, const glm::vec3& b2,
                                            float length2) {
    const float qa = glm::dot(a1, a2) / (glm::length(a1) * length2);
    const float qb = glm::dot(b1, b2) / (glm::length(b1) * length2);
    // The arc cosine falls as its argument grows (the library's too: checked for every float
    // in [-1, 1]), so a cosine at least as large gives an angle at most as large; only an
    // argument outside [-1, 1] (no angle) or a smaller cosine, whose angle may round to the same
    // float, needs the angles themselves.
    if (qa >= qb && qa <= 1.0f && qb >= -1.0f) return true;
    return std::acos(qa) <= std::acos(qb);
}

/// GetAngleRad(dir, dir) > _angleTrashold, with glm::length(dir) known: its cosine quotient
/// may round away from 1.
bool BentAgainstItself(const glm::vec3& dir, float length) {
    const float q = glm::dot(dir, dir) / (length * length);
    return q >= -1.0f && q < 1.0f;
}
}  // namespace

bool MeshTriangleOptimizer::Straight(const glm::vec3& dir1, const glm::vec3& dir2) {
    return StraightDirections(dir1.x, dir1.y, dir1.z, dir2.x, dir2.y, dir2.z);
}

float MeshTriangleOptimizer::GetAngleRad(const glm::vec3& dir1, const glm::vec3& dir2) {
    return AngleRad(dir1, dir2);
}

bool MeshTriangleOptimizer::GetIndexesOrdered(const GvTriangle& tr, std::int32_t i1,
                                              std::int32_t& i2, std::int32_t& i3) {
    if (!tr.Has(i1)) {
        i2 = -1;
        i3 = -2;
        return false;
    }
    i2 = After(tr, i1);
    i3 = After(tr, i2);
    return true;
}

// The triangles around a vertex are found through a vertex -> triangles index instead of a scan of
// the whole list, so a long straight cut over a flat face costs linear time. Entries go stale when
// a triangle is rewritten or flagged; every lookup re-checks, and rewrites add entries for the new
// corners. A lookup asks only which live triangles hold the vertex, so filing a corner twice, or
// corners nobody asks about, changes no answer.
// Only cut points that lie straight between their neighbours are ever looked up, and only chain
// points: the index is made at the first such point (many cuts have none). Most are points inside
// a chain (its ends meet only when the walk goes round the ring, and a closed loop's ends are one
// vertex twice, never straight), so at first only the inner points are filed (a vertex is filed
// while its stamp is the current one); a lookup of any other point files every chain point.
class MeshTriangleOptimizer::Context {
public:
    Context(const GvMeshDataEditor& mesh, std::vector<GvTriangle>& tris, GvOptimizerBuffers& b,
            std::span<const std::int32_t> points, std::span<const std::int32_t> starts)
        : m_tris(tris),
          m_b(b),
          m_points(points.data()),
          m_starts(starts.data()),
          m_chainCount(starts.empty() ? 0 : starts.size() - 1),
          m_at{mesh.SourceVertexCount(), mesh.SourcePositions(), mesh.AddedPositions()} {
        m_b.flags.assign(tris.size(), 0);
        const std::size_t vertexCount = std::size_t(mesh.VertexCount());
        if (m_b.head.size() < vertexCount) m_b.head.resize(vertexCount);
        if (m_b.headStamp.size() < vertexCount) m_b.headStamp.resize(vertexCount, 0);
        // None of these lists changes its length while the context lives (but the entries).
        m_flags = m_b.flags.data();
        m_head = m_b.head.data();
        m_stamps = m_b.headStamp.data();
        m_stamp = m_b.stamp;
        m_b.dropped.clear();
    }

    /// Whether a lookup of v can go ahead: the index is made and files v.
    bool Ready(std::int32_t v) const { return m_built && Filed(v); }
    /// Makes the index so that it files v (a point of a chain the walk takes).
    [[gnu::noinline]] void FileFor(std::int32_t v) {
        if (!m_built) {
            m_built = true;
            NextStamp();
            MarkPoints(true);
            if (Filed(v)) {
                Build();
                return;
            }
        }
        NextStamp();
        MarkPoints(false);
        Build();
    }

    /// Whether M, straight between R and L (at r, m and l), merges away.
    [[gnu::always_inline]] inline bool Merges(std::int32_t R, std::int32_t M, std::int32_t L,
                                              const glm::vec3& r, const glm::vec3& m,
                                              const glm::vec3& l) {
        if (!StraightAt(r, m, l)) return false;
        return MergesStraight(R, M, L);
    }
    /// Merges, with the directions m - r and l - m given.
    [[gnu::always_inline]] inline bool MergesAlong(std::int32_t R, std::int32_t M, std::int32_t L,
                                                   const glm::vec3& in, const glm::vec3& out) {
        if (!StraightDirections(in.x, in.y, in.z, out.x, out.y, out.z)) return false;
        return MergesStraight(R, M, L);
    }
    /// Whether M, which lies straight between R and L, merges away.
    [[gnu::always_inline]] inline bool MergesStraight(std::int32_t R, std::int32_t M,
                                                      std::int32_t L) {
        if (!Ready(M)) FileFor(M);
        return EmptyRedundantIndex(L, M, R);
    }

    bool EmptyRedundantIndex(std::int32_t L, std::int32_t M, std::int32_t R) {
        // The live triangles holding M, each once: the latest in list order that holds R is the
        // right one, the latest of the others that holds L the left one, and the rest are middle
        // triangles. The entries run newest first and may repeat a triangle, so the right and left
        // ones are the largest indices, and of the middle ones only the first two distinct ones
        // matter (none, one to merge, or too many).
        std::int32_t right = -1, left = -1;
        std::int32_t middle[2] = {-1, -1};
        int middleCount = 0;
        const GvOptimizerBuffers::Entry* entries = m_b.entries.data();
        const std::uint8_t* flags = m_flags;
        GvTriangle* const tris = m_tris.data();
        for (std::int32_t e = Head(M); e >= 0; e = entries[e].next) {
            const std::int32_t t = entries[e].triangle;
            const GvTriangle& tr = tris[t];
            if (flags[t] || !tr.Has(M)) continue;
            if (tr.Has(R)) {
                right = std::max(right, t);
            } else if (tr.Has(L)) {
                left = std::max(left, t);
            } else if (middleCount < 2 && t != middle[0]) {
                middle[middleCount++] = t;
            }
        }
        if (right < 0 || left < 0) return false;
        GvTriangle& rightTr = tris[right];
        GvTriangle& leftTr = tris[left];
        const std::int32_t rootR = Before(rightTr, M);
        const std::int32_t rootL = After(leftTr, M);
        if (middleCount == 0) {
            if (rootR != rootL) return false;
            leftTr = GvTriangle(L, R, rootR);
            AddCorners(left, leftTr);
            Flag(right);
            return true;
        }
        if (rootR == rootL) {
            Engine::Log::Error(_middleAndSameRoot);
            return true;
        }
        // A fan of several middle triangles has far points between rootR and rootL on the root
        // line; the merged triangles would run their edge past those points, which the triangles
        // beyond still use: a crack. Only a single middle triangle merges, and it must fan around M
        // from rootR to rootL.
        if (middleCount > 1) return false;
        const GvTriangle& midTr = tris[middle[0]];
        const std::int32_t p = Before(midTr, M), q = After(midTr, M);
        // Both refusals come before any change, so the one without arithmetic goes first; past
        // it p is rootL, and the middle triangle's far side runs along the root line itself.
        if (q != rootR || p != rootL) return false;
        const glm::vec3 vRootR = *At(rootR), vRootL = *At(rootL);
        const glm::vec3 dir = vRootL - vRootR;
        // One square root for the length of dir and of its opposite (the same components, negated).
        const float lengthDir = glm::length(dir);
        if (BentAgainstItself(dir, lengthDir)) return false;
        Flag(middle[0]);
        if (NotWider(vRootL - *At(L), vRootR - vRootL, vRootR - *At(R), dir, lengthDir)) {
            leftTr = GvTriangle(L, R, rootL);
            rightTr = GvTriangle(R, rootR, rootL);
        } else {
            leftTr = GvTriangle(L, rootR, rootL);
            rightTr = GvTriangle(L, R, rootR);
        }
        AddCorners(left, leftTr);
        AddCorners(right, rightTr);
        return true;
    }

    /// Takes the triangles merged away out of the list, keeping the order of the others: the
    /// stretches between them move in blocks.
    void DropFlagged() {
        std::vector<std::int32_t>& dropped = m_b.dropped;
        if (dropped.empty()) return;
        // A triangle is merged away once (flagged ones are passed over), mostly in list order.
        if (!std::is_sorted(dropped.begin(), dropped.end()))
            std::sort(dropped.begin(), dropped.end());
        GvTriangle* const tris = m_tris.data();
        const std::size_t count = m_tris.size();
        std::size_t out = std::size_t(dropped[0]);
        for (std::size_t k = 0; k < dropped.size(); ++k) {
            const std::size_t from = std::size_t(dropped[k]) + 1;
            const std::size_t to = k + 1 < dropped.size() ? std::size_t(dropped[k + 1]) : count;
            if (to > from) std::memmove(tris + out, tris + from, (to - from) * sizeof(GvTriangle));
            out += to - from;
        }
        m_tris.resize(out);
    }

    /// Where the positions are, to be held in a local where a loop reads many.
    const PositionsOf& Positions() const { return m_at; }
    /// LocalPosition, in place.
    const glm::vec3* At(std::int32_t v) const { return m_at(v); }

private:
    void Flag(std::int32_t t) {
        m_flags[t] = 1;
        m_b.dropped.push_back(t);
    }
    void NextStamp() {
        if (++m_b.stamp == 0) {
            std::fill(m_b.headStamp.begin(), m_b.headStamp.end(), 0u);
            m_b.stamp = 1;
        }
        m_stamp = m_b.stamp;
    }
    bool Filed(std::int32_t v) const { return m_stamps[v] == m_stamp; }
    /// Marks the points of the chains of three or more (only those the walk takes), or only their
    /// inner points. The chains are read as they came: a point merged away may be marked too,
    /// which files corners nobody asks about.
    void MarkPoints(bool innerOnly) {
        for (std::size_t c = 0; c < m_chainCount; ++c) {
            const std::int32_t begin = m_starts[c], end = m_starts[c + 1];
            if (end - begin < 3) continue;
            const std::int32_t from = innerOnly ? begin + 1 : begin;
            const std::int32_t to = innerOnly ? end - 1 : end;
            for (std::int32_t k = from; k < to; ++k) Mark(m_points[k]);
        }
    }
    void Mark(std::int32_t v) {
        m_stamps[v] = m_stamp;
        m_head[v] = -1;
    }
    /// Files the corners of the marked vertices of every triangle, in place of any before.
    void Build() {
        // Every filed corner of every triangle; rewrites append after them.
        if (m_b.entries.size() < m_tris.size() * 3) m_b.entries.resize(m_tris.size() * 3);
        const std::uint32_t* stamps = m_stamps;
        const std::uint32_t stamp = m_stamp;
        m_used = FileCorners([=](std::int32_t v) { return stamps[v] == stamp; });
    }
    /// Files the corners of every triangle for which `filed` holds; returns the entries made.
    template <class Filed>
    std::int32_t FileCorners(Filed filed) {
        // In locals: the entry stores could otherwise alias the count and make it go through
        // memory.
        GvOptimizerBuffers::Entry* const entries = m_b.entries.data();
        std::int32_t* const head = m_head;
        const GvTriangle* const tris = m_tris.data();
        const std::int32_t count = std::int32_t(m_tris.size());
        std::int32_t e = 0;
        for (std::int32_t t = 0; t < count; ++t) FileTriangle(entries, head, e, t, tris[t], filed);
        return e;
    }
    /// Files the corners of triangle t (which is `tr`) for which `filed` holds, from entry e on.
    template <class Filed>
    [[gnu::always_inline]] static void FileTriangle(GvOptimizerBuffers::Entry* entries,
                                                    std::int32_t* head, std::int32_t& e,
                                                    std::int32_t t, const GvTriangle tr,
                                                    Filed filed) {
        auto add = [&](std::int32_t v) {
            if (!filed(v)) return;
            entries[e] = {t, head[v]};
            head[v] = e++;
        };
        add(tr.i1);
        add(tr.i2);
        add(tr.i3);
    }
    std::int32_t Head(std::int32_t v) const { return Filed(v) ? m_head[v] : -1; }
    /// Files the filed corners of triangle t, just rewritten to `tr`.
    [[gnu::always_inline]] void AddCorners(std::int32_t t, const GvTriangle tr) {
        if (!Filed(tr.i1) && !Filed(tr.i2) && !Filed(tr.i3)) return;  // often so: no entry
        FileRewritten(t, tr);
    }
    [[gnu::noinline]] void FileRewritten(std::int32_t t, const GvTriangle tr) {
        if (std::size_t(m_used) + 3 > m_b.entries.size()) {
            m_b.entries.resize(m_b.entries.size() * 2 + 3);
        }
        std::int32_t e = m_used;
        FileTriangle(m_b.entries.data(), m_head, e, t, tr,
                     [this](std::int32_t v) { return Filed(v); });
        m_used = e;
    }

    std::vector<GvTriangle>& m_tris;
    GvOptimizerBuffers& m_b;
    const std::int32_t* m_points;  ///< the chains, flat
    const std::int32_t* m_starts;
    std::size_t m_chainCount;
    PositionsOf m_at;
    std::uint8_t* m_flags;  ///< per triangle: merged away
    std::int32_t* m_head;   ///< the buffers' lists, in place
    std::uint32_t* m_stamps;
    std::uint32_t m_stamp;    ///< the buffers' stamp
    bool m_built = false;     ///< whether the index is made
    std::int32_t m_used = 0;  ///< entries in use; the list is longer, so rewrites rarely grow it
};

void MeshTriangleOptimizer::OptimizeEdgeTriangles(std::span<const std::int32_t> chainPoints,
                                                  std::span<const std::int32_t> chainStarts,
                                                  const GvMeshDataEditor& meshData,
                                                  std::vector<GvTriangle>& gvTriangles,
                                                  GvOptimizerBuffers& buffers, Chains* left) {
    const std::size_t chainCount = chainStarts.empty() ? 0 : chainStarts.size() - 1;
    if (left != nullptr) {
        left->points.clear();
        left->starts.assign(1, 0);
    }
    auto leave = [left](std::initializer_list<std::int32_t> points) {
        left->points.insert(left->points.end(), points);
        left->starts.push_back(std::int32_t(left->points.size()));
    };
    const bool merging = !gvTriangles.empty();  // else nothing can change
    Context ctx(meshData, gvTriangles, buffers, chainPoints, chainStarts);
    const PositionsOf at = ctx.Positions();
    for (std::size_t c = 0; c < chainCount; ++c) {
        const std::int32_t* const p = chainPoints.data() + chainStarts[c];
        const std::int32_t n = chainStarts[c + 1] - chainStarts[c];
        if (!merging || n < 3) {
            if (left != nullptr) {
                left->points.insert(left->points.end(), p, p + n);
                left->starts.push_back(std::int32_t(left->points.size()));
            }
            continue;
        }
        if (n == 3) {
            // Most chains of a cut through faces with their own vertices: the walk's three turns
            // spelt out, on the chain's three sides, each worked out once.
            const std::int32_t a = p[0], b = p[1], d = p[2];
            const glm::vec3 &va = *at(a), &vb = *at(b), &vd = *at(d);
            const glm::vec3 ab = vb - va, bd = vd - vb, da = va - vd;
            if (ctx.MergesAlong(a, b, d, ab, bd)) {
                if (left != nullptr) leave({a, d});
            } else if (ctx.MergesAlong(b, d, a, bd, da)) {
                if (left != nullptr) leave({a, b});
            } else if (ctx.MergesAlong(d, a, b, da, ab)) {
                if (left != nullptr) leave({b, d});
            } else if (left != nullptr) {
                leave({a, b, d});
            }
            continue;
        }
        // The chain's points linked round its ring: a merged point leaves it.
        if (buffers.chainNext.size() < std::size_t(n)) buffers.chainNext.resize(std::size_t(n));
        std::int32_t* const next = buffers.chainNext.data();
        for (std::int32_t k = 0; k + 1 < n; ++k) next[k] = k + 1;
        next[n - 1] = 0;
        std::int32_t node = 0, middle = 1, far = 2, first = 0, steps = n, size = n;
        // The three points and their positions move along: each step reads one new one.
        std::int32_t R = p[0], M = p[1], L = p[2];
        const glm::vec3* vr = at(R);
        const glm::vec3* vm = at(M);
        const glm::vec3* vl = at(L);
        for (;;) {
            if (ctx.Merges(R, M, L, *vr, *vm, *vl)) {
                next[node] = far;
                if (first == middle) first = far;
                if (--size < 3) break;
                middle = far;
                M = L;
                vm = vl;
            } else {
                if (steps < 2) break;
                --steps;
                node = middle;
                middle = far;
                R = M;
                M = L;
                vr = vm;
                vm = vl;
            }
            far = next[far];
            L = p[far];
            vl = at(L);
        }
        if (left != nullptr) {
            for (std::int32_t i = 0; i < size; ++i, first = next[first])
                left->points.push_back(p[first]);
            left->starts.push_back(std::int32_t(left->points.size()));
        }
    }
    if (merging) ctx.DropFlagged();
}

}  // namespace Gorvane::ObjectSlicer
