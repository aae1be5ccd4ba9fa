#include "slicing/GvMeshDataDissector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/io/Log.h"
#include "slicing/GvMeshDataEditor.h"
#include "slicing/GvVertexPass.h"
#include "slicing/MeshTriangleOptimizer.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {
namespace {
constexpr std::uint8_t SIDE_POSITIVE = VERTEX_POSITIVE;
constexpr std::uint8_t UNUSABLE = VERTEX_UNUSABLE;

template <class T>
void DropMismatched(std::optional<std::vector<T>>& channel, std::size_t n) {
    if (channel && channel->size() != n) channel.reset();
}

/// A copy of `source` without the channels that break the invariants, so the cut never reads past
/// a list. Only made for bad input.
std::shared_ptr<const GvMeshData> Sanitised(const std::shared_ptr<const GvMeshData>& source) {
    auto copy = std::make_shared<GvMeshData>(*source);
    const std::size_t n = copy->Vertices.size();
    DropMismatched(copy->Normals, n);
    DropMismatched(copy->Colors, n);
    DropMismatched(copy->Colors32, n);
    DropMismatched(copy->UV, n);
    DropMismatched(copy->UV2, n);
    DropMismatched(copy->UV3, n);
    DropMismatched(copy->UV4, n);
    DropMismatched(copy->Tangents, n);
    DropMismatched(copy->BoneWeights, n);
    copy->DropEmptyChannels();
    return copy;
}

/// Sorts `triangles` triangles from `in`: whole ones are written at negOut / posOut (advanced)
/// with their vertices marked, crossing ones are collected in `crossing`. `flags` holds `padded`
/// entries, a power of two. Returns the number of triangles left out.
[[gnu::noinline]] std::size_t SortTriangles(const std::int32_t* in, std::size_t triangles,
                                            const std::uint8_t* flags, std::size_t padded,
                                            std::int32_t*& negOutRef, std::int32_t*& posOutRef,
                                            std::int32_t* negMark, std::int32_t* posMark,
                                            std::vector<GvTriangle>& crossing) {
    std::int32_t* negOut = negOutRef;
    std::int32_t* posOut = posOutRef;
    std::size_t skipped = 0;
    for (const std::int32_t* const end = in + triangles * 3; in != end; in += 3) {
        const std::int32_t i1 = in[0], i2 = in[1], i3 = in[2];
        // A negative index turns into a huge unsigned one; indices from the vertex count up to
        // the padding meet unusable flags.
        if ((std::uint32_t(i1) | std::uint32_t(i2) | std::uint32_t(i3)) >= padded) {
            ++skipped;
            continue;
        }
        const std::uint8_t f1 = flags[i1], f2 = flags[i2], f3 = flags[i3];
        const std::uint8_t all = f1 & f2 & f3, any = f1 | f2 | f3;
        if (!any) {
            negOut[0] = i1;
            negOut[1] = i2;
            negOut[2] = i3;
            negOut += 3;
            negMark[i1] = negMark[i2] = negMark[i3] = 0;
        } else if (all == SIDE_POSITIVE) {
            posOut[0] = i1;
            posOut[1] = i2;
            posOut[2] = i3;
            posOut += 3;
            posMark[i1] = posMark[i2] = posMark[i3] = 0;
        } else if (any & UNUSABLE) {
            ++skipped;
        } else {
            crossing.emplace_back(i1, i2, i3);
        }
    }
    negOutRef = negOut;
    posOutRef = posOut;
    return skipped;
}
}  // namespace

GvMeshDataDissector::GvMeshDataDissector(std::shared_ptr<const GvMeshData> source,
                                         const GvPlane& plane,
                                         std::shared_ptr<const IGvSliceAdapter> adapter,
                                         const GvSliceConfigurationData* configuration)
    : m_source(source ? std::move(source) : std::make_shared<const GvMeshData>()),
      m_plane(plane),
      m_adapter(std::move(adapter)) {
    if (configuration != nullptr) m_configuration = *configuration;
    if (!m_adapter) {
        Engine::Log::Error(
            "mesh to slice has no adapter: cutting it in its own space; give the "
            "dissector the adapter of the object that holds the mesh");
        m_adapter = std::make_shared<GvAffineSliceAdapter>(glm::mat4(1.0f), m_source->Vertices);
    }
    // Channels are checked here; triangles naming missing vertices are skipped by the cut itself.
    const std::string problem = m_source->ValidateChannels();
    if (!problem.empty()) {
        Engine::Log::Error("mesh to slice: " + problem);
        m_source = Sanitised(m_source);
    }
}

SliceResult GvMeshDataDissector::Slice(GvSliceWorkspace* workspace) {
    if (m_sliced) throw InvalidOperationError("Object already sliced");
    m_sliced = true;
    GvSliceWorkspace& ws = workspace ? *workspace : GvSliceWorkspace::ForThisThread();
    if (!m_configuration) return SliceMesh(m_defaultSliceMaterial, ws);
    switch (m_configuration->sliceType) {
        case SliceType::KeepOne:
            KeepWhole();
            return m_plane.GetSide(m_adapter->GetObjectCenterInWorldSpace()) ? SliceResult::Pos
                                                                             : SliceResult::Neg;
        case SliceType::Duplicate:
            KeepWhole();
            return SliceResult::Duplicate;
        case SliceType::Slice:
            return SliceMesh(m_configuration->sliceMaterial ? m_configuration->sliceMaterial
                                                            : m_defaultSliceMaterial,
                             ws);
    }
    throw NotSupportedError();
}

void GvMeshDataDissector::KeepWhole() {
    m_meshDataNeg = *m_source;
    m_meshDataPos = *m_source;
}

SliceResult GvMeshDataDissector::SliceMesh(GvMaterialId capMaterial, GvSliceWorkspace& ws) {
    const GvMeshData& src = *m_source;
    const std::size_t n = src.Vertices.size();
    GvPhaseTimer loopTimer(&ws.profile, GvSlicePhase::TriangleLoop);

    // World position and side of every source vertex, once. The flag list is padded to a power
    // of two with unusable entries: a triangle whose indices OR to less than that size has all
    // three inside the list, and one naming a missing vertex meets an unusable flag, so one compare
    // replaces three bounds checks.
    ws.world.resize(n);
    const std::size_t known = std::min(n, std::size_t(std::max(0, m_adapter->SourceVertexCount())));
    std::size_t padded = 1;
    while (padded < n) padded <<= 1;
    ws.flags.resize(padded);
    std::fill(ws.flags.begin() + std::ptrdiff_t(n), ws.flags.end(), UNUSABLE);
    ws.nearPlane.clear();
    ws.distances.resize(n);
    // Cut points are new vertices or vertices that a crossing snapped onto, which lie within the
    // snapping distance of the plane (a little more for rounding).
    const float nearDistance = GvMeshDataEditor::SNAP_DISTANCE * 1.5f;
    if (known == n) {
        m_adapter->GetWorldPositionsAndSides(std::span<glm::vec3>(ws.world.data(), n), m_plane,
                                             nearDistance, ws.flags.data(), ws.distances.data(),
                                             ws.nearPlane);
    } else {
        m_adapter->GetWorldPositions(std::span<glm::vec3>(ws.world.data(), known));
        for (std::size_t i = known; i < n; ++i)
            ws.world[i] = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        ClassifyVertices(m_plane, std::span<const glm::vec3>(ws.world.data(), n), nearDistance,
                         ws.flags.data(), ws.distances.data(), ws.nearPlane);
    }

    // The negative half works out every crossing (SplitCrossingTriangles), from the distances.
    GvMeshDataEditor neg(src, ws.world, m_plane, *m_adapter, ws.neg, ws, ws.distances.data());
    GvMeshDataEditor pos(src, ws.world, m_plane.Flipped(), *m_adapter, ws.pos, ws);
    const std::size_t subMeshCount = src.SubMeshes.size();
    neg.BeginSubMeshes(subMeshCount);
    pos.BeginSubMeshes(subMeshCount);
    std::size_t skipped = 0;
    const std::uint8_t* flags = ws.flags.data();
    for (std::size_t s = 0; s < subMeshCount; ++s) {
        const std::vector<std::int32_t>& list = src.SubMeshes[s];
        // Whole triangles go straight into the half's list, their vertices marked as used there
        // and then; split ones follow after the optimisation.
        GvIndexList& negList = neg.SubMesh(s);
        GvIndexList& posList = pos.SubMesh(s);
        std::vector<GvTriangle>& negSplit = ws.neg.split;
        std::vector<GvTriangle>& posSplit = ws.pos.split;
        negSplit.clear();
        posSplit.clear();
        const std::size_t triangles = list.size() / 3;
        negList.resize(triangles * 3);  // no fill: written right away, cut to length after
        posList.resize(triangles * 3);
        std::int32_t* negOut = negList.data();
        std::int32_t* posOut = posList.data();
        // The crossing triangles are split after the pass, in their order: splitting touches
        // neither the whole triangles' lists nor their marks, so the halves come out the same, and
        // the pass stays a tight loop without calls.
        std::vector<GvTriangle>& crossing = ws.crossing;
        crossing.clear();
        skipped += SortTriangles(list.data(), triangles, flags, padded, negOut, posOut,
                                 neg.SourceMarks(), pos.SourceMarks(), crossing);
        GvMeshDataEditor::SplitCrossingTriangles(neg, pos, crossing, flags, negSplit, posSplit);
        negList.resize(std::size_t(negOut - negList.data()));
        posList.resize(std::size_t(posOut - posList.data()));
        loopTimer.Pause();
        {
            GvPhaseTimer optimiserTimer(&ws.profile, GvSlicePhase::Optimiser);
            if (m_optimise && !negSplit.empty()) {
                neg.ChainsByIndex();
                MeshTriangleOptimizer::OptimizeEdgeTriangles(neg.ChainPoints(), neg.ChainStarts(),
                                                             neg, negSplit, ws.optimizer);
            }
            if (m_optimise && !posSplit.empty()) {
                pos.ChainsByIndex();
                MeshTriangleOptimizer::OptimizeEdgeTriangles(pos.ChainPoints(), pos.ChainStarts(),
                                                             pos, posSplit, ws.optimizer);
            }
        }
        loopTimer.Resume();
        neg.AppendSplitTriangles(s, negSplit);
        pos.AppendSplitTriangles(s, posSplit);
    }
    loopTimer.Pause();
    if (skipped > 0) {
        Engine::Log::Error("mesh to slice: " + std::to_string(skipped) +
                           " triangles name a vertex that is missing or not finite; they were left "
                           "out of the cut");
    }

    m_capsNeg = neg.CapSlice(capMaterial);
    m_capsPos = pos.CapSlice(capMaterial, &m_capsNeg);
    neg.BuildResult(m_meshDataNeg, m_capsNeg);
    pos.BuildResult(m_meshDataPos, m_capsPos);

    if (!CheckNewMesh(m_meshDataNeg)) return SliceResult::Pos;
    if (!CheckNewMesh(m_meshDataPos)) return SliceResult::Neg;
    return SliceResult::Sliced;
}

bool GvMeshDataDissector::CheckMinWidth(const GvMeshData& meshData) const {
    if (meshData.Vertices.size() < 3) return false;
    for (std::size_t i = 0; i < meshData.Vertices.size(); ++i) {
        const float d = m_plane.GetDistanceToPoint(m_adapter->GetWorldPos(meshData, int(i)));
        if (std::abs(d) > MinWidth) return true;
    }
    return false;
}

bool GvMeshDataDissector::CheckNewMesh(const GvMeshData& meshData) const {
    bool anyTriangle = false;
    for (const auto& sub : meshData.SubMeshes) anyTriangle = anyTriangle || !sub.empty();
    if (!anyTriangle) return false;
    if (!CheckMinWidth(meshData)) return false;
    return m_adapter->Check(meshData);
}

}  // namespace Gorvane::ObjectSlicer
