#pragma once
// Gives both halves the motion the cut body had: one frame after the cut its angular velocity
// and velocity are copied to both halves' bodies.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/IGvObjectSlicedEvent.h"

namespace Gorvane::ObjectSlicer::EventHandlers {

class GvReaplyForce final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                      Engine::GameObject* resultPos) override;

private:
    static Engine::Routine CopyNextFrame(Engine::Ref<Engine::GameObject> original,
                                         Engine::Ref<Engine::GameObject> neg,
                                         Engine::Ref<Engine::GameObject> pos);
};

}  // namespace Gorvane::ObjectSlicer::EventHandlers
