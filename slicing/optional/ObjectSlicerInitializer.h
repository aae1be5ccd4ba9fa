#pragma once
// Warms the slicer up once per process: at its first enable it cuts a throw-away cube on the
// thread pool, so the first real cut of a level does not pay for first-use costs. Both halves of
// the cube are destroyed when the cut completes.

#include "engine/scene/Component.h"
#include "slicing/engine/GvSliceableObjectBase.h"

namespace Gorvane::ObjectSlicer {

class ObjectSlicerInitializer final : public Engine::Behaviour {
public:
    /// The cube's sliceable: cuts its colliders like the game's sliceable and does nothing else.
    class ObjectSlicerInitializerObj final : public GvSliceableObjectBase {
    public:
        std::string ToString() const override { return "ObjectSlicerInitializerObj"; }

    protected:
        std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) override;
        void OnSliceFinished(const GvSliceTryResult&) override {}
    };

    void OnEnable() override;

    /// Whether this process has started its warm-up.
    static bool Initialized() { return _initialized; }
    /// Forgets the warm-up, so the next enable starts another (tests).
    static void ResetForTests() { _initialized = false; }

private:
    static const GvSliceCallback& CallBack();

    static inline bool _initialized = false;
};

}  // namespace Gorvane::ObjectSlicer
