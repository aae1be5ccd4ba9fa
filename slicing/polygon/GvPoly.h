#pragma once
// One cap face: an outer loop with the holes inside it, triangulated by a sweep (or, for a
// polygon the sweep rejects, with the holes bridged in and ear-clipped), and turned into a
// PolyMeshData with normals, a square planar texture mapping, tangents and bone weights.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "slicing/GvMeshData.h"
#include "slicing/GvSliceProfile.h"
#include "slicing/polygon/GvEarClipper.h"
#include "slicing/polygon/GvPolyLoop.h"
#include "slicing/polygon/GvSweepTriangulator.h"
#include "slicing/polygon/LoopIndex.h"
#include "slicing/polygon/PolyMeshData.h"

namespace Gorvane::ObjectSlicer::Polygon {

/// What a cap face needs to know of the half it closes.
class IGvCapVertexSource {
public:
    virtual ~IGvCapVertexSource() = default;
    virtual glm::vec3 LocalPosition(std::int32_t vertex) const = 0;
    /// LocalPosition of every point's vertex, in order, into `out` (one entry per point): one
    /// call per face instead of one per point.
    virtual void LocalPositions(std::span<const LoopIndex> points, glm::vec3* out) const {
        for (const LoopIndex& p : points) *out++ = LocalPosition(p.VertexIndex());
    }
    /// The same by vertex index: LocalPosition of each of `vertices`, in order, into `out`.
    virtual void LocalPositionsOf(std::span<const std::int32_t> vertices, glm::vec3* out) const {
        for (const std::int32_t v : vertices) *out++ = LocalPosition(v);
    }
    /// LocalPositionsOf appended to `out`: a source that can make each entry once (no zero fill
    /// first) does.
    virtual void AppendLocalPositionsOf(std::span<const std::int32_t> vertices,
                                        std::vector<glm::vec3>& out) const {
        const std::size_t at = out.size();
        out.resize(at + vertices.size());
        LocalPositionsOf(vertices, out.data() + at);
    }
    /// The vertex's bone weight, or null when the half has no bone weights.
    virtual const GvBoneWeight* BoneWeightOf(std::int32_t vertex) const = 0;
    virtual bool HasTangents() const = 0;
};

class GvPoly {
public:
    std::vector<LoopIndex> _loopPoints;       ///< the loops' points; a bridge repeats two points
    std::vector<std::int32_t> _newTriangles;  ///< positions into _loopPoints
    bool Created = false;
    bool sweep = true;  ///< off: bridging and ear clipping only (kept to compare the two)

    /// Triangulates the outer loop and the holes that lie inside it by a sweep. When the sweep
    /// rejects the polygon (touching loops, spikes, no area), or with `sweep` off, bridges every
    /// hole that an outer point can see inside its corner and ear-clips the walk instead; loops
    /// that touch (pass one position twice) are first parted into the faces they hold, each
    /// bridged and ear-clipped with the holes inside it.
    void Build(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners, LoopPool<LoopIndex>& pool,
               GvEarClipper& clipper, GvSliceProfile* profile = nullptr);

    /// The face's mesh. Throws InvalidOperationError when not `Created`.
    PolyMeshData GetMeshData(const IGvCapVertexSource& half);
    /// The same into `mesh`, whose vectors keep their storage.
    void GetMeshData(const IGvCapVertexSource& half, PolyMeshData& mesh);
    /// The mesh of the face `twin` seen from its other side, as the other half of a cut closes
    /// it: the same points, each triangle wound the other way, the normal turned round and the
    /// texture mapped from `normal`'s side. `world` holds the world positions of twin's points;
    /// tangents are made when `tangents` is set.
    void GetMirroredMeshData(const PolyMeshData& twin, std::span<const glm::vec3> world,
                             const glm::vec3& normal, bool tangents, PolyMeshData& mesh);

    /// Whether segment l1-l2 crosses an edge of the loops that does not touch l1's or l2's vertex.
    static bool HaveLineSegmentsIntersection(std::span<GvPolyLoop* const> loops,
                                             const LoopIndex& l1, const LoopIndex& l2);
    /// Merges the bridge duplicates: positions renumbered in ascending order.
    void OptimizeData(std::vector<LoopIndex>& newLoopIndexers,
                      std::vector<std::int32_t>& triangles);
    /// OptimizeData, except that when nothing merges or goes (every swept face) the points are
    /// _loopPoints themselves and `merged` is left alone. Returns the points.
    std::span<const LoopIndex> MergedPoints(std::vector<LoopIndex>& merged,
                                            std::vector<std::int32_t>& triangles);

private:
    /// The sweep over the outer loop and the holes inside it; false when it rejects them.
    bool Sweep(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners);
    /// m_inside: the holes of `inners` that lie inside `outer` and not inside another of them.
    void SelectHoles(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners);
    /// When the outer loop and m_inside touch (a position twice, not in a row), the faces and
    /// holes they hold as m_lobes[0, m_lobeUsed); false (nothing to split, or loops that cross
    /// there) otherwise.
    bool SplitTouchingLoops(GvPolyLoop& outer);
    /// Bridges the holes into the outer loop and ear-clips the walk into _loopPoints and
    /// _newTriangles.
    void EarClip(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners, LoopPool<LoopIndex>& pool,
                 GvEarClipper& clipper, GvSliceProfile* profile);
    /// Appends _loopPoints and _newTriangles to m_facePoints and m_faceTriangles.
    void AppendFace();
    void CombineLoops(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                      LoopPool<LoopIndex>& pool);
    LoopIndexCollection GetIndexCollection(GvPolyLoop& loop, LoopPool<LoopIndex>& pool);

    std::vector<glm::vec2> m_points;
    GvSweepTriangulator m_sweep;
    std::vector<std::int32_t> m_starts;
    std::vector<GvPolyLoop*> m_inside;
    std::vector<std::int32_t> m_ids;
    std::vector<GvPolyLoop*> m_loops;
    std::vector<std::uint32_t> m_firstStamp;  ///< per vertex index: m_stamp when m_firstAt is set
    std::vector<std::int32_t> m_firstAt;
    std::uint32_t m_stamp = 0;
    std::vector<std::int32_t> m_remap;
    std::vector<std::int32_t> m_vertexOf;  ///< per entry of _loopPoints: its vertex index
    bool m_swept = false;                  ///< _newTriangles came from the sweep
    // A swept face's points were gathered once, loop after loop: m_vertexOf, the largest vertex
    // index and the bounding box of m_points were filed then, for MergedPoints and GetMeshData.
    std::int32_t m_gatheredTop = -1;
    glm::vec2 m_gatheredLo{0.0f}, m_gatheredHi{0.0f};
    struct BridgePair {
        float d;
        std::int32_t order;  ///< position in the outer-by-hole walk, for ties
        LoopNode<LoopIndex>* o;
        LoopNode<LoopIndex>* h;
    };
    std::vector<BridgePair> m_pairs;
    struct OuterPoint {
        glm::vec2 p;
        std::int32_t io;  ///< position in the outer walk
        LoopNode<LoopIndex>* node;
    };
    std::vector<OuterPoint> m_outer;
    /// k-d tree over m_outer: a node covers m_outer[begin, end) inside its box; its children are
    /// nodes left and left + 1, or none (left < 0) for a leaf.
    struct TreeNode {
        glm::vec2 lo{0.0f}, hi{0.0f};
        std::int32_t begin = 0, end = 0, left = -1;
    };
    std::vector<TreeNode> m_tree;
    struct TreeTask {
        std::int32_t node, begin, end;
    };
    std::vector<TreeTask> m_treeStack;
    std::vector<std::int32_t> m_treeVisit;
    void BuildTree();
    /// The smaller of `best` and the squared distance from `p` to the closest outer point.
    float Nearest(const glm::vec2& p, float best);
    /// Appends every pair of hole point `h` with an outer point within squared distance r2.
    void Gather(LoopNode<LoopIndex>* h, std::int32_t ih, std::int32_t holeSize, float r2);
    double m_reach = 0.0;  ///< distance within which a point counts as on the outer loop
    struct FlatPoint {
        glm::vec2 p;
        LoopNode<std::int32_t>* node;
    };
    std::vector<FlatPoint> m_flat;  ///< the outer loop's and m_inside's points, loop after loop
    std::vector<std::int32_t> m_flatNext, m_flatPrev, m_flatOut, m_byPosition;
    std::vector<std::uint8_t> m_taken, m_visited;
    LoopPool<std::int32_t> m_lobeInts;
    std::deque<GvPolyLoop> m_lobes;  ///< a deque never moves what it holds
    std::size_t m_lobeUsed = 0;
    std::vector<GvPolyLoop*> m_lobeFaceHoles;
    std::vector<LoopIndex> m_facePoints;
    std::vector<std::int32_t> m_faceTriangles;
    std::vector<LoopIndex> m_points3;  ///< the face's points after merging bridge duplicates
    std::vector<glm::vec3> m_tan1, m_tan2;
    std::vector<glm::vec2> m_mirrored;  ///< GetMirroredMeshData: the points in this side's plane
    /// mesh.tangents from its points, texture coordinates, triangles and normals.
    void MakeTangents(PolyMeshData& mesh);
};

}  // namespace Gorvane::ObjectSlicer::Polygon
