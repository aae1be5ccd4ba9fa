#pragma once
// Cuts what the pointer clicks: every sliceable under the pointer (up to 100 units away) is cut
// by the plane through the camera ray that lies level across the screen.

#include "engine/scene/Component.h"

namespace Gorvane::ObjectSlicerSamples {

class SampleMouseSlicer final : public Engine::Behaviour {
public:
    void Update() override;
};

}  // namespace Gorvane::ObjectSlicerSamples
