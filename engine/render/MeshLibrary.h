#pragma once
// Meshes named by scene files: a primitive name ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") or the resource path of a mesh file ("Meshes/Ramp" ->
// assets/Resources/Meshes/Ramp.json), loaded once per World and shared. A mesh file:
//   {"vertices": [[x,y,z], ...], "normals": [...], "uv": [[u,v], ...], "colors": [[r,g,b,a], ...],
//    "submeshes": [[i0, i1, i2, ...], ...]}     ("triangles": [...] for a single submesh)
// Missing normals are computed. A mesh that fails validation is still returned (the renderer
// refuses to draw it), and its problem is reported with the file.

#include <map>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class MeshLibrary {
public:
    /// Null (reported to `ctx`) when the name is neither a primitive nor a readable mesh file.
    static std::shared_ptr<Mesh> Load(const std::string& name, LoadContext& ctx,
                                      const std::string& path);
    /// Builds a mesh from a mesh record; problems go to `ctx`.
    static std::shared_ptr<Mesh> FromJson(const Json& j, const std::string& name, LoadContext& ctx,
                                          const std::string& path);

    std::map<std::string, std::shared_ptr<Mesh>> m_loaded;
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& dst, const Json& j, LoadContext& ctx,
                     const std::string& path);
    /// Clones share their original's mesh.
    static void Copy(std::shared_ptr<Mesh>& dst, const std::shared_ptr<Mesh>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
