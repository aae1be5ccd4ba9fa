#pragma once
// Swings a blade in front of the camera on a click: the blade starts a new cut and sweeps for
// half a second.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

namespace Gorvane::ObjectSlicerSamples {

class SampleKnifeSlicer final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Update() override;

    Engine::Ref<Engine::GameObject> _blade;

private:
    static Engine::Routine Swing(Engine::Ref<Engine::GameObject> blade);
};

}  // namespace Gorvane::ObjectSlicerSamples
