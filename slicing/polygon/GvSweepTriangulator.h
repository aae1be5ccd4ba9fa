#pragma once
// Triangulates a polygon with holes by a sweep from top to bottom: the split and merge vertices
// get diagonals to their helpers, which cuts the polygon into y-monotone pieces, and each piece is
// triangulated along its two chains in one pass. Holes take part in the sweep as they are, so no
// bridges are searched. Costs a sort of the points plus, per point, a search of the edges that
// the sweep line crosses (a handful for the loops a cut makes).
//
// An outer loop with a single hole (a ring, the cut of a tube or a torus) is first stitched: one
// band of triangles round the hole, each a loop edge and a point of the other loop, in one pass
// without the sort; it stands when every triangle turns the right way, else the sweep runs.
//
// The sweep answers false (and adds nothing) for a polygon it cannot take safely: touching or
// crossing loops, spikes, a loop without area, or a result whose triangles do not add up to the
// polygon's area. The caller then uses the ear clipper. Reused from cut to cut: once warm it
// allocates nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <utility>
#include <vector>

namespace Gorvane::ObjectSlicer::Polygon {

class GvSweepTriangulator {
public:
    /// Off: the status lives in blocks from the first point on, not in one flat array while it
    /// is short (kept to compare the two; the triangles are the same).
    bool flatStatus = true;
    /// Off: an outer loop with one hole goes through the sweep too, instead of being stitched
    /// (kept to compare the two).
    bool stitchRings = true;

    /// `points` holds the loops one after another: loop k is points[loopStarts[k] ..
    /// loopStarts[k + 1]); loop 0 is the outer loop, the others are holes inside it. Appends
    /// three positions (into `points`) per triangle to `triangles`, wound like the outer loop's
    /// walk. False (nothing appended) when the sweep rejects the polygon.
    /// `stitch` off: no stitch is tried (the caller has tried it).
    bool Run(std::span<const glm::vec2> points, std::span<const std::int32_t> loopStarts,
             std::vector<std::int32_t>& triangles, bool stitch = true);

    /// Only the stitch of an outer loop and one hole (loopStarts has three entries): appends one
    /// triangle per point, or nothing and false when the stitch does not stand. `append` off:
    /// `triangles` is replaced by them (empty when the stitch does not stand), its entries
    /// written over in place.
    bool Stitch(std::span<const glm::vec2> points, std::span<const std::int32_t> loopStarts,
                std::vector<std::int32_t>& triangles, bool append = true);

private:
    /// Stitch, except that replacing, a stitch that does not stand may leave `triangles` as it
    /// was.
    bool StitchPoints(std::span<const glm::vec2> points, std::span<const std::int32_t> loopStarts,
                      std::vector<std::int32_t>& triangles, bool append);
    /// Checks the loops and sets m_p, m_next, m_prev, m_area and m_flip; false for loops that
    /// no triangulation can take (too short, no area, not finite).
    bool Prepare(std::span<const glm::vec2> points, std::span<const std::int32_t> loopStarts);
    /// Stitch into triangles[before, end), which has room for exactly the band.
    bool Band(std::vector<std::int32_t>& triangles, std::size_t before,
              std::span<const std::int32_t> loopStarts);
    /// Sorts m_keys, whose loops lie at `loopStarts`.
    void SortByRuns(std::span<const std::int32_t> loopStarts);
    bool Sweep();
    /// An outer loop and one hole stitched into a ring of triangles; false when a step finds no
    /// triangle that turns the right way (the sweep then takes the polygon).
    bool Stitch(std::span<const std::int32_t> loopStarts);
    /// The band itself, from the loops' first points in sweep order, with each loop's way round
    /// (backwards: the sweep walks it against the order of its points) and the hole's centre.
    bool StitchBand(std::span<const std::int32_t> loopStarts, const std::int32_t tops[2],
                    bool outerBackwards, bool holeBackwards, const glm::dvec2& c);
    bool Faces();
    bool Monotone();
    void AddDiagonal(std::int32_t a, std::int32_t b);
    /// Whether point a comes before point b in the sweep (higher, then further left).
    bool Above(std::int32_t a, std::int32_t b) const { return m_rank[a] < m_rank[b]; }
    /// x of status edge e (from e to m_next[e]) on the sweep line through point v.
    double EdgeX(std::int32_t e, std::int32_t v) const;
    /// A place in the status: entry `index` of block `block`.
    struct Slot {
        std::size_t block, index;
    };
    /// The first of `count` status edges (left to right) that is not left of point v.
    std::size_t FirstNotLeft(const std::int32_t* edges, std::size_t count, std::int32_t v) const;
    /// Where point v would go in the status: before the first edge not left of it.
    Slot InsertionSlot(std::int32_t v) const;
    /// The status edge directly left of point v, or -1.
    std::int32_t LeftOf(std::int32_t v) const;
    void Insert(std::int32_t e, std::int32_t v);
    /// Where status edge e, which ends at point v, sits; block SIZE_MAX when it is not there.
    Slot Find(std::int32_t e, std::int32_t v) const;
    bool Erase(std::int32_t e, std::int32_t v);
    /// Puts v's own edge (with v as its helper) where edge e, which ends at v, was.
    bool Replace(std::int32_t e, std::int32_t v);
    void EraseAt(Slot at);
    // The same on the flat status: while the line crosses fewer than 2 * BLOCK edges (every cut
    // of an ordinary solid) the status is one block, kept in m_flat without the block
    // bookkeeping; the searches are the block's own, so the answers are the same. The insertion
    // that would fill the block moves it into m_blocks for the rest of the sweep.
    std::size_t FlatSlot(std::int32_t v) const;
    std::int32_t FlatLeftOf(std::int32_t v) const;
    void FlatInsert(std::int32_t e, std::int32_t v);
    std::int32_t* FlatFind(std::int32_t e);
    bool FlatErase(std::int32_t e);
    bool FlatReplace(std::int32_t e, std::int32_t v);
    /// Writes triangle a, b, c (wound like the outer loop) to the output and adds its area.
    void Emit(std::int32_t a, std::int32_t b, std::int32_t c) {
        const glm::dvec2& pa = m_p[std::size_t(a)];
        const glm::dvec2 ab = m_p[std::size_t(b)] - pa, ac = m_p[std::size_t(c)] - pa;
        double twice = ab.x * ac.y - ab.y * ac.x;
        if (twice < 0.0) {
            std::swap(b, c);
            twice = -twice;
        }
        m_sum += twice * 0.5;
        // Counter-clockwise now; the caller's winding is the outer loop's.
        if (m_flip) std::swap(b, c);
        if (m_out == m_outEnd) {
            m_overflow = true;
            return;
        }
        m_out[0] = a;
        m_out[1] = b;
        m_out[2] = c;
        m_out += 3;
    }

    std::vector<glm::dvec2> m_p;
    std::vector<std::pair<std::uint64_t, std::int32_t>> m_keys;  ///< sort key, position
    std::vector<std::pair<std::uint64_t, std::int32_t>> m_merged;
    std::vector<std::int32_t> m_runs;  ///< where each sorted run of m_keys begins, then the end
    std::vector<std::int32_t> m_next, m_prev, m_order, m_rank, m_helper;
    std::vector<std::uint8_t> m_merge;  ///< per point: whether it is a merge vertex
    // The status: the left-chain edges crossing the sweep line, left to right, in blocks of
    // BLOCK to 2 * BLOCK - 1 edges (m_blocks[0, m_blockCount), none empty; the blocks after them
    // are spares), so an insertion or removal moves a block's edges, not the whole line's, when
    // many edges cross it at once (comb-like loops).
    static constexpr std::size_t BLOCK = 32;
    std::vector<std::vector<std::int32_t>> m_blocks;
    std::size_t m_blockCount = 0;
    std::int32_t m_flat[2 * BLOCK];
    std::size_t m_flatCount = 0;
    bool m_inFlat = false;  ///< the status is m_flat[0, m_flatCount), not the blocks
    // Diagonals: per point a list (m_diagHead, m_diagNext) of directed half-edges n + 2k, n + 2k +
    // 1 whose far end is m_diagTo.
    std::vector<std::int32_t> m_diagHead, m_diagNext, m_diagTo;
    std::vector<std::uint8_t> m_used;  ///< per directed edge: already walked as a piece's side
    std::vector<std::int32_t> m_face, m_chain, m_stack;  ///< m_face holds m_faceSize points
    std::size_t m_faceSize = 0;
    // The output: the triangles' places in the caller's list, written from m_out up to m_outEnd;
    // m_overflow when more triangles came than a triangulation has.
    std::int32_t* m_out = nullptr;
    std::int32_t* m_outEnd = nullptr;
    bool m_overflow = false;
    std::vector<std::uint8_t> m_side;  ///< per point of the piece in m_chain: 1 on its left chain
    double m_area = 0.0;               ///< the polygon's area (outer minus holes)
    double m_sum = 0.0;                ///< the triangles' area so far
    bool m_flip = false;               ///< the outer loop walks clockwise
};

}  // namespace Gorvane::ObjectSlicer::Polygon
