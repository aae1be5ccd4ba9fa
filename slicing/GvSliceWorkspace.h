#pragma once
// Scratch storage of one cut, reused from cut to cut on the same thread so that, once warm, a cut
// allocates only its results. One workspace serves one cut at a time.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "slicing/GvCompaction.h"
#include "slicing/GvEdgeVertexCache.h"
#include "slicing/GvMeshData.h"
#include "slicing/GvPositionHash.h"
#include "slicing/GvSliceProfile.h"
#include "slicing/GvTriangle.h"
#include "slicing/IndexVector.h"
#include "slicing/LinkedLoop.h"
#include "slicing/polygon/GvEarClipper.h"
#include "slicing/polygon/GvPoly.h"
#include "slicing/polygon/GvPolyLoop.h"
#include "slicing/polygon/LoopIndex.h"

namespace Gorvane::ObjectSlicer {

/// Allocator whose resize leaves new entries unset, for lists that are written right after they
/// grow (a zero fill first would cost as much as the writing).
template <class T>
struct GvNoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = GvNoInitAllocator<U>;
    };
    GvNoInitAllocator() = default;
    template <class U>
    GvNoInitAllocator(const GvNoInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// One submesh's triangle list of a half under construction.
using GvIndexList = std::vector<std::int32_t, GvNoInitAllocator<std::int32_t>>;

/// One half under construction: the vertices it adds after the source ones (new vertices on
/// crossing edges; the cap faces' points go straight into the result), its raw triangle lists and
/// its cut edges.
struct GvHalfBuffers {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> colors, tangents;
    std::vector<glm::u8vec4> colors32;
    std::vector<glm::vec2> uv[4];
    std::vector<GvBoneWeight> boneWeights;
    std::vector<GvIndexList> subMeshes;  ///< slots reused; subMeshCount in use
    std::size_t subMeshCount = 0;
    std::vector<GvTriangle> split;  ///< split triangles of the current submesh
    std::vector<IndexVector> capEdges;
    GvEdgeVertexCache cache;
    std::vector<std::int32_t> remap;
    std::vector<GvGatherRun> runs;
    // Compaction: the kept vertices by number (the source ones, then the added ones counted from
    // the first added one).
    GvIndexList kept;
    // Chaining by index: the chains of `chainedEdges` (the bytes of the cut edges they were
    // made from, written as the chaining reads them), chain c being
    // chainPoints[chainStarts[c], chainStarts[c + 1]). The optimiser's and the cap's chaining of
    // the same cut edges make them once.
    std::vector<std::uint64_t, GvNoInitAllocator<std::uint64_t>> chainedEdges;
    std::vector<std::int32_t> chainPoints, chainStarts;
    /// The chains were made with no vertex having two edges leaving or two reaching it.
    bool chainsSingle = false;
    /// The cap's cleaned loops (loop c is capLoopPoints[capLoopStarts[c], capLoopStarts[c + 1]))
    /// once capLoopsKept, for the other half of the cut to take.
    std::vector<std::int32_t> capLoopPoints, capLoopStarts;
    bool capLoopsKept = false;

    void Reset() {
        positions.clear();
        normals.clear();
        colors.clear();
        tangents.clear();
        colors32.clear();
        for (auto& u : uv) u.clear();
        boneWeights.clear();
        subMeshCount = 0;
        split.clear();
        capEdges.clear();
        chainedEdges.clear();  // chains by index serve one cut only
        chainsSingle = false;
        capLoopsKept = false;
    }
};

/// Working state of the edge-triangle optimisation.
struct GvOptimizerBuffers {
    std::vector<std::uint8_t> flags;
    std::vector<std::int32_t> head;        ///< vertex -> first entry, for the filed vertices
    std::vector<std::uint32_t> headStamp;  ///< per vertex: `stamp` while its corners are filed
    std::uint32_t stamp = 0;
    struct Entry {
        std::int32_t triangle;
        std::int32_t next;
    };
    std::vector<Entry, GvNoInitAllocator<Entry>> entries;
    std::vector<std::int32_t> chainNext;  ///< the walked chain's points linked round its ring
    std::vector<std::int32_t> dropped;    ///< the triangles merged away
};

struct GvSliceWorkspace {
    GvHalfBuffers neg, pos;
    std::vector<glm::vec3> world;      ///< world position of every source vertex
    std::vector<std::uint8_t> flags;   ///< per source vertex: bit 0 positive side, bit 1 unusable
    std::vector<GvTriangle> crossing;  ///< the current submesh's triangles that cross the plane
    /// Source vertices within the snapping distance of the plane: the only ones a cut point can
    /// share its position with, besides the new vertices.
    std::vector<std::int32_t> nearPlane;
    // Triangle loop: per source vertex, its distance to the plane from the vertex pass, which the
    // crossings read instead of working it out again.
    std::vector<float> distances;
    /// The vertices near the plane (and the new ones) that the half's triangles use, by
    /// position; built by a half's clean-up only when it needs one.
    GvPositionHash usedNearPlane;

    // Chaining and caps.
    LoopPool<std::int32_t> intPool;
    LoopPool<Polygon::LoopIndex> indexPool;
    std::vector<LinkedLoop<std::int32_t>*> chains;
    // Chaining: vertex -> cut edges leaving (from) and reaching (to) it, in edge order. What one
    // look-up reads sits together: a vertex's stamp and both heads, an edge's links and mark.
    struct ChainVertex {
        std::uint32_t stamp;  ///< the heads are valid when this matches `stamp`
        std::int32_t fromHead, toHead;
    };
    struct ChainEdge {
        std::int32_t fromNext, toNext;
        std::int32_t alive;  ///< not yet in a chain
    };
    std::vector<ChainVertex> chainVertices;
    std::uint32_t stamp = 0;
    std::vector<ChainEdge> chainEdges;
    std::vector<std::int32_t> chainFront;  ///< points a chain grows by at its start, in order
    std::vector<std::uint8_t> chainAlive;
    /// Chain ends by position: item 2 * chain for its first point, 2 * chain + 1 for its last.
    GvPositionHash chainEnds;
    struct ChainEnd {
        glm::vec3 at;                 ///< the position filed
        GvPositionHash::Cells cells;  ///< where it sits in chainEnds
        bool filed;                   ///< false for a position that is not finite
    };
    std::vector<ChainEnd> chainEndAt;          ///< by item
    std::vector<std::int32_t> chainEndVertex;  ///< the vertex at each chain end, by item
    // Joining: per chain end (by item), the one end of the other kind at its position, or -1.
    std::vector<std::int32_t> chainPartner;
    std::vector<std::uint32_t> chainEndMarks;  ///< per vertex: chainEndStamp at a chain end
    std::vector<std::int32_t> toFile;          ///< added vertices the clean-up files, in order
    std::uint32_t chainEndStamp = 0;
    // Joining flat chains: chain j's points are the flat chains' [begin, end) of stretch j (its
    // last one `last`, which a join may change), the stretches of a joined chain follow `next`
    // from the one its first chain's `chain` names.
    struct JoinStretch {
        std::int32_t begin, end;
        std::int32_t next;
        std::int32_t chain;
        std::int32_t last;
    };
    std::vector<JoinStretch> joinStretches;
    /// The joined chains, in joinPoints[0, joinStarts.back()).
    std::vector<std::int32_t> joinPoints, joinStarts;
    std::vector<std::int32_t> joinInput, joinInputStarts;  ///< lists to join, flattened
    std::deque<Polygon::GvPolyLoop> polyLoops;
    std::vector<Polygon::GvPolyLoop*> outers, holes;
    std::vector<glm::vec3> loopWorld;
    /// A cap loop's points: their local positions, and for the source vertices among them their
    /// places in the loop and vertex indices, in pairs.
    std::vector<glm::vec3> loopAddedLocal;
    std::vector<std::int32_t> loopAddedAt;
    Polygon::GvPoly poly;
    Polygon::GvEarClipper clipper;
    GvOptimizerBuffers optimizer;
    GvSliceProfile profile;  ///< off unless a benchmark turns it on

    /// The workspace of the calling thread (each worker thread has its own).
    static GvSliceWorkspace& ForThisThread() {
        thread_local GvSliceWorkspace s_workspace;
        return s_workspace;
    }
};

}  // namespace Gorvane::ObjectSlicer
