#pragma once
// Cuts its sliceable when a knife's trigger enters it, one frame later, along the knife's blade.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "slicing/game/IGvSliceableNoRepeat.h"

namespace Gorvane::ObjectSlicerSamples {

class GvKnife;

class KnifeSliceableAsync final : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    /// The plane through the blade and the knife's movement, placed at this object.
    static ObjectSlicer::GvPlane KnifePlane(const GvKnife& knife, const glm::vec3& at);

private:
    static Engine::Routine SliceNextFrame(Engine::Ref<KnifeSliceableAsync> self,
                                          Engine::Ref<GvKnife> knife);

    ObjectSlicer::IGvSliceableNoRepeat* _sliceableAsync = nullptr;
    Engine::Ref<Engine::Component> _sliceableComponent;  ///< keeps the interface checkable
    bool _found = false;
};

}  // namespace Gorvane::ObjectSlicerSamples
