/*
 * Assembles a complete object for a primitive shape: the shared mesh, the default material of the
 * current World, and a collider picked by the shape.
 */
#include "engine/scene/PrimitiveObject.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
// Kept as a World system, so the cached material belongs to one World and is not shared with the
// next.
struct DefaultMaterials {
    std::shared_ptr<Material> standard;
};
}  // namespace

std::shared_ptr<Material> PrimitiveObject::DefaultMaterial() {
    World* w = World::Current();
    // Without a World there is nowhere to cache, so each such call makes a new material.
    if (!w) return Material::Create("Standard");
    auto& slot = w->System<DefaultMaterials>().standard;
    // The slot is a reference into the system, so filling it on first use serves later calls too.
    if (!slot) {
        slot = Material::Create("Standard");
        slot->SetName("Default-Material");
    }
    return slot;
}

// Requires a current World, since GameObject::Create returns null without one and components are
// added straight away.
GameObject* PrimitiveObject::Create(PrimitiveType type, Transform* parent) {
    GameObject* go = GameObject::Create(MeshPrimitives::Name(type), parent);
    auto mesh = MeshPrimitives::Shared(type);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    switch (type) {
        case PrimitiveType::Cube:
            go->AddComponent<BoxCollider>();
            break;
        case PrimitiveType::Sphere:
            go->AddComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            // A cylinder therefore collides with rounded ends, not with its flat caps.
            go->AddComponent<CapsuleCollider>();
            break;
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            go->AddComponent<MeshCollider>()->SetMesh(
                std::span<const glm::vec3>(mesh->vertices()),
                std::span<const std::uint32_t>(mesh->GetTriangles(0)));
            break;
    }
    return go;
}

}  // namespace Engine
