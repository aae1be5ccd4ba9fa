#pragma once
// Warms the character slicer up once per process: at its first enable it builds a small
// two-bone skinned rig, cuts it at once and destroys both halves.

#include "engine/scene/Component.h"
#include "slicing/character/GvSliceableCharacterBase.h"

namespace Gorvane::CharacterSlicer {

class CharacterSlicerInitializer final : public Engine::Behaviour {
public:
    /// The rig's sliceable: cuts its colliders with its meshes and does nothing else.
    class CharacterSlicerInitializerObj final : public GvSliceableCharacterBase {
    protected:
        std::optional<ObjectSlicer::GvSliceTryData> PrepareData(
            const ObjectSlicer::GvPlane& plane) override;
        void OnSliceFinished(const ObjectSlicer::GvSliceTryResult&) override {}
    };

    void OnEnable() override;

    /// The generated rig: a skinned box on a root with two bones, kinematic bodies on all three
    /// and a box collider, ready to be cut.
    static Engine::GameObject* CreateRig();

    static bool Initialized() { return _initialized; }
    static void ResetForTests() { _initialized = false; }

private:
    static const ObjectSlicer::GvSliceCallback& CallBack();

    static inline bool _initialized = false;
};

}  // namespace Gorvane::CharacterSlicer
