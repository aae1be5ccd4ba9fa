#pragma once
// Makes every body under this object cuttable by a knife: at its first enable it adds a
// KnifeSliceableAsync to each descendant with a rigid body that has none.

#include "engine/scene/Component.h"

namespace Gorvane::ObjectSlicerSamples {

class AdderSliceableAsync final : public Engine::Behaviour {
public:
    void OnEnable() override;

private:
    bool _done = false;
};

}  // namespace Gorvane::ObjectSlicerSamples
