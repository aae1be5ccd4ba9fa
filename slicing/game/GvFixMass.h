#pragma once
// Splits the mass of a cut body between its halves by the volumes of their mesh bounds, one
// frame after the cut (when both halves hold their rebuilt meshes), and puts each half's centre
// of mass at the mean of its mesh's vertices.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/GvSliceableBase.h"

namespace Gorvane::ObjectSlicer::EventHandlers {

class GvFixMass final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                      Engine::GameObject* resultPos) override;

    /// The negative half's share of the mass for bounds volumes `vN` and `vP`; an even split
    /// when the two volumes add up to nothing (flat or empty halves), never NaN.
    static float NegativeShare(float vN, float vP);

private:
    static Engine::Routine FixMassNextFrame(Engine::Ref<Engine::GameObject> neg,
                                            Engine::Ref<Engine::GameObject> pos);
};

}  // namespace Gorvane::ObjectSlicer::EventHandlers
