#pragma once
// A free camera for looking around the sample scenes: W/S, A/D and Q/E move it forward/back,
// left/right and down/up in its own space, faster while left shift is held; dragging with the
// right mouse button turns it.

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Gorvane::ObjectSlicerSamples {

class MoveCamera final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Update() override;

    /// Degrees per unit of the pointer axes.
    float TurnSpeed = 4.f;
    /// A hundredth of this is the distance moved per frame and key.
    float MoveSpeed = 4.f;
    /// The camera's heading and tilt in degrees while it is turned; they replace its rotation.
    float yaw = 0.f;
    float pitch = 0.f;
};

}  // namespace Gorvane::ObjectSlicerSamples
