#pragma once
// Other libraries' closed plane clips, for side-by-side figures only: each lives in its own
// translation unit so its compile time and headers stay out of the benchmark itself.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "slicing/GvMeshData.h"

namespace SlicePeers {

/// A closed triangle mesh with one vertex per position (seams welded), as the peers need.
struct PeerMesh {
    std::vector<glm::vec3> positions;
    std::vector<std::int32_t> indices;
};

PeerMesh Weld(const Gorvane::ObjectSlicer::GvMeshData& mesh);

class Clipper {
public:
    virtual ~Clipper() = default;
    /// Clips a copy of the mesh to each side of the plane n·p + d = 0, closing the cut; returns the
    /// number of faces of both halves together.
    virtual std::size_t ClipBoth(const glm::vec3& n, float d) = 0;
};

/// Null when the benchmark was built without that library.
std::unique_ptr<Clipper> MakeCgalClipper(const PeerMesh& mesh);
std::unique_ptr<Clipper> MakeVtkClipper(const PeerMesh& mesh);

}  // namespace SlicePeers
