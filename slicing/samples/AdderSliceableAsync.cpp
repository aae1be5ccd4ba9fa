/*
 * Walks the rigid bodies of its object's hierarchy once and gives a KnifeSliceableAsync to each
 * that lacks one, leaving out its own object.
 */
#include "slicing/samples/AdderSliceableAsync.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"
#include "slicing/samples/KnifeSliceableAsync.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::AdderSliceableAsync, "AdderSliceableAsync");

namespace Gorvane::ObjectSlicerSamples {

void AdderSliceableAsync::OnEnable() {
    // Disabling and enabling again adds nothing, and bodies that join later are not picked up.
    if (_done) return;
    _done = true;
    for (Engine::Rigidbody* body : gameObject()->GetComponentsInChildren<Engine::Rigidbody>()) {
        Engine::GameObject* go = body->gameObject();
        if (go == gameObject() || go->GetComponent<KnifeSliceableAsync>()) continue;
        go->AddComponent<KnifeSliceableAsync>();
    }
}

}  // namespace Gorvane::ObjectSlicerSamples
