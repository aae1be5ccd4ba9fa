#pragma once
// One side of a cut: the half's vertices (the source's, then the ones this cut adds), the plane as
// this half sees it, the cache of new vertices on crossing edges, the cut edges, and the capping
// and compaction that turn it into the half's GvMeshData. Lives only during one cut.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "slicing/GvMeshData.h"
#include "slicing/GvPlane.h"
#include "slicing/GvSliceWorkspace.h"
#include "slicing/IGvSliceAdapter.h"
#include "slicing/IndexVector.h"
#include "slicing/LinkedLoop.h"
#include "slicing/polygon/GvPoly.h"
#include "slicing/polygon/PolyMeshData.h"

namespace Gorvane::ObjectSlicer {

/// A crossing worked out by GvMeshDataEditor::PrepareCrossing and not yet taken.
struct GvCrossing {
    std::int32_t index;  ///< the answer when known (a cached vertex or a snapped end), else -1
    float t = 0.0f;      ///< for a new vertex: its fraction from the edge's first end
    glm::vec3 normal;    ///< and its normal, when the mesh has normals
};

class GvMeshDataEditor final : public Polygon::IGvCapVertexSource {
public:
    /// Crossings within this world distance of an edge end reuse that end.
    static constexpr float SNAP_DISTANCE = 0.0001f;

    /// `sourceWorld` holds the world position of every source vertex; `planeLocal` is the plane as
    /// this half sees it (flipped for the positive half). `sourceDistances`, when given, holds
    /// each source vertex's planeLocal.GetDistanceToPoint of its world position; otherwise the
    /// crossings work them out.
    GvMeshDataEditor(const GvMeshData& source, std::span<const glm::vec3> sourceWorld,
                     const GvPlane& planeLocal, const IGvSliceAdapter& adapter, GvHalfBuffers& half,
                     GvSliceWorkspace& workspace, const float* sourceDistances = nullptr);

    std::vector<IndexVector>& CapEdges() { return m_half.capEdges; }
    const std::vector<IndexVector>& CapEdges() const { return m_half.capEdges; }
    const GvPlane& PlaneLocal() const { return m_plane; }
    GvMaterialList Materials;  ///< the half's material list; replaced, never written

    int VertexCount() const { return m_srcCount + int(Added().positions.size()); }
    /// The source's vertex count: indices from it on are vertices this cut added.
    int SourceVertexCount() const { return m_srcCount; }
    glm::vec3 LocalPosition(std::int32_t v) const override {
        return v < m_srcCount ? m_src.Vertices[std::size_t(v)]
                              : Added().positions[std::size_t(v - m_srcCount)];
    }
    /// LocalPosition where it lies (valid until the half adds a vertex).
    const glm::vec3& LocalPositionRef(std::int32_t v) const {
        return v < m_srcCount ? m_src.Vertices[std::size_t(v)]
                              : Added().positions[std::size_t(v - m_srcCount)];
    }
    // The optimiser reads positions in place: the source's, and the added ones from vertex
    // SourceVertexCount() on (valid until the half adds a vertex).
    const glm::vec3* SourcePositions() const { return m_src.Vertices.data(); }
    const glm::vec3* AddedPositions() const { return Added().positions.data(); }
    const GvBoneWeight* BoneWeightOf(std::int32_t v) const override;
    bool HasTangents() const override { return m_src.Tangents.has_value(); }
    // Cap faces: the positions of a face's points in one call.
    void LocalPositions(std::span<const Polygon::LoopIndex> points, glm::vec3* out) const override {
        for (const Polygon::LoopIndex& p : points) *out++ = LocalPosition(p.VertexIndex());
    }
    void LocalPositionsOf(std::span<const std::int32_t> vertices, glm::vec3* out) const override {
        const glm::vec3* const source = m_src.Vertices.data();
        const glm::vec3* const added = Added().positions.data();
        const std::int32_t sourceCount = m_srcCount;
        for (const std::int32_t v : vertices)
            *out++ = v < sourceCount ? source[v] : added[v - sourceCount];
    }
    void AppendLocalPositionsOf(std::span<const std::int32_t> vertices,
                                std::vector<glm::vec3>& out) const override {
        const glm::vec3* const source = m_src.Vertices.data();
        const glm::vec3* const added = Added().positions.data();
        const std::int32_t* const v = vertices.data();
        const std::int32_t sourceCount = m_srcCount;
        Compaction::AppendMade(out, vertices.size(), [=](std::ptrdiff_t i) {
            return v[i] < sourceCount ? source[v[i]] : added[v[i] - sourceCount];
        });
    }

    /// Index of the vertex where the edge from `from` (this side) to `to` (other side) crosses the
    /// plane: an end within SNAP_DISTANCE, else a new vertex made once per edge.
    std::int32_t GetIndexFor(std::int32_t from, std::int32_t to);
    /// GetIndexFor in two steps, so that the arithmetic of several crossings can overlap: the
    /// first finds the answer or works out the new vertex's fraction and normal without changing
    /// the half; the second gives the answer, making the new vertex. A half's crossings are taken
    /// in the order GetIndexFor would have been called, and one edge is not prepared twice before
    /// it is taken.
    void PrepareCrossing(std::int32_t from, std::int32_t to, GvCrossing& out) const;
    std::int32_t TakeCrossing(std::int32_t from, std::int32_t to, const GvCrossing& crossing);
    /// Takes the vertices `other` added as this half's, under the same numbers (this half's added
    /// vertices must be the first of other's): this half reads them where other keeps them, and
    /// sees those other adds later too. The two are then the halves of one cut, with the same cut
    /// edges the other way round.
    void TakeAddedVertices(GvMeshDataEditor& other);
    /// The channels of the vertices this half added or took, from vertex SourceVertexCount() on.
    const GvHalfBuffers& AddedVertices() const { return Added(); }
    /// Splits a crossing triangle whose lone vertex lies alone on its side (the negative one when
    /// `loneNegative`) and whose other two, a and b in winding order after it, lie on the other:
    /// both halves' triangles and cut edges. Each crossing is the negative half's GetIndexFor from
    /// its end of the edge, and the positive half's triangles use the same vertex under the same
    /// number: it takes the vertices with TakeAddedVertices before anything reads them, and the
    /// halves' added vertices are then the same list. A cut either splits every crossing
    /// triangle this way or asks each half on its own (GetIndexFor), not both.
    static void SplitCrossing(GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos,
                              std::int32_t lone, std::int32_t a, std::int32_t b, bool loneNegative,
                              std::vector<GvTriangle>& negList, std::vector<GvTriangle>& posList);
    /// GvTriangle::DivideByPlane for every triangle of `crossing`, in order, with the sides of the
    /// vertices read from `flags` (non-zero: positive); throws InvalidOperationError for one that
    /// does not cross.
    static void SplitCrossingTriangles(GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos,
                                       std::span<const GvTriangle> crossing,
                                       const std::uint8_t* flags, std::vector<GvTriangle>& negList,
                                       std::vector<GvTriangle>& posList);
    /// The one triangle of the half that holds `inV` alone, from the crossing vertices a (towards
    /// the first far vertex) and b, and its cut edge.
    static void EmitOne(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t a, std::int32_t b,
                        std::vector<GvTriangle>& list);
    /// The triangles of the half that holds inA and inB, from the crossing vertices a (from inA)
    /// and b, and its cut edge.
    static void EmitTwo(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                        std::int32_t inB, std::int32_t a, std::int32_t b,
                        std::vector<GvTriangle>& list);
    /// glm::distance(a, b) <= SNAP_DISTANCE, without the square root.
    static bool WithinSnapDistance(const glm::vec3& a, const glm::vec3& b);
    /// Crossing fraction t of p1 -> p2 and the crossing point, from the ends' plane distances d1
    /// and d2: t = d1 / (d1 - d2), 0 when they are equal; t is not clamped.
    static float CalcGetRatio(const GvPlane& plane, const glm::vec3& p1, const glm::vec3& p2,
                              glm::vec3& enter);
    static GvBoneWeight MergeBoneWeights(const GvBoneWeight& a, const GvBoneWeight& b, float t);
    /// Direction turns by t of the angle, length goes linearly; always finite.
    static glm::vec3 SlerpNormal(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::u8vec4 LerpColor32(const glm::u8vec4& a, const glm::u8vec4& b, float t);

    /// Starts `count` empty submesh lists and clears the used marks of the source vertices.
    void BeginSubMeshes(std::size_t count);
    /// Used marks of the source vertices (0 used, -1 not): whoever writes whole triangles into
    /// `SubMesh` marks their vertices here, so the lists need not be read again for it.
    std::int32_t* SourceMarks() { return m_half.remap.data(); }
    /// Appends split triangles after the whole ones already in submesh s and marks their
    /// vertices; submeshes up to s then count as marked.
    void AppendSplitTriangles(std::size_t s, const std::vector<GvTriangle>& split);
    GvIndexList& SubMesh(std::size_t s) { return m_half.subMeshes[s]; }
    std::size_t SubMeshCount() const { return m_half.subMeshCount; }

    /// Chains of the cut edges by vertex index (nodes from the workspace's int pool).
    void GetEdgeLoopsByIndex(std::vector<LinkedLoop<std::int32_t>*>& chains);
    /// Chains the cut edges by vertex index into ChainPoints / ChainStarts (chain c is
    /// ChainPoints()[ChainStarts()[c], ChainStarts()[c + 1])), unless they hold the chains of the
    /// cut edges as they are.
    void ChainsByIndex();
    const std::vector<std::int32_t>& ChainPoints() const { return m_half.chainPoints; }
    const std::vector<std::int32_t>& ChainStarts() const { return m_half.chainStarts; }
    /// Adds the edge's free end to the chain when the edge starts at its last point or ends at its
    /// first one.
    static bool TryAttachEdgeToList(const IndexVector& segment, LinkedLoop<std::int32_t>& chain) {
        if (chain.first->value == segment.To) {
            chain.AddFirst(segment.From);
            return true;
        }
        if (chain.last->value == segment.From) {
            chain.AddLast(segment.To);
            return true;
        }
        return false;
    }
    /// Joins chains whose ends lie at the same position, end to start.
    void EdgeLoops_JoinBySameValue(std::vector<LinkedLoop<std::int32_t>*>& chains);
    /// Chained, joined and cleaned loops of at least 3 points.
    void GetEdgeLoops(std::vector<LinkedLoop<std::int32_t>*>& loops);

    /// Closes the half: one cap face per outer loop, all in one new submesh drawn with
    /// `capMaterial`. Returns the faces added. `twinCaps`, when given, are the faces the other
    /// half of the cut made (CapSlice, before BuildResult): where this half's loops are that
    /// half's, its faces are those, seen from this side.
    std::vector<Polygon::PolyMeshData> CapSlice(
        GvMaterialId capMaterial, const std::vector<Polygon::PolyMeshData>* twinCaps = nullptr);
    /// The world position of each point of `loop`, in order, into out (resized): a source
    /// vertex's from the vertex pass, the added ones through the adapter in one call.
    void LoopWorldPositions(const LinkedLoop<std::int32_t>& loop, std::vector<glm::vec3>& out);
    /// Adds the cap submesh made of `caps`. Their vertices are not copied here: BuildResult writes
    /// them once, straight from the faces, after the half's kept vertices (every channel the half
    /// has; zero where a face gives no value).
    void AddMeshes(const std::vector<Polygon::PolyMeshData>& caps);

    /// Drops empty submeshes (and their materials) and unused vertices, and writes the half into
    /// `out`. `caps` are the faces CapSlice returned; their triangles are renumbered too, so they
    /// index `out`'s vertex list.
    void BuildResult(GvMeshData& out, std::vector<Polygon::PolyMeshData>& caps);

    /// Positions equal within about 0.00001 (squared distance below 9.99999944e-11).
    static bool SamePosition(const glm::vec3& a, const glm::vec3& b) {
        const glm::vec3 d = a - b;
        return glm::dot(d, d) < 9.99999944e-11f;
    }

private:
    /// Chains of the cut edges by vertex index, into the half's flat chain lists.
    void ChainByIndex();
    /// ChainByIndex from the other half's chains, when its cut edges are this half's reversed
    /// and its chains open; false when they are not, with the lists left for ChainByIndex.
    bool ChainsFromTwin();
    /// EdgeLoops_JoinBySameValue of flat chains (chain c is chainPoints[chainStarts[c],
    /// chainStarts[c + 1])), into the workspace's joined chains.
    void JoinBySameValue(const std::vector<std::int32_t>& chainPoints,
                         const std::vector<std::int32_t>& chainStarts);
    /// The workspace's joined chains as lists.
    void MakeJoinedLists(std::vector<LinkedLoop<std::int32_t>*>& loops);
    /// GetEdgeLoops from the other half's loops, reversed, when they close this half too; false
    /// when they may not, with nothing changed.
    bool LoopsFromTwin(std::vector<LinkedLoop<std::int32_t>*>& loops);
    /// Whether this half's triangles use the same of the points a cut loop can hold as the other
    /// half's do.
    bool SameUseAsTwin() const;
    /// AddMeshes and the cap material, for the faces CapSlice returns.
    void FinishCaps(const std::vector<Polygon::PolyMeshData>& caps, GvMaterialId capMaterial);
    bool UsedBySurface(std::int32_t v) const;
    /// Whether a triangle of the half uses this vertex or another one at its position.
    bool PositionUsedBySurface(std::int32_t v);
    /// Whether a triangle of the half uses another vertex at v's position.
    [[gnu::noinline]] bool UsedAtPositionOf(std::int32_t v);
    /// Files the used vertices near the plane and the used added ones by position, for
    /// UsedAtPositionOf: into the join's hash of chain ends when it holds this half's ends.
    [[gnu::noinline]] void FileUsedNearPlane();
    /// Two chain points at one position merge into `kept`: it takes the index that the half's
    /// triangles use, when only `dropped`'s is.
    void KeepSurfaceVertex(LoopNode<std::int32_t>& kept,
                           const LoopNode<std::int32_t>& dropped) const;
    void MarkUsedVertices();
    /// The channels of a new vertex besides positions, normals and the first UV set.
    void TakeExtraChannels(std::size_t f, std::size_t o, float t);

    const GvMeshData& m_src;
    std::span<const glm::vec3> m_world;
    const float* m_distances;  ///< of the source vertices to m_plane, or null
    GvPlane m_plane;
    const IGvSliceAdapter& m_adapter;
    GvHalfBuffers& m_half;
    GvSliceWorkspace& m_ws;
    int m_srcCount;
    std::size_t m_markedSubMeshes = 0;
    bool m_usedNearPlaneBuilt = false;  ///< FileUsedNearPlane ran for this clean-up
    /// The workspace's chain-end hash holds the ends of this half's chains by index.
    bool m_chainEndsFiled = false;
    // Compaction: whether the last submesh is the cap one, which BuildResult writes straight from
    // the faces (its list stays empty here).
    bool m_capSubMesh = false;
    // Crossings: whether the source has a channel besides positions, normals and the first UV set.
    bool m_extraChannels = false;
    // Crossings: the index of the next new vertex (VertexCount(), without a division).
    std::int32_t m_nextVertex = 0;
    /// The other half of the cut, when the two share their added vertices (TakeAddedVertices).
    GvMeshDataEditor* m_twin = nullptr;
    /// Where this half's added vertices are kept: its own buffers, or the twin's once taken.
    const GvHalfBuffers* m_added = nullptr;
    const GvHalfBuffers& Added() const { return *m_added; }
    /// This half is about to add a vertex of its own: the twin's added vertices become a copy.
    void OwnAddedVertices();
    /// Whether the twin's caps fit this half: the same cut edges the other way round, and
    /// SameUseAsTwin, with the twin's loops kept.
    bool TwinLoopsFit();
};

}  // namespace Gorvane::ObjectSlicer
