/*
 * Turns a collider into a mesh by testing its concrete type. Boxes, spheres and capsules are
 * generated from their dimensions, and mesh colliders give a copy of their mesh or one built from
 * their arrays. Anything else ends in an exception that names the type.
 */
#include "slicing/engine/GvColliderMesh.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflection.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/MeshGenerator/Capsule.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/MeshGenerator/IcoSphere.h"

namespace Gorvane::ObjectSlicer {

namespace {

// The registered component name, else the C++ type name without its namespaces.
std::string ShortTypeName(const Engine::Collider& c) {
    // The dynamic type is looked up, so the name is that of the actual collider class and not of
    // the base.
    if (const auto* t = Engine::ComponentRegistry::Find(std::type_index(typeid(c)))) return t->name;
    std::string n = typeid(c).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(n.c_str(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) n = demangled.get();
    // Keeps what follows the last colon, so "Engine::FooCollider" becomes "FooCollider". If
    // demangling failed, the mangled name is used.
    const auto pos = n.find_last_of(":");
    return pos == std::string::npos ? n : n.substr(pos + 1);
}

}  // namespace

std::shared_ptr<Engine::Mesh> GvColliderMesh::Create(const Engine::Collider& collider) {
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider))
        return MeshGenerator::Cube::Create(box->size(), box->center());
    if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&collider))
        return MeshGenerator::IcoSphere::Create(sphere->radius(), sphere->center(), 1);
    if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider))
        return MeshGenerator::Capsule::Create(capsule->radius(), capsule->height(),
                                              capsule->direction(), capsule->center(), 12, 4);
    if (const auto* meshCollider = dynamic_cast<const Engine::MeshCollider*>(&collider)) {
        // A clone, so that changes to the returned mesh do not reach the one the collider shares.
        if (meshCollider->sharedMesh()) return meshCollider->sharedMesh()->Clone();
        // A collider built from raw arrays has no shared mesh: make one from its arrays.
        if (!meshCollider->vertices().empty()) {
            auto mesh = Engine::Mesh::Create("MeshCollider");
            mesh->SetVertices(meshCollider->vertices());
            // All triangles go into submesh 0.
            mesh->SetTriangles(std::span<const int>(meshCollider->triangles()), 0);
            return mesh;
        }
        throw NotSupportedError("Mesh collider without a mesh");
    }
    throw NotSupportedError("Not supported collider type '" + ShortTypeName(collider) + "'");
}

}  // namespace Gorvane::ObjectSlicer
