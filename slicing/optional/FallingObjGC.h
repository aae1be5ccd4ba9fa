#pragma once
// Removes sliceables that fell out of the world: every `_delaySec` seconds of game time it
// destroys each loaded sliceable (active or not, templates never) whose object lies below
// `_minPosY`.

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Gorvane::ObjectSlicer {

class FallingObjGC final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Update() override;

    bool _enableLog = true;
    /// Whole seconds between two looks.
    int _delaySec = 10;
    float _minPosY = -10.f;

private:
    double _nextTime = 0;
};

}  // namespace Gorvane::ObjectSlicer
