#pragma once
// Splits the mass of a cut body by the signed volumes of the halves' meshes (children
// included), one frame after the cut, and puts each centre of mass at its half's volume centre.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/IGvObjectSlicedEvent.h"

namespace Gorvane::ObjectSlicer::EventHandlers {

class GvFixMassSmart final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                      Engine::GameObject* resultPos) override;

    struct VolumeAndCenter {
        float volume = 0.f;     ///< sum of the meshes' absolute scaled volumes
        glm::vec3 center{0.f};  ///< mean of the meshes' volume centres, in the half's space
    };
    /// The volume and centre of `half` from every mesh filter on it and its descendants.
    static VolumeAndCenter Measure(Engine::GameObject* half);

private:
    static Engine::Routine FixNextFrame(Engine::Ref<Engine::GameObject> original,
                                        Engine::Ref<Engine::GameObject> neg,
                                        Engine::Ref<Engine::GameObject> pos);
};

}  // namespace Gorvane::ObjectSlicer::EventHandlers
