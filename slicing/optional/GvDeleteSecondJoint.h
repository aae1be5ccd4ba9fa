#pragma once
// A jointed object cut in two keeps its joint on one half only: the half whose mesh centre is
// nearer the joint's anchor (the negative half on a tie).

#include "engine/scene/Component.h"
#include "slicing/engine/IGvObjectSlicedEvent.h"

namespace Gorvane::ObjectSlicer::EventHandlers {

class GvDeleteSecondJoint final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                      Engine::GameObject* resultPos) override;
};

}  // namespace Gorvane::ObjectSlicer::EventHandlers
