#pragma once
// Ear clipping of one closed polygon walk, shared by the loop classification and the cap faces.
// The ears are the plain walk's (try the corner at the current point; on success cut it and go on
// from the corner's far point; give up after a whole lap of refusals), in its order, but each
// corner's answer is kept until one of its points goes or a point that lay inside it goes, so the
// walk costs a few corner tests per point instead of a lap per ear; and the "no point inside the
// ear" test only looks at points whose grid cells the ear touches. A cut loop of n points costs
// about n. Reused from cut to cut: once warm it allocates nothing.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace Gorvane::ObjectSlicer::Polygon {

enum class EarMode {
    LoopRight,  ///< a loop's right pass: strict inside test by position, corner must turn right
    LoopLeft,   ///< a loop's left pass: strict inside test by position, corner may not turn right
    Poly,       ///< a cap face: inside-or-on test skipping the corners' vertex ids, small tolerance
};

class GvEarClipper {
public:
    /// Appends three positions (into `points`) per ear to `triangles`. `vertexIds` names the mesh
    /// vertex of every position (needed by `EarMode::Poly`, whose bridges repeat points).
    /// Stops after `maxTriangles` ears. With `convex` (the caller has checked that the polygon
    /// is strictly convex) no point can lie in an ear, so the inside test is skipped.
    void Run(std::span<const glm::vec2> points, std::span<const std::int32_t> vertexIds,
             EarMode mode, std::vector<std::int32_t>& triangles,
             std::size_t maxTriangles = SIZE_MAX, bool convex = false);

    /// -1 when every corner turns right (corner test c < 0), +1 when every corner turns left
    /// (c > 0), 0 otherwise; corners taken as the walk first sees them, and corners whose point
    /// lies within a millionth of the polygon's size of its neighbours' line count for either.
    int TurnDirection(std::span<const glm::vec2> points) const;
    /// Whether the walk goes once around (the x and the y direction of its edges each change sign
    /// at most twice), which with one turn direction makes it convex.
    static bool SingleLap(std::span<const glm::vec2> points);

    /// Whether `q` lies strictly inside triangle a, b, c (either orientation; edges are outside).
    static bool PointInTriangleStrict(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                                      const glm::vec2& c);
    /// Whether `q` lies inside or on triangle a, b, c (either orientation).
    static bool PointInTriangleInclusive(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                                         const glm::vec2& c);

private:
    /// The corner test of the mode: whether the corner at i2 turns the way an ear must.
    bool Corner(int i1, int i2, int i3) const {
        const glm::vec2 u = m_points[i3] - m_points[i2];
        const glm::vec2 v = m_points[i1] - m_points[i2];
        const float c = u.x * v.y - u.y * v.x;
        switch (m_mode) {
            case EarMode::LoopRight:
                return c < 0;
            case EarMode::LoopLeft:
                return c >= 0;
            case EarMode::Poly:
                return c < 0.00001f;
        }
        return false;
    }
    /// The corner test and, unless `m_convex`, the "no point inside" test.
    bool Allowed(int i1, int i2, int i3) const;
    /// The walk over the ring set up by `Run`; writes the ears to `out`, returns their count.
    template <bool CONVEX>
    std::size_t Walk(std::int32_t* out, std::size_t maxTriangles);
    /// A point (position) inside the ear, or -1.
    int PointInside(int i1, int i2, int i3) const;
    void BuildGrid();
    void LeaveGrid(int i);
    void MarkCandidate(int i) {
        m_candidate[std::size_t(i) >> 6] |= std::uint64_t(1) << (i & 63);
        m_summary[std::size_t(i) >> 12] |= std::uint64_t(1) << ((i >> 6) & 63);
    }
    void ClearCandidate(int i) {
        std::uint64_t& word = m_candidate[std::size_t(i) >> 6];
        word &= ~(std::uint64_t(1) << (i & 63));
        if (word == 0) m_summary[std::size_t(i) >> 12] &= ~(std::uint64_t(1) << ((i >> 6) & 63));
    }
    /// The first candidate at or after position `from` in the ring's cyclic order, or -1.
    int NextCandidateFrom(int from) const {
        const int w = from >> 6;
        const std::uint64_t rest = m_candidate[std::size_t(w)] & (~std::uint64_t(0) << (from & 63));
        if (rest != 0) return (w << 6) + __builtin_ctzll(rest);
        return NextCandidateLater(from);
    }
    /// The lowest candidate in a word after the one holding `from`, else the lowest one at all.
    int NextCandidateLater(int from) const;

    std::span<const glm::vec2> m_points;
    std::span<const std::int32_t> m_ids;
    EarMode m_mode = EarMode::LoopRight;
    bool m_convex = false;
    mutable std::vector<glm::vec2> m_turnScratch;
    struct Witness {
        int i2 = -1, i3 = -1;  ///< the ear's other corners when it was refused
        int point = -1;        ///< the point that lay inside it
    };
    mutable std::vector<Witness> m_witness;  ///< per first corner
    std::vector<std::int32_t> m_next, m_prev;
    std::vector<std::uint8_t> m_alive;
    // The walk's answers per first corner: known or not, and whether the corner is an ear; the
    // candidates (not known, or an ear) as a two-level bit set; and per point the refused corners
    // it lay inside (a list through m_refusedNext).
    std::vector<std::uint8_t> m_known, m_isEar;
    std::vector<std::uint64_t> m_candidate, m_summary;
    std::vector<std::int32_t> m_refusedHead, m_refusedNext, m_refusedEar;
    // Uniform grid over the points: cell c holds m_cellItems[m_cellStart[c] .. m_cellStart[c+1]).
    // The live points of cell c are m_cellItems[m_cellStart[c] .. m_cellEnd[c]); m_slot is each
    // point's place in m_cellItems.
    std::vector<std::int32_t> m_cellStart, m_cellEnd, m_cellItems, m_cellOf, m_slot;
    glm::vec2 m_min{0.0f}, m_cellSize{1.0f}, m_invCellSize{1.0f};
    float m_margin = 0.0f;
    int m_gx = 1, m_gy = 1;
};

}  // namespace Gorvane::ObjectSlicer::Polygon
