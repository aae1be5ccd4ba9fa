/*
 * Hands a collider's vertices and its object's local-to-world matrix to the affine base class, and
 * refuses to rebuild a renderer.
 */
#include "slicing/engine/GvSliceColliderAdapter.h"

#include "engine/scene/Transform.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

GvSliceColliderAdapter::GvSliceColliderAdapter(std::vector<glm::vec3> vertices,
                                               const Engine::GameObject& object)
    : GvEngineSliceAdapter(object.transform()->localToWorldMatrix(), std::move(vertices)) {}

// The base declares this pure virtual, so the class needs an override to be instantiable.
void GvSliceColliderAdapter::RebuildMesh(std::shared_ptr<Engine::Mesh>,
                                         std::vector<std::shared_ptr<Engine::Material>>,
                                         Engine::Renderer&) const {
    throw NotSupportedError("A collider adapter does not rebuild renderer meshes");
}

}  // namespace Gorvane::ObjectSlicer
