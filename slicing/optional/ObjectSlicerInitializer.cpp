/*
 * Runs one asynchronous cut on a temporary cube. OnEnable builds the cube and starts the slice,
 * PrepareData supplies the plane and the cube's colliders, and CallBack destroys the resulting
 * halves.
 */
#include "slicing/optional/ObjectSlicerInitializer.h"

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/scene/PrimitiveObject.h"
#include "engine/scene/Reflection.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/StaticComponentManager.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::ObjectSlicerInitializer,
                          "ObjectSlicerInitializer");
ENGINE_REGISTER_COMPONENT(
    Gorvane::ObjectSlicer::ObjectSlicerInitializer::ObjectSlicerInitializerObj,
    "ObjectSlicerInitializerObj");

namespace Gorvane::ObjectSlicer {

std::optional<GvSliceTryData> ObjectSlicerInitializer::ObjectSlicerInitializerObj::PrepareData(
    const GvPlane& plane) {
    GvSliceTryData data;
    data.plane = plane;
    data.componentManager = std::make_shared<StaticComponentManager>(
        gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
    return data;
}

const GvSliceCallback& ObjectSlicerInitializer::CallBack() {
    // Static and without captures, so the returned reference stays valid however late the
    // asynchronous cut completes.
    static const GvSliceCallback s_callBack = [](const GvSliceTryResult* result) {
        // A null or unsliced result throws before either half is looked up.
        if (!result || !result->sliced) throw InvalidOperationError();
        if (auto* neg = result->outObjectNeg.Get()) Engine::Object::Destroy(neg);
        if (auto* pos = result->outObjectPos.Get()) Engine::Object::Destroy(pos);
    };
    return s_callBack;
}

void ObjectSlicerInitializer::OnEnable() {
    if (_initialized) return;
    // Set before the cut starts, so another instance enabled while it is still running returns
    // early. The flag is shared by all instances.
    _initialized = true;
    Engine::GameObject* cube = Engine::PrimitiveObject::Create(Engine::PrimitiveType::Cube);
    auto* obj = cube->AddComponent<ObjectSlicerInitializerObj>();
    // The mode and material are set before Slice, which starts the cut.
    obj->SetAsynchronously(true);
    obj->SetDefaultSliceMaterial(Engine::Material::Create("Standard"));
    obj->Slice(GvPlane(glm::vec3(0, 1, 0), 0.f), CallBack());
}

}  // namespace Gorvane::ObjectSlicer
