#pragma once
// Cuts one mesh by a plane into the mesh data of a negative and a positive half, caps both cuts and
// reports which halves received geometry. Made on the main thread; `Slice` may run on a worker
// (it touches no engine object: it sees the mesh only through its own copy and the adapter, and
// reads the configuration copied at construction).

#include <memory>
#include <optional>
#include <vector>

#include "slicing/GvMeshData.h"
#include "slicing/GvPlane.h"
#include "slicing/GvSliceConfigurationData.h"
#include "slicing/GvSliceWorkspace.h"
#include "slicing/IGvSliceAdapter.h"
#include "slicing/SliceResult.h"
#include "slicing/polygon/PolyMeshData.h"

namespace Gorvane::ObjectSlicer {

class GvMeshDataDissector {
public:
    /// A half whose vertices all lie within this world distance of the plane counts as empty.
    static constexpr float MinWidth = 0.001f;

    /// `source` holds the mesh with its triangle lists filled; it is shared, never written.
    /// `adapter` gives the mesh's world positions (none: the mesh's own space, logged). The
    /// configuration is copied, so later changes of the live component do not reach the cut.
    GvMeshDataDissector(std::shared_ptr<const GvMeshData> source, const GvPlane& plane,
                        std::shared_ptr<const IGvSliceAdapter> adapter,
                        const GvSliceConfigurationData* configuration = nullptr);

    /// Cuts once; a second call throws InvalidOperationError("Object already sliced"). Uses the
    /// calling thread's workspace unless one is given.
    SliceResult Slice(GvSliceWorkspace* workspace = nullptr);

    GvMaterialId DefaultSliceMaterial() const { return m_defaultSliceMaterial; }
    void SetDefaultSliceMaterial(GvMaterialId material) { m_defaultSliceMaterial = material; }
    /// The edge-triangle optimisation is on by default; off is for comparisons.
    void SetEdgeOptimisation(bool enabled) { m_optimise = enabled; }
    const IGvSliceAdapter& Adapter() const { return *m_adapter; }
    const GvPlane& Plane() const { return m_plane; }
    const std::optional<GvSliceConfigurationData>& Configuration() const { return m_configuration; }

    GvMeshData& SliceResultNeg() { return m_meshDataNeg; }
    GvMeshData& SliceResultPos() { return m_meshDataPos; }
    std::vector<Polygon::PolyMeshData>& CapsNeg() { return m_capsNeg; }
    std::vector<Polygon::PolyMeshData>& CapsPos() { return m_capsPos; }

    /// False when the half has no triangle, fails `CheckMinWidth` or the adapter refuses it.
    bool CheckNewMesh(const GvMeshData& meshData) const;
    /// True when some vertex lies farther than MinWidth from the plane (and there are 3 or more).
    bool CheckMinWidth(const GvMeshData& meshData) const;

private:
    SliceResult SliceMesh(GvMaterialId capMaterial, GvSliceWorkspace& ws);
    void KeepWhole();

    std::shared_ptr<const GvMeshData> m_source;
    GvPlane m_plane;
    std::shared_ptr<const IGvSliceAdapter> m_adapter;
    std::optional<GvSliceConfigurationData> m_configuration;
    GvMaterialId m_defaultSliceMaterial;
    bool m_sliced = false;
    bool m_optimise = true;
    GvMeshData m_meshDataNeg, m_meshDataPos;
    std::vector<Polygon::PolyMeshData> m_capsNeg, m_capsPos;
};

}  // namespace Gorvane::ObjectSlicer
