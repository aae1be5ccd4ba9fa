/*
 * On a left click, gives the blade's knife a new slice id and starts a routine that places the
 * blade at the main camera and turns it through an arc. The position is set once, while the
 * rotation follows the camera on each frame of the swing.
 */
#include "slicing/samples/SampleKnifeSlicer.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "slicing/samples/GvKnife.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::SampleKnifeSlicer, "SampleKnifeSlicer");

namespace Gorvane::ObjectSlicerSamples {

void SampleKnifeSlicer::Reflect(Engine::FieldList& f) {
    f.Field("_blade", &SampleKnifeSlicer::_blade);
}

void SampleKnifeSlicer::Update() {
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    Engine::GameObject* blade = _blade.Get();
    if (!blade) return;
    // Comes before the swing, so its contacts carry the new id.
    if (auto* knife = blade->GetComponentInChildren<GvKnife>()) knife->BeginNewSlice();
    StartRoutine(Swing(blade));
}

Engine::Routine SampleKnifeSlicer::Swing(Engine::Ref<Engine::GameObject> blade) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !blade) co_return;
    const Engine::Ref<Engine::Transform> view = camera->transform();
    blade->transform()->SetPositionAndRotation(view->position(), view->rotation());
    for (float t = 0.f; t < 0.5f; t += Engine::Time::DeltaTime()) {
        Engine::Transform* v = view.Get();
        Engine::GameObject* b = blade.Get();
        if (!v || !b) co_return;
        // Pitch runs from -30 towards 30 degrees and yaw from 90 towards -90: t = 0.25 gives (0,
        // 0), straight along the view.
        const glm::vec3 euler(t * 2.f * 60.f - 30.f, -(t * 2.f * 180.f - 90.f), 0.f);
        b->transform()->SetRotation(v->rotation() * Engine::EulerToQuat(euler));
        co_await Engine::WaitFrame{};
    }
}

}  // namespace Gorvane::ObjectSlicerSamples
