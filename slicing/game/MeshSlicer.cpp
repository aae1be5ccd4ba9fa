/*
 * Turns a left click into a ray of at most 100 units and stores a cutting plane for each collider
 * hit that leads to a sliceable.
 */
#include "slicing/game/MeshSlicer.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/game/IGvSliceableNoRepeat.h"
#include "slicing/game/SliceIdProvider.h"

ENGINE_REGISTER_COMPONENT(MeshSlicer, "MeshSlicer");

void MeshSlicer::Update() {
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const glm::vec2 pointer = Engine::Input::MousePosition();
    const Engine::Ray ray = camera->ScreenPointToRay(glm::vec3(pointer, 0.f));
    const auto hits = Engine::Physics::RaycastAll(ray.origin, ray.direction, 100.f);
    (void)SliceIdProvider::GetNewSliceId();
    m_lastPlanes.clear();
    for (const auto& hit : hits) {
        Engine::Collider* collider = hit.collider.Get();
        if (!collider) continue;
        if (!collider->GetComponentInParent<Gorvane::ObjectSlicer::IGvSliceableNoRepeat>())
            continue;
        // The normal is at right angles to the ray and to the camera's up, and the offset puts the
        // ray's origin on the plane. From (2,0,0) along +z with up +y, the normal is (-1,0,0) and
        // the offset 2.
        const glm::vec3 normal =
            glm::normalize(glm::cross(ray.direction, camera->transform()->up()));
        m_lastPlanes.emplace_back(normal, -glm::dot(normal, ray.origin));
    }
}
