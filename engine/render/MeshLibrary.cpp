/*
 * Turns a mesh reference in scene JSON into a Mesh. FieldCodec's Read picks the route by JSON
 * kind: a string goes to Load, which tries the primitives, then the current World's m_loaded, then
 * a resource file, while a record goes straight to FromJson. FromJson fills the channels through
 * Mesh's setters, computes normals when their key is absent, and validates last. Problems are
 * reported to the LoadContext with a path such as ".vertices[2]", and loading carries on where it
 * can.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/io/Assets.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

template <int N>
bool ReadVectors(const Json& j, std::vector<glm::vec<N, float, glm::defaultp>>& out,
                 LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
        ctx.Report(path, "expected a list, found " + detail::JsonKind(j));
        return false;
    }
    // One output entry per input entry, even where an element is bad, so entry i still belongs to
    // vertex i.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadFloatArray(j[i], &out[i][0], N, ctx, path + "[" + std::to_string(i) + "]", "vector");
    }
    return true;
}

bool ReadIndices(const Json& j, std::vector<std::uint32_t>& out, LoadContext& ctx,
                 const std::string& path) {
    if (!j.is_array()) {
        ctx.Report(path, "expected a list of indices, found " + detail::JsonKind(j));
        return false;
    }
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Anything that is not a non-negative integer becomes an index no mesh has, so
        // validation rejects the mesh instead of drawing a wrong one.
        if (j[i].is_number_integer() && j[i].get<long long>() >= 0 &&
            j[i].get<long long>() <= INT32_MAX) {
            out[i] = static_cast<std::uint32_t>(j[i].get<long long>());
        } else {
            ctx.Report(path + "[" + std::to_string(i) + "]",
                       "an index must be a non-negative integer");
            out[i] = UINT32_MAX;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::FromJson(const Json& j, const std::string& name,
                                            LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, "a mesh must be a record, found " + detail::JsonKind(j));
        return nullptr;
    }
    auto mesh = Mesh::Create(name);
    std::vector<glm::vec3> v3;
    if (auto it = j.find("vertices");
        it != j.end() && ReadVectors<3>(*it, v3, ctx, path + ".vertices")) {
        mesh->SetVertices(std::move(v3));
    }
    std::vector<std::vector<std::uint32_t>> subs;
    if (auto it = j.find("submeshes"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Report(path + ".submeshes", "expected a list of index lists");
        } else {
            for (std::size_t s = 0; s < it->size(); ++s) {
                std::vector<std::uint32_t> idx;
                // A submesh that is not a list still adds an empty entry, so the ones after it
                // keep their index and with it their material.
                ReadIndices((*it)[s], idx, ctx, path + ".submeshes[" + std::to_string(s) + "]");
                subs.push_back(std::move(idx));
            }
        }
    } else if (auto tt = j.find("triangles"); tt != j.end()) {
        std::vector<std::uint32_t> idx;
        ReadIndices(*tt, idx, ctx, path + ".triangles");
        subs.push_back(std::move(idx));
    }
    // The count must come first, since SetTriangles refuses an unknown submesh. With neither key
    // present it becomes 0, replacing the one empty submesh a new mesh starts with.
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s)
        mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s), false);
    if (auto it = j.find("normals"); it != j.end()) {
        if (ReadVectors<3>(*it, v3, ctx, path + ".normals")) mesh->SetNormals(std::move(v3));
    } else {
        // Reads the vertices and triangles, so both must be set by now. A "normals" key that is
        // present but not a list does not get here and leaves the channel empty.
        mesh->RecalculateNormals();
    }
    static const char* const uvKeys[Mesh::UV_CHANNELS] = {"uv", "uv2", "uv3", "uv4"};
    for (int c = 0; c < Mesh::UV_CHANNELS; ++c) {
        std::vector<glm::vec2> v2;
        if (auto it = j.find(uvKeys[c]);
            it != j.end() && ReadVectors<2>(*it, v2, ctx, path + "." + uvKeys[c])) {
            mesh->SetUVs(c, std::move(v2));
        }
    }
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Report(path + ".colors", "expected a list of colours");
        } else {
            std::vector<Color> cs(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                FieldCodec<Color>::Read(cs[i], (*it)[i], ctx,
                                        path + ".colors[" + std::to_string(i) + "]");
            }
            mesh->SetColors(std::move(cs));
        }
    }
    mesh->RecalculateBounds();
    // Setters accept mismatched channels, so the check waits until all are in: 4 vertices with 3
    // normals is caught here.
    if (!mesh->IsValid())
        ctx.Report(path, "mesh '" + name + "' cannot be drawn: " + mesh->Validate());
    return mesh;
}

std::shared_ptr<Mesh> MeshLibrary::Load(const std::string& name, LoadContext& ctx,
                                        const std::string& path) {
    // Primitive names win, so a resource called "Cube" cannot be reached by that name.
    if (auto type = MeshPrimitives::FromName(name)) return MeshPrimitives::Shared(*type);
    World* world = World::Current();
    // Without a current World nothing is cached, and each call for a resource parses the file
    // again.
    MeshLibrary* lib = world ? &world->System<MeshLibrary>() : nullptr;
    if (lib) {
        if (auto it = lib->m_loaded.find(name); it != lib->m_loaded.end()) return it->second;
    }
    auto text = Resources::LoadText(name);
    if (!text) {
        ctx.Report(path, "'" + name + "' is neither a primitive nor a mesh resource");
        return nullptr;
    }
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        ctx.Report(path, "mesh resource '" + name + "' is not JSON");
        return nullptr;
    }
    auto mesh = FromJson(j, name, ctx, path);
    // Failures are not stored, so a later load of the same name tries and reports again.
    if (lib && mesh) lib->m_loaded[name] = mesh;
    return mesh;
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& dst, const Json& j,
                                             LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        dst = nullptr;
    } else if (j.is_string()) {
        dst = MeshLibrary::Load(j.get<std::string>(), ctx, path);
    } else if (j.is_object()) {
        // A record gets no name and no cache entry, so two equal records make two meshes.
        dst = MeshLibrary::FromJson(j, "", ctx, path);
    } else {
        // dst keeps its former mesh here, whereas a failed load above sets it to null.
        ctx.Report(path, "expected a mesh (a primitive name, a resource path or a record), found " +
                             detail::JsonKind(j));
    }
}

}  // namespace Engine
