/*
 * On a left click, casts a ray from the main camera through the pointer, builds one plane
 * containing that ray and the camera's right axis, and passes it to the sliceable above each
 * collider hit.
 */
#include "slicing/samples/SampleMouseSlicer.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/game/IGvSliceableNoRepeat.h"
#include "slicing/game/SliceIdProvider.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::SampleMouseSlicer, "SampleMouseSlicer");

namespace Gorvane::ObjectSlicerSamples {

void SampleMouseSlicer::Update() {
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Ray ray =
        camera->ScreenPointToRay(glm::vec3(Engine::Input::MousePosition(), 0.f));
    const auto hits = Engine::Physics::RaycastAll(ray.origin, ray.direction, 100.f);
    // One id serves the whole click, so a sliceable reached through several colliders gets the
    // same id each time.
    const std::int32_t id = SliceIdProvider::GetNewSliceId();
    // For a ray along (0,0,1) and right (1,0,0) the normal is (0,1,0), a level cut.
    const glm::vec3 normal =
        glm::normalize(glm::cross(ray.direction, camera->transform()->right()));
    const auto plane = ObjectSlicer::GvPlane::FromNormalAndPoint(normal, ray.origin);
    // Collected first: cutting adds halves (and colliders) to the scene.
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    for (const auto& hit : hits) colliders.push_back(hit.collider);
    for (const auto& ref : colliders) {
        Engine::Collider* collider = ref.Get();
        // An earlier cut in this loop may have destroyed the collider, hence the refs.
        if (!collider) continue;
        if (auto* s = collider->GetComponentInParent<ObjectSlicer::IGvSliceableNoRepeat>())
            s->Slice(plane, id, nullptr);
    }
}

}  // namespace Gorvane::ObjectSlicerSamples
