/*
 * Clips a closed mesh with VTK to both sides of a plane and counts the cells of the two results.
 * The constructor converts the PeerMesh to poly data once; each ClipBoth builds new planes and
 * filters over that shared input. Without the build flag the factory returns null.
 */
#include "bench/slice_bench/SlicePeers.h"

#if SLICE_BENCH_VTK
#include <vtkCellArray.h>
#include <vtkClipClosedSurface.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#endif

namespace SlicePeers {

#if SLICE_BENCH_VTK
namespace {
class VtkClipper final : public Clipper {
public:
    explicit VtkClipper(const PeerMesh& m) {
        vtkNew<vtkPoints> points;
        for (const auto& p : m.positions) points->InsertNextPoint(p.x, p.y, p.z);
        vtkNew<vtkCellArray> cells;
        for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
            const vtkIdType ids[3] = {m.indices[k], m.indices[k + 1], m.indices[k + 2]};
            cells->InsertNextCell(3, ids);
        }
        // The local points and cells go out of scope with the constructor, but VTK counts
        // references, so the poly data keeps them alive.
        m_poly = vtkSmartPointer<vtkPolyData>::New();
        m_poly->SetPoints(points);
        m_poly->SetPolys(cells);
    }
    std::size_t ClipBoth(const glm::vec3& n, float d) override {
        std::size_t faces = 0;
        for (float side : {1.0f, -1.0f}) {
            vtkNew<vtkPlane> plane;
            // With n = (0, 1, 0) and d = -2 the origin is (0, 2, 0), which satisfies n·p + d = 0.
            // It serves both passes, as only the normal flips with side.
            const glm::vec3 origin = -n * d;  // a point of the plane (n is a unit vector)
            plane->SetOrigin(origin.x, origin.y, origin.z);
            plane->SetNormal(side * n.x, side * n.y, side * n.z);
            vtkNew<vtkPlaneCollection> planes;
            planes->AddItem(plane);
            vtkNew<vtkClipClosedSurface> clip;
            clip->SetInputData(m_poly);
            clip->SetClippingPlanes(planes);
            clip->SetGenerateFaces(1);
            clip->Update();
            faces += std::size_t(clip->GetOutput()->GetNumberOfCells());
        }
        return faces;
    }

private:
    vtkSmartPointer<vtkPolyData> m_poly;
};
}  // namespace

std::unique_ptr<Clipper> MakeVtkClipper(const PeerMesh& mesh) {
    return std::make_unique<VtkClipper>(mesh);
}
#else
std::unique_ptr<Clipper> MakeVtkClipper(const PeerMesh&) {
    return nullptr;
}
#endif

}  // namespace SlicePeers
