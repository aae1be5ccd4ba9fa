/*
 * Periodically scans the loaded sliceables and destroys the objects of those that have dropped
 * below a height limit.
 */
#include "slicing/optional/FallingObjGC.h"

#include "engine/io/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "slicing/engine/GvSliceableBase.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::FallingObjGC, "FallingObjGC");

namespace Gorvane::ObjectSlicer {

void FallingObjGC::Reflect(Engine::FieldList& f) {
    f.Field("_enableLog", &FallingObjGC::_enableLog)
        .Field("_delaySec", &FallingObjGC::_delaySec)
        .Field("_minPosY", &FallingObjGC::_minPosY);
}

void FallingObjGC::Update() {
    const double now = Engine::Time::Elapsed();
    if (now < _nextTime) return;
    // Counted from the actual time of this look, so a late frame causes no catch-up: a look at
    // 10.4 with a delay of 10 puts the next at 20.4. The first update looks at once, since
    // _nextTime starts at 0.
    _nextTime = now + _delaySec;
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    // Templates are not among the loaded objects, so a template below the line is never touched.
    for (GvSliceableBase* s : world->FindObjectsOfType<GvSliceableBase>(true)) {
        Engine::GameObject* go = s->gameObject();
        // An object exactly at the limit stays.
        if (go->transform()->position().y >= _minPosY) continue;
        if (_enableLog) Engine::Log::Info("Destroyed by GC: " + go->name());
        Engine::Object::Destroy(go);
    }
}

}  // namespace Gorvane::ObjectSlicer
