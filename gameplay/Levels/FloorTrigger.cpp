/*
 * Reacts to pieces that fall into the floor trigger: each is scheduled for removal and for a
 * delayed re-count of the level, and may also set off an effect and a sound. Update advances two
 * timers that OnTriggerEnter compares with their limits and resets, so feedback is throttled while
 * the re-count is scheduled for every landing. Start supplies the x range that effects are clamped
 * to.
 */
#include "gameplay/Levels/FloorTrigger.h"

#include <algorithm>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "slicing/game/Sliceable.h"

ENGINE_REGISTER_COMPONENT(FloorTrigger, "FloorTrigger");

namespace {
// The game loop once it runs; a floor in a scene without one must not create it.
GameManager* RunningGameLoop() {
    return GameManager::IsInitialized() ? GameManager::Instance() : nullptr;
}
}  // namespace

void FloorTrigger::Reflect(Engine::FieldList& f) {
    f.Field("m_vfxTemplate", &FloorTrigger::m_vfxTemplate);
}

void FloorTrigger::Awake() {
    glm::vec3 scale = transform()->localScale();
    scale.x *= TRIGGER_RESCALE_SIZE;
    scale.z *= TRIGGER_RESCALE_SIZE;
    transform()->SetLocalScale(scale);
}

// Without a main camera both bounds stay 0, so effects are placed at x = 0.
void FloorTrigger::Start() {
    Engine::Camera* camera = Engine::Camera::main();
    m_levelCam = camera;
    if (!camera) return;
    // Depth from the camera to the plane z = 0, for a camera looking along +z: one at z = -10
    // gives 10. If the view's edges there are x = -5 and 5, the range becomes -4.1 to 4.1.
    const float distance = -camera->transform()->position().z;
    m_minX = camera->ViewportToWorldPoint({0.f, 0.f, distance}).x + EDGE_BORDER;
    m_maxX = camera->ViewportToWorldPoint({1.f, 0.f, distance}).x - EDGE_BORDER;
    // A view narrower than both borders keeps effects at its centre.
    if (!(m_minX <= m_maxX)) m_minX = m_maxX = 0.5f * (m_minX + m_maxX);
}

void FloorTrigger::Update() {
    GameManager* game = RunningGameLoop();
    if (!game || !game->GameRunning()) return;
    const float delta = Engine::Time::DeltaTime();
    m_fallTimer += delta;
    m_vfxTimer += delta;
}

Engine::Routine FloorTrigger::ResolveAfterDelay(Engine::Ref<Level> scheduledOn) {
    co_await Engine::WaitSeconds{RESOLVE_DELAY};
    // The mark comes off the level it was put on, but the re-count goes to whichever level is
    // current after the wait. It comes off first, so this landing no longer counts as pending
    // while ResolveLevel runs.
    if (Level* level = scheduledOn.Get()) level->RemovePendingResolve();
    GameManager* game = RunningGameLoop();
    if (Level* current = game ? game->CurrentLevel() : nullptr) current->ResolveLevel();
}

void FloorTrigger::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    Engine::GameObject* piece = other->gameObject();
    if (!piece->GetComponent<Sliceable>()) return;
    // The removal is delayed, so the piece's position can still be read for the effect below.
    Engine::Object::Destroy(piece, DESTROY_TIME);

    if (m_vfxTimer >= VFX_TIME) {
        if (Engine::GameObject* effect = m_vfxTemplate.Get()) {
            Engine::Transform* from = effect->transform();
            Engine::GameObject* clone =
                Engine::Instantiate(effect, from->position(), from->rotation(), transform());
            if (clone) {
                clone->transform()->SetLocalScale(from->localScale());
                glm::vec3 position = clone->transform()->position();
                position.x = std::clamp(piece->transform()->position().x, m_minX, m_maxX);
                clone->transform()->SetPosition(position);
            }
        }
        m_vfxTimer = 0.f;
    }

    GameManager* game = RunningGameLoop();
    Level* current = game ? game->CurrentLevel() : nullptr;
    // Marked before the routine starts, so the whole wait counts as pending and
    // RemovePendingResolve has a mark to take off.
    if (current) current->AddPendingResolve();
    StartRoutine(ResolveAfterDelay(Engine::Ref<Level>(current)));

    if (m_fallTimer >= MIN_FALL_TIMER) {
        const float pitch = Engine::Random::Range(MIN_PITCH, MAX_PITCH);
        auto* audio = TNCore::Revovavo::Instance().Audio();
        if (TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr)
            Tarnel::PlaySFX(sounds->Fall, 0, true, false, nullptr,
                            m_channels[static_cast<std::size_t>(m_channelIndex)], pitch);
        Tarnel::TriggerHaptics(Tarnel::HapticType::MEDIUM);
        // Runs 0, 1, 2, 3, 4, 0 and so stays a valid index into m_channels; it advances even when
        // no sound list was found.
        m_channelIndex = (m_channelIndex + 1) % static_cast<std::int32_t>(m_channels.size());
        m_fallTimer = 0.f;
    }
}
