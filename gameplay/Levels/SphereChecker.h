#pragma once
// A check volume of a level: a trigger that counts as occupied while a piece of the level rests
// in it. Rail riders ("OnRails") and the prize key ("SliceKey") only touch it: their enter
// registers it for at most 31 frames, their stay and exit are ignored. A volume no qualifying
// collider touched for 31 frames becomes empty.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Level;

class SphereChecker : public Engine::Behaviour {
public:
    static constexpr std::int32_t FRAMES_BEFORE_CLEARING = 30;
    static constexpr const char* RAIL_TAG = "OnRails";
    static constexpr const char* SLICE_KEY_TAG = "SliceKey";

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void LateUpdate() override;

    /// Registers this volume as occupied and restarts its frame count.
    void TriggerSphereCheck();
    Level* GetLevel() const { return m_level.Get(); }

private:
    static bool Qualifies(Engine::Collider* other);
    void UnRegister();

    Engine::Ref<Level> m_level;
    std::int32_t m_framesSinceTrigger = 0;
};

/// A marker placed in level scenes by the editor tools; no behaviour.
class SphereCheckSpawner : public Engine::Component {};
