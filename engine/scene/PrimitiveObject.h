#pragma once
// Scene objects of the primitive shapes, as the editor's "create primitive" makes them: the
// shared primitive mesh, a mesh renderer with the World's default lit material, and a matching
// collider (a box for the cube, a sphere, a capsule for the capsule and the cylinder, a mesh
// collider for the plane and the quad).

#include <memory>

#include "engine/render/MeshPrimitives.h"

namespace Engine {

class GameObject;
class Material;
class Transform;

class PrimitiveObject {
public:
    /// Creates the object, named after the shape, at the root of the active scene or under
    /// `parent`.
    static GameObject* Create(PrimitiveType type, Transform* parent = nullptr);
    /// The material primitives get: one "Standard" material per World, shared.
    static std::shared_ptr<Material> DefaultMaterial();
};

}  // namespace Engine
