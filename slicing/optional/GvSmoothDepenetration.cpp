/*
 * Temporarily lowers the depenetration limit on the bodies of both halves. Each half gets its own
 * SmoothFor routine, which holds the saved limits in its frame across the wait.
 */
#include "slicing/optional/GvSmoothDepenetration.h"

#include <utility>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::EventHandlers::GvSmoothDepenetration,
                          "GvSmoothDepenetration");

namespace Gorvane::ObjectSlicer::EventHandlers {

void GvSmoothDepenetration::ObjectSliced(Engine::GameObject*, Engine::GameObject* resutlNeg,
                                         Engine::GameObject* resultPos) {
    Smooth(*this, resutlNeg);
    Smooth(*this, resultPos);
}

void GvSmoothDepenetration::Smooth(Engine::Behaviour& host, Engine::GameObject* half) {
    if (half) host.StartRoutine(SmoothFor(half));
}

Engine::Routine GvSmoothDepenetration::SmoothFor(Engine::Ref<Engine::GameObject> half) {
    std::vector<std::pair<Engine::Ref<Engine::Rigidbody>, float>> saved;
    if (Engine::GameObject* go = half.Get()) {
        for (Engine::Rigidbody* body : go->GetComponentsInChildren<Engine::Rigidbody>()) {
            // The old limit must be saved before the next line overwrites it, since bodies may
            // have different limits.
            saved.emplace_back(body, body->maxDepenetrationVelocity());
            body->SetMaxDepenetrationVelocity(SMOOTH_SPEED);
        }
    }
    co_await Engine::WaitSeconds{SMOOTH_SECONDS};
    // Bodies are held by Ref because they may be destroyed during the wait; those are skipped.
    for (auto& [body, speed] : saved)
        if (Engine::Rigidbody* b = body.Get()) b->SetMaxDepenetrationVelocity(speed);
}

}  // namespace Gorvane::ObjectSlicer::EventHandlers
