/*
 * Counts triangles, turns empty channels into absent ones and checks a mesh against its
 * invariants. Both validators leave the mesh unchanged and return the first problem as text, with
 * an empty string for success. Where lists may be empty, call DropEmptyChannels before validating,
 * since a present but empty channel is reported as a problem.
 */
#include "slicing/GvMeshData.h"

namespace Gorvane::ObjectSlicer {

int GvMeshData::TriangleCount() const {
    std::size_t count = 0;
    // Divides per submesh, so leftover indices never combine across submeshes: sizes 7 and 5 give
    // 2 + 1 = 3, not 12 / 3 = 4.
    for (const auto& sub : SubMeshes) count += sub.size() / 3;
    return int(count);
}

namespace {
template <class T>
void DropIfEmpty(std::optional<std::vector<T>>& channel) {
    if (channel && channel->empty()) channel.reset();
}

template <class T>
void CheckChannel(const char* name, const std::optional<std::vector<T>>& channel,
                  std::size_t vertexCount, std::string& out) {
    // `out` doubles as the stop flag: once it holds a message, later calls do nothing, so the
    // first failing channel is the one reported.
    if (!channel || !out.empty()) return;
    // Tested before the length, because in a mesh without vertices an empty channel would pass as
    // 0 == 0.
    if (channel->empty()) {
        out = std::string("channel ") + name + " is present but empty: make it absent instead";
    } else if (channel->size() != vertexCount) {
        out = std::string("channel ") + name + " has " + std::to_string(channel->size()) +
              " entries for " + std::to_string(vertexCount) +
              " vertices: give one entry per vertex or leave it absent";
    }
}
}  // namespace

void GvMeshData::DropEmptyChannels() {
    DropIfEmpty(Normals);
    DropIfEmpty(Colors);
    DropIfEmpty(Colors32);
    DropIfEmpty(UV);
    DropIfEmpty(UV2);
    DropIfEmpty(UV3);
    DropIfEmpty(UV4);
    DropIfEmpty(Tangents);
    DropIfEmpty(BoneWeights);
    DropIfEmpty(Bindposes);
}

std::string GvMeshData::Validate() const {
    // Channels go first as they cost only size comparisons; the loop below visits every index.
    std::string out = ValidateChannels();
    if (!out.empty()) return out;
    const std::size_t n = Vertices.size();
    for (std::size_t s = 0; s < SubMeshes.size(); ++s) {
        for (std::int32_t index : SubMeshes[s]) {
            // With 4 vertices, 0 to 3 pass and 4 fails.
            if (index < 0 || std::size_t(index) >= n) {
                return "submesh " + std::to_string(s) + " refers to vertex " +
                       std::to_string(index) + " of " + std::to_string(n) +
                       ": every index must name a vertex";
            }
        }
    }
    return out;
}

std::string GvMeshData::ValidateChannels() const {
    std::string out;
    const std::size_t n = Vertices.size();
    CheckChannel("Normals", Normals, n, out);
    CheckChannel("Colors", Colors, n, out);
    CheckChannel("Colors32", Colors32, n, out);
    CheckChannel("UV", UV, n, out);
    CheckChannel("UV2", UV2, n, out);
    CheckChannel("UV3", UV3, n, out);
    CheckChannel("UV4", UV4, n, out);
    CheckChannel("Tangents", Tangents, n, out);
    // Bindposes is not a per-vertex list, so its length is not compared with the vertex count.
    CheckChannel("BoneWeights", BoneWeights, n, out);
    return out;
}

}  // namespace Gorvane::ObjectSlicer
