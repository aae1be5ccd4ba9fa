/*
 * Welds a mesh to one vertex per position and clips the result with CGAL to both sides of a plane.
 * The clipper builds its Surface_mesh once, from a PeerMesh, and each ClipBoth works on copies of
 * it, so repeated calls start from the same input. The build flag decides whether the factory
 * returns this clipper or null.
 */
#include <map>
#include <tuple>

#include "bench/slice_bench/SlicePeers.h"

#if SLICE_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace SlicePeers {

PeerMesh Weld(const Gorvane::ObjectSlicer::GvMeshData& mesh) {
    PeerMesh out;
    std::map<std::tuple<float, float, float>, std::int32_t> ids;
    std::vector<std::int32_t> remap(mesh.Vertices.size());
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const glm::vec3& p = mesh.Vertices[i];
        // The candidate id is the current position count, and emplace keeps the old entry on a
        // repeat: positions A, B, A give remap 0, 1, 0. The match is exact, except that 0 and -0
        // compare equal.
        auto [it, added] =
            ids.emplace(std::make_tuple(p.x, p.y, p.z), std::int32_t(out.positions.size()));
        if (added) out.positions.push_back(p);
        remap[i] = it->second;
    }
    for (const auto& sub : mesh.SubMeshes) {
        // Adding to k, not subtracting from the unsigned size, keeps an empty list from wrapping
        // round; an incomplete last triple is left out.
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            const std::int32_t a = remap[std::size_t(sub[k])], b = remap[std::size_t(sub[k + 1])],
                               c = remap[std::size_t(sub[k + 2])];
            if (a == b || b == c || a == c) continue;  // welding made it degenerate
            out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
    return out;
}

#if SLICE_BENCH_CGAL
namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

class CgalClipper final : public Clipper {
public:
    explicit CgalClipper(const PeerMesh& m) {
        std::vector<Mesh::Vertex_index> v;
        for (const auto& p : m.positions)
            v.push_back(m_mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
        for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
            m_mesh.add_face(v[std::size_t(m.indices[k])], v[std::size_t(m.indices[k + 1])],
                            v[std::size_t(m.indices[k + 2])]);
        }
    }
    std::size_t ClipBoth(const glm::vec3& n, float d) override {
        // clip keeps the side opposite the plane's normal: once per half.
        Mesh neg = m_mesh, pos = m_mesh;
        // With n = (0, 1, 0) and d = -2, a point at y = 1 gives -1 and stays in neg, while y = 3
        // stays in pos. The second call negates d as well, since negating n alone would move the
        // plane to y = -2.
        PMP::clip(neg, Kernel::Plane_3(n.x, n.y, n.z, d), PMP::parameters::clip_volume(true));
        PMP::clip(pos, Kernel::Plane_3(-n.x, -n.y, -n.z, -d), PMP::parameters::clip_volume(true));
        return neg.number_of_faces() + pos.number_of_faces();
    }

private:
    Mesh m_mesh;
};
}  // namespace

std::unique_ptr<Clipper> MakeCgalClipper(const PeerMesh& mesh) {
    return std::make_unique<CgalClipper>(mesh);
}
#else
std::unique_ptr<Clipper> MakeCgalClipper(const PeerMesh&) {
    return nullptr;
}
#endif

}  // namespace SlicePeers
