#pragma once
// Lets freshly cut halves drift apart instead of being shot out of each other: for one second
// every body of each half may leave an overlap at 0.1 m/s at most, then gets its own limit back.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/IGvObjectSlicedEvent.h"

namespace Gorvane::ObjectSlicer::EventHandlers {

class GvSmoothDepenetration final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    static constexpr float SMOOTH_SPEED = 0.1f;
    static constexpr float SMOOTH_SECONDS = 1.0f;

    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                      Engine::GameObject* resultPos) override;

    /// Slows the depenetration of every body of `half` for one second (hosted on `host`).
    static void Smooth(Engine::Behaviour& host, Engine::GameObject* half);

private:
    static Engine::Routine SmoothFor(Engine::Ref<Engine::GameObject> half);
};

}  // namespace Gorvane::ObjectSlicer::EventHandlers
