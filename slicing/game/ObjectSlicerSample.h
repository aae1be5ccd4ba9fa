#pragma once
// The game's sliceable: what level objects carry so that projectiles can cut them. A request
// takes the object off its rail, is dropped when it repeats the last accepted id (or, for id 0,
// comes too soon after the last accepted one), and is then cut with the object's colliders. One
// frame after an applied cut both halves become free bodies and get the spin and push of the
// "repelSettings" group; halves smaller than "ignoreCollisionsSizeThreshold" become ghosts that
// no longer collide with other sliceables.

#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/GvSliceableObjectBase.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/game/IGvSliceableNoRepeat.h"

class OnRailSiceable;

namespace TNGameSettings {
class GameSettings;
}

namespace Gorvane::ObjectSlicerSamples {

class ObjectSlicerSample : public ObjectSlicer::GvSliceableObjectBase,
                           public ObjectSlicer::IGvSliceableNoRepeat {
public:
    /// The layer that ghost halves are put on.
    static constexpr const char* GHOST_LAYER = "GhostSiceable";

    static void Reflect(Engine::FieldList& f);

    std::string ToString() const override { return "ObjectSlicerSample"; }
    void Awake() override;

    using GvSliceableObjectBase::Slice;
    /// Main thread. See the file comment for the refusal rules; refused requests never call
    /// back, but the object has left its rail in any case.
    void Slice(const ObjectSlicer::GvPlane& plane, std::int32_t sliceId,
               ObjectSlicer::GvSliceCallback callBack) override;

    /// The layer "GhostSiceable", named on first use when the project has not named it, set
    /// in the current world not to collide with itself or the default layer (where sliceables
    /// sit).
    static int GhostLayer();

    /// Minimum spacing, in seconds, of requests made with id 0.
    float delayBetweenSlices = 1.f;

    std::int32_t lastSliceId() const { return _sliceId; }
    OnRailSiceable* onRailSiceable() const;

protected:
    std::optional<ObjectSlicer::GvSliceTryData> PrepareData(
        const ObjectSlicer::GvPlane& plane) override;
    void OnSliceFinished(const ObjectSlicer::GvSliceTryResult& result) override;
    /// The clone also takes the last accepted id and time, so that a half refuses a repeat of
    /// the request that made it just as the other half does.
    void GetNewObjects(Engine::GameObject*& resultObjNeg,
                       Engine::GameObject*& resultObjPos) override;

private:
    /// The push, spin and ghost test of the two halves, one frame after the cut.
    static Engine::Routine OneFrameLaterImpulse(ObjectSlicer::GvSliceTryResult result);

    std::int32_t _sliceId = 0;
    float _lastSliceTime = std::numeric_limits<float>::lowest();
    Engine::Ref<ObjectSlicer::LazyActionRunner> lazyRunner;
    bool m_parented = false;
    Engine::Ref<OnRailSiceable> m_onRailSiceable;
};

}  // namespace Gorvane::ObjectSlicerSamples
