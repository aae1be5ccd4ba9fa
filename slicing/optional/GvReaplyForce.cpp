/*
 * Carries a body's motion over a cut: ObjectSliced starts a routine that waits a frame, reads both
 * velocities from the original and writes them to each half that has a body.
 */
#include "slicing/optional/GvReaplyForce.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::EventHandlers::GvReaplyForce, "GvReaplyForce");

namespace Gorvane::ObjectSlicer::EventHandlers {

void GvReaplyForce::ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                                 Engine::GameObject* resultPos) {
    StartRoutine(CopyNextFrame(original, resutlNeg, resultPos));
}

Engine::Routine GvReaplyForce::CopyNextFrame(Engine::Ref<Engine::GameObject> original,
                                             Engine::Ref<Engine::GameObject> neg,
                                             Engine::Ref<Engine::GameObject> pos) {
    co_await Engine::WaitFrame{};
    Engine::GameObject* o = original.Get();
    auto* source = o ? o->GetComponent<Engine::Rigidbody>() : nullptr;
    // The original may be gone after the wait or have no body; then neither half is changed.
    if (!source) co_return;
    // Read first: the original is also the negative half.
    const glm::vec3 angular = source->angularVelocity();
    const glm::vec3 velocity = source->velocity();
    // Each half is handled separately, so a destroyed or bodyless one doesn't keep the other from
    // getting its velocities.
    for (auto* half : {neg.Get(), pos.Get()}) {
        auto* body = half ? half->GetComponent<Engine::Rigidbody>() : nullptr;
        if (!body) continue;
        body->SetAngularVelocity(angular);
        body->SetVelocity(velocity);
    }
}

}  // namespace Gorvane::ObjectSlicer::EventHandlers
