/*
 * Moves a projectile along ray-cast segments in one routine and sends cut requests to what it
 * meets. FireBullet starts TravelBullet, which alternates BeginSegment, a per-frame sweep and
 * move, and EndSegment until an end condition calls Destroy. Ray-cast hits and trigger contacts
 * both lead to Slice, which builds the cutting plane, calls the target and spaces out sound and
 * haptics. The class-level timers, step marks and cool-downs are shared between projectiles, so a
 * cut by one affects when another may cut or sound. Config belongs before FireBullet, because
 * travel uses the speed and segment count at once.
 */
#include "gameplay/Projectile/Bullet.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Cannon/CannonTuning.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Keys/PrizeBoxKey.h"
#include "gameplay/Keys/PrizeKeyManager.h"
#include "gameplay/Projectile/ProjectileSkin.h"
#include "slicing/GvPlane.h"
#include "slicing/game/IGvSliceableNoRepeat.h"
#include "slicing/game/SliceIdProvider.h"

ENGINE_REGISTER_COMPONENT(Bullet, "Bullet");

bool Bullet::s_slicedThisFrame = false;
double Bullet::s_slicedAtFixedTime = -1.0;
float Bullet::s_soundTimer = Bullet::EFFECT_DELAY_TIME;
std::unordered_map<int, float> Bullet::s_instanceIDTimer;

namespace {

using HapticType = TNCore::Revovavo::HapticsAccess::HapticType;

TNAudio::AudioSoundList* SoundList() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    return audio ? audio->AudioSoundList() : nullptr;
}

std::mt19937& SoundRandom() {
    // Seeded once and kept apart from Engine::Random, so a sound choice does not shift the seeded
    // draws that pick level chunks.
    static std::mt19937 s_random{std::random_device{}()};
    return s_random;
}

/// One clip of the list, uniformly at random, forced, not looping, at pitch 1.
void PlayOneOf(const std::vector<TNAudio::AudioClipReference>& clips, int channel) {
    // With no clips, size() - 1 would wrap round to the largest std::size_t and the pick would
    // index far outside the list.
    if (clips.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    Tarnel::PlaySFX(clips[pick(SoundRandom())], 0, true, false, nullptr, channel, 1.f);
}

void TriggerHaptic(HapticType type) {
    if (auto* haptics = TNCore::Revovavo::Instance().Haptics()) haptics->Trigger(type);
}

/// The slicing entry on the object or the nearest of its parents.
Gorvane::ObjectSlicer::IGvSliceableNoRepeat* FindSliceable(Engine::GameObject* object) {
    for (Engine::GameObject* o = object; o; o = o->ParentObject()) {
        for (const auto& component : o->components()) {
            if (component->IsDestroyed()) continue;
            if (auto* sliceable =
                    dynamic_cast<Gorvane::ObjectSlicer::IGvSliceableNoRepeat*>(component.get()))
                return sliceable;
        }
    }
    return nullptr;
}

}  // namespace

void Bullet::Reflect(Engine::FieldList& f) {
    f.Field("m_rayCollidesWith", &Bullet::m_rayCollidesWith)
        .Field("m_mesh", &Bullet::m_mesh)
        .Field("m_trailParent", &Bullet::m_trailParent)
        .Field("m_meshRenderer", &Bullet::m_meshRenderer)
        .Field("m_rigidBody", &Bullet::m_rigidBody)
        .Field("m_rayLayerMask", &Bullet::m_rayLayerMask)
        .Field("m_sliceableMask", &Bullet::m_sliceableMask)
        .Field("m_sliceLayer", &Bullet::m_sliceLayer)
        .Field("m_ignoreCollisionLayers", &Bullet::m_ignoreCollisionLayers);
}

void Bullet::ResetShared() {
    s_slicedThisFrame = false;
    s_slicedAtFixedTime = -1.0;
    s_soundTimer = EFFECT_DELAY_TIME;
    s_instanceIDTimer.clear();
}

bool Bullet::UseRaycasts() {
    return CannonTuning::Gameplay()->useRayCastCollision;
}

void Bullet::Config(Cannon* cannon) {
    const auto gameplay = CannonTuning::Gameplay();
    m_speed = gameplay->projectileSpeed;
    m_bounceAmount = gameplay->projectileCollisionsUntilDead;
    m_sourceCannon = cannon;
    m_firedByCannon = cannon != nullptr;
    ProjectileSkin skin;
    ProjectileSkinSource* source = ProjectileSkinSource::Get();
    if (!source || !source->EquippedSkin(skin)) return;
    SetColor(skin.colour1, skin.colour2);
    Engine::Transform* trailParent = m_trailParent.Get();
    if (skin.trailTemplate && trailParent) Engine::Instantiate(skin.trailTemplate, trailParent);
}

void Bullet::SetColor(const Engine::Color& colour1, const Engine::Color& colour2) {
    Engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (!renderer) return;
    if (auto material = renderer->sharedMaterial()) {
        material->SetColor(COLOUR_1_PARAM, colour1);
        material->SetColor(COLOUR_2_PARAM, colour2);
    }
}

void Bullet::FireBullet() {
    m_position = transform()->position();
    // The first sweep measures the distance moved from the spawn point, not from the origin.
    m_lastPos = m_position;
    // Both positions must be set first, since the routine casts its first segment before
    // StartRoutine returns. If that ray finds nothing, the projectile has already ended when the
    // launch sound plays.
    StartRoutine(TravelBullet());
    if (auto* sounds = SoundList())
        Tarnel::PlaySFX(sounds->SingleBallLaunch, 0, true, false, nullptr, BALL_CHANNEL, 1.f);
}

void Bullet::MoveTo(const glm::vec3& position) {
    m_position = position;
    if (Engine::Rigidbody* body = m_rigidBody.Get())
        body->MovePosition(position);
    else
        transform()->SetPosition(position);
}

void Bullet::PlayBounce() {
    if (auto* sounds = SoundList()) PlayOneOf(sounds->BallBounce, BALL_CHANNEL);
}

Engine::Routine Bullet::TravelBullet() {
    // The travel state lives in members rather than in the routine's frame: it is small, and
    // it keeps the routine's suspended state trivially valid.
    m_travelOffset = glm::vec3(0.f);
    m_segmentsCompleted = 0;
    m_onFloor = false;
    for (;;) {
        // The floor flag is set when a segment is cast but tested here, after the segment was
        // travelled, so the projectile reaches the floor before it ends. With a segment count of
        // 10, the tenth surface still plays its bounce, then the projectile is destroyed.
        if (m_segmentsCompleted >= m_bounceAmount || m_onFloor || CannonGone()) {
            Destroy();
            co_return;
        }
        if (!BeginSegment()) {
            Destroy();
            co_return;
        }
        // Frame times summed in floats fall a hair short of the exact duration; without the
        // tolerance a segment of whole frames would take one frame more.
        while (m_segmentTime < m_segmentDuration - SEGMENT_TIME_TOLERANCE) {
            // The level it was fired in has gone (restart, next level): it must not fly on into
            // the level that replaces it, cutting that level's pieces.
            if (CannonGone()) {
                Destroy();
                co_return;
            }
            TryRayCastCollision(CurrentPosition());
            m_segmentTime += Engine::Time::DeltaTime();
            // The fraction is capped at 1, so a long frame stops at the end point and the excess
            // time is not carried over: in a 0.2 s segment with 0.15 s done, a 0.1 s frame gives
            // 1.25, taken as 1.
            MoveTo(glm::mix(m_segmentStart, m_bulletTravelEndPoint,
                            std::min(m_segmentTime / m_segmentDuration, 1.f)));
            co_await Engine::WaitFrame{};
        }
        // No frame is waited between segments: the next is cast and makes its first move in this
        // same pass. A segment no longer than the tolerance takes no frame at all; the segment
        // count then keeps the loop finite.
        EndSegment();
    }
}

bool Bullet::BeginSegment() {
    m_segmentStart = CurrentPosition() + m_travelOffset;
    const glm::vec3 dir = transform()->up();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(m_segmentStart, dir, hit, Engine::Physics::INFINITE_DISTANCE,
                                  m_rayCollidesWith))
        return false;
    glm::vec3 end = hit.point;
    end.z = m_segmentStart.z;
    m_bulletTravelEndPoint = end;
    m_segmentNormal = hit.normal;
    Engine::Collider* surface = hit.collider.Get();
    m_onFloor = surface && surface->gameObject()->CompareTag(FLOOR_TAG);
    m_segmentDuration = glm::distance(CurrentPosition(), end) / m_speed;
    m_segmentTime = 0.f;
    return true;
}

void Bullet::EndSegment() {
    // Travel along (0.6, -0.8, 0) onto a surface with normal (0, 1, 0) leaves along (0.6, 0.8, 0).
    // Dropping z keeps the flight in its depth plane. The up axis must be turned before the next
    // BeginSegment, which casts along it.
    const glm::vec3 r = glm::reflect(transform()->up(), m_segmentNormal);
    transform()->SetUp(glm::vec3(r.x, r.y, 0.f));
    PlayBounce();
    // Added to the start of the next ray, which would otherwise begin on this surface and could
    // hit it again at once.
    m_travelOffset = m_segmentNormal * REFLECTION_OFFSET;
    ++m_segmentsCompleted;
}

void Bullet::Update() {
    const float dt = Engine::Time::DeltaTime();
    s_soundTimer += dt;
    m_sliceTimer += dt;
    m_bounceTimer += dt;
    if (!UseRaycasts()) return;
    for (auto it = s_instanceIDTimer.begin(); it != s_instanceIDTimer.end();) {
        it->second -= dt;
        if (it->second > 0.f)
            ++it;
        else
            it = s_instanceIDTimer.erase(it);
    }
}

void Bullet::FixedUpdate() {
    s_slicedThisFrame = false;
}

bool Bullet::SlicedThisStep() {
    // Contacts of a physics step are delivered before the step's FixedUpdate, so the flag alone
    // would still hold the previous step's request; the step time tells them apart.
    return s_slicedThisFrame || s_slicedAtFixedTime == Engine::Time::FixedTime();
}

void Bullet::TryRayCastCollision(const glm::vec3& position) {
    if (!UseRaycasts()) return;
    const glm::vec3 here = CurrentPosition();
    // The distance covered since the last sweep stands for the coming move; it is 0 on the first
    // sweep. The capsule is this long and is then cast as far again, so after a move of 0.8 it
    // reaches about 1.6 ahead, plus its radius.
    m_distanceForSlice = glm::distance(here, m_lastPos);
    const glm::vec3 up = transform()->up();
    const int count = Engine::Physics::CapsuleCastNonAlloc(
        position, position + up * m_distanceForSlice, BALL_RADIUS, up, m_hitResults.data(),
        MAX_HITS_IN_RAYCAST, m_distanceForSlice, m_sliceableMask);
    if (count > 0) {
        SortHitArrayBasedOnDistance(count);
        for (int i = 0; i < count; ++i) {
            Engine::Collider* collider = m_hitResults[i].collider.Get();
            // Hits are walked nearest first, and an object outside the slice layers ends the walk,
            // so what lies behind it is not cut. A piece still cooling down is merely passed over.
            if (!collider || !IsSliceLayer(collider->gameObject()->layer())) break;
            if (s_instanceIDTimer.count(collider->gameObject()->GetInstanceID())) continue;
            Slice(collider);
            if (m_ended) break;
        }
    }
    m_lastPos = here;
}

void Bullet::SortHitArrayBasedOnDistance(int count) {
    const glm::vec3 here = CurrentPosition();
    auto distanceOf = [&here](const Engine::RaycastHit& hit) {
        Engine::Collider* c = hit.collider.Get();
        // A hit whose object has gone sorts last; the walk stops there.
        return c ? glm::distance(c->transform()->position(), here)
                 : std::numeric_limits<float>::infinity();
    };
    // Order goes by the hit object's position, not the contact point, and equal distances keep the
    // order of the cast. Entries from count onwards may be left from earlier sweeps and must stay
    // out of the sort.
    std::stable_sort(m_hitResults.begin(), m_hitResults.begin() + count,
                     [&](const Engine::RaycastHit& a, const Engine::RaycastHit& b) {
                         return distanceOf(a) < distanceOf(b);
                     });
}

void Bullet::Slice(Engine::Collider* other) {
    if (!other || other->IsDestroyed()) return;
    // The step's turn is taken before the target is looked up, so a contact that leads to no cut
    // still makes other trigger contacts wait.
    s_slicedThisFrame = true;
    s_slicedAtFixedTime = Engine::Time::FixedTime();
    const std::int32_t id = SliceIdProvider::GetNewSliceId();
    auto* target = FindSliceable(other->gameObject());
    const glm::vec3 up = transform()->up();
    // The direction of travel turned by 90 degrees: up (0, 1, 0) gives normal (1, 0, 0), a
    // vertical cut through the projectile. The length is zero when up points along the depth axis,
    // and dividing by it must then be avoided.
    glm::vec3 normal(up.y, -up.x, 0.f);
    const float length = glm::length(normal);
    if (length > 0.f) normal /= length;
    const auto plane =
        Gorvane::ObjectSlicer::GvPlane::FromNormalAndPoint(normal, CurrentPosition());
    if (!target) {
        // The key has no slicing entry of its own: it is collected here, or a key without one
        // could never be collected.
        if (CheckIfSlicedKey(other)) return;
        if (m_bounceTimer >= EFFECT_DELAY_TIME && !other->gameObject()->CompareTag(FLOOR_TAG)) {
            TriggerHaptic(HapticType::LIGHT);
            m_bounceTimer = 0.f;
        }
        return;
    }
    if (!UseRaycasts() && m_sliceTimer < TIME_BETWEEN_SLICE) return;
    target->Slice(plane, id, &Bullet::OnSliced);
    CheckIfSlicedKey(other);
    if (s_soundTimer >= EFFECT_DELAY_TIME) {
        if (auto* sounds = SoundList()) PlayOneOf(sounds->Slice, SLICE_CHANNEL);
        Tarnel::TriggerHaptics(HapticType::MEDIUM);
        s_soundTimer = 0.f;
    }
    m_sliceTimer = 0.f;
}

void Bullet::OnSliced(const Gorvane::ObjectSlicer::GvSliceTryResult* result) {
    if (!result) return;
    for (const auto* half : {&result->outObjectNeg, &result->outObjectPos}) {
        Engine::GameObject* object = half->Get();
        if (!object) continue;
        s_instanceIDTimer.emplace(object->GetInstanceID(), TIME_BETWEEN_SLICE);
    }
}

bool Bullet::CheckIfSlicedKey(Engine::Collider* other) {
    PrizeBoxKey* key = other->gameObject()->GetComponent<PrizeBoxKey>();
    if (!key) return false;
    PrizeKeyManager* keys = PrizeKeyManager::Instance();
    // Still reported as a key when nothing is collected, so Slice does not treat it as a plain
    // obstacle and trigger the light haptic.
    if (!keys || keys->HasSlicedKeyThisLevel()) return true;
    key->OnSliced();
    keys->OnKeySliced();
    return true;
}

bool Bullet::HasHitPeg() const {
    // Reduces the mask's value to 0..31, from which the cast makes a one-layer mask: 40 gives
    // layer 8 and mask 256.
    const int layer = ((m_rayLayerMask.value % 32) + 32) % 32;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(CurrentPosition(), transform()->up(), hit,
                                  Engine::Physics::INFINITE_DISTANCE, 1 << layer))
        return false;
    Engine::Collider* c = hit.collider.Get();
    return c && c->gameObject()->CompareTag(PEG_TAG);
}

Engine::Routine Bullet::ToggleCanSlice() {
    m_canSlice = false;
    co_await Engine::WaitSeconds{TOGGLE_CUT_DELAY};
    m_canSlice = true;
}

Engine::Routine Bullet::SliceDelayed(Engine::Ref<Engine::Collider> other) {
    // At least one physics step passes before the first test. A waiting slice that runs marks the
    // step as taken, so others still waiting go round again. The handle is resolved only
    // afterwards, because the collider may be destroyed meanwhile.
    do {
        co_await Engine::WaitFixedStep{};
    } while (SlicedThisStep());
    if (Engine::Collider* collider = other.Get()) Slice(collider);
}

void Bullet::OnTriggerEnter(Engine::Collider* other) {
    if (UseRaycasts() || m_ended || !other) return;
    // The check volumes count this projectile (and restart the cannon's countdown), but a
    // contact with one is no slice attempt: it would take this step's slice turn and buzz.
    if (m_ignoreCollisionLayers.Contains(other->gameObject()->layer())) return;
    // A peg ahead drops this contact and pauses slicing for 0.04 s; a contact during the pause is
    // dropped too, not queued.
    if (HasHitPeg()) {
        StartRoutine(ToggleCanSlice());
        return;
    }
    if (!m_canSlice) return;
    if (SlicedThisStep())
        StartRoutine(SliceDelayed(Engine::Ref<Engine::Collider>(other)));
    else
        Slice(other);
}

void Bullet::Destroy() {
    if (m_ended) return;
    // Set before the event goes out, so a handler that calls Destroy again returns at once instead
    // of raising the event twice.
    m_ended = true;
    // The cannons react while this projectile is still in their live list.
    GameplayEvents::SendBulletDestroyedEvent();
    StopAllRoutines();
    if (Engine::GameObject* mesh = m_mesh.Get()) mesh->SetActive(false);
    if (Cannon* cannon = m_sourceCannon.Get())
        cannon->BulletDestroyed(this);
    else
        Cannon::RemoveActiveBullet(this);
    Engine::Object::Destroy(gameObject(), 1.f);
}

Cannon* Bullet::SourceCannon() const {
    return m_sourceCannon.Get();
}

bool Bullet::CannonGone() const {
    // An empty handle alone is not enough: a projectile configured without a cannon has one too
    // and must keep flying, so the flag tells the two cases apart.
    return m_firedByCannon && !m_sourceCannon.Get();
}
