#pragma once
// The floor trigger under a level's play area: cut pieces that reach it are removed a second
// later, and half a second after each landing the game loop's current level re-counts its check
// volumes. Falls make a sound (rotating over five channels), a haptic and a visual effect, each
// at most once per short interval of running play.

#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Camera;
class Collider;
class FieldList;
class GameObject;
}  // namespace Engine

class Level;

class FloorTrigger : public Engine::Behaviour {
public:
    static constexpr float MIN_PITCH = 0.9f;
    static constexpr float MAX_PITCH = 1.1f;
    /// Seconds between two fall sounds.
    static constexpr float MIN_FALL_TIMER = 0.04f;
    /// Seconds a landed piece stays.
    static constexpr float DESTROY_TIME = 1.0f;
    /// Seconds from a landing to the level's re-count.
    static constexpr float RESOLVE_DELAY = 0.5f;
    /// Seconds between two fall effects.
    static constexpr float VFX_TIME = 0.1f;
    /// How far inside the screen's bottom corners effects stay (world units).
    static constexpr float EDGE_BORDER = 0.9f;
    static constexpr float TRIGGER_RESCALE_SIZE = 10.f;

    static void Reflect(Engine::FieldList& f);

    /// Widens the trigger: local scale x and z times TRIGGER_RESCALE_SIZE.
    void Awake() override;
    /// Takes the main camera and the world x range of the screen's bottom edge.
    void Start() override;
    /// The timers run only while the game loop's play is running.
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    float MinX() const { return m_minX; }
    float MaxX() const { return m_maxX; }
    std::int32_t ChannelIndex() const { return m_channelIndex; }

    /// The fall effect template (editor-set).
    Engine::Ref<Engine::GameObject> m_vfxTemplate;

private:
    static Engine::Routine ResolveAfterDelay(Engine::Ref<Level> level);

    float m_fallTimer = 0.f;
    float m_vfxTimer = 0.f;
    std::int32_t m_channelIndex = 0;
    std::array<std::int32_t, 5> m_channels{5, 6, 7, 8, 9};
    Engine::Ref<Engine::Camera> m_levelCam;
    float m_minX = 0.f;
    float m_maxX = 0.f;
};
