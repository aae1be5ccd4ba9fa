#pragma once
// The projectile a cannon fires. It travels in straight segments, each found by a ray from its
// position along its up axis, and reflects off what the segment ends on; it ends after its last
// segment, on a segment that ends on the floor trigger, or when a ray finds nothing. On its way
// it asks every sliceable it passes to cut itself by the plane through the projectile that holds
// the direction of travel and the depth axis, either from a capsule sweep each frame (ray-cast
// mode) or from the trigger contacts of its collider (trigger mode); "useRayCastCollision"
// chooses, read at every use. Projectiles move in the plane of their spawn depth.
// Main thread only.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "slicing/engine/GvSliceTry.h"

class Cannon;

class Bullet : public Engine::Behaviour {
public:
    /// Spacing of slice sounds and of light haptics, seconds.
    static constexpr float EFFECT_DELAY_TIME = 0.2f;
    /// Cool-down of freshly cut halves; least spacing of one projectile's slices in trigger mode.
    static constexpr float TIME_BETWEEN_SLICE = 0.005f;
    /// Slicing pause after a peg contact (trigger mode), seconds.
    static constexpr float TOGGLE_CUT_DELAY = 0.04f;
    /// Radius of the capsule swept ahead of the projectile.
    static constexpr float BALL_RADIUS = 0.13f;
    static constexpr int MAX_HITS_IN_RAYCAST = 15;
    /// How far the next segment starts off the surface the last one ended on.
    static constexpr float REFLECTION_OFFSET = 0.01f;
    /// Segment time, seconds, within which a segment counts as travelled.
    static constexpr float SEGMENT_TIME_TOLERANCE = 1e-4f;
    static constexpr const char* PEG_TAG = "Peg";
    static constexpr const char* FLOOR_TAG = "FloorTrigger";
    static constexpr const char* COLOUR_1_PARAM = "_Colour1";
    static constexpr const char* COLOUR_2_PARAM = "_Colour2";
    /// Audio channel of the launch and bounce sounds, and of the slice sounds.
    static constexpr int BALL_CHANNEL = 3;
    static constexpr int SLICE_CHANNEL = 4;

    static void Reflect(Engine::FieldList& f);

    /// Takes speed and segment count from the settings, remembers the firing cannon and wears
    /// the equipped skin: its colours on the body and a clone of its trail under the trail
    /// parent. Called by the cannon right after cloning the template.
    void Config(Cannon* cannon);
    /// Sets "_Colour1" and "_Colour2" on the shared material of the visible body.
    void SetColor(const Engine::Color& colour1, const Engine::Color& colour2);
    /// Starts the travel (its first segment is cast inside this call), then plays the launch
    /// sound.
    void FireBullet();
    /// Whether contacts come from the capsule sweep (true) or from trigger contacts (false).
    static bool UseRaycasts();

    /// Ends the projectile: raises the projectile-ended event, stops its routines, hides its
    /// body, leaves the cannons' live list and destroys its object one second later (so its
    /// trail stays visible meanwhile). Idempotent.
    void Destroy();
    bool HasEnded() const { return m_ended; }

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    /// True when `layer` is in the slice layers (objects that may be cut in ray-cast mode).
    bool IsSliceLayer(int layer) const { return m_sliceLayer.Contains(layer); }
    bool IsInSliceLayerMask(int layer) const { return m_sliceableMask.Contains(layer); }

    int BounceAmount() const { return m_bounceAmount; }
    float Speed() const { return m_speed; }
    Cannon* SourceCannon() const;
    /// End point of the current segment.
    glm::vec3 TravelEndPoint() const { return m_bulletTravelEndPoint; }
    /// Segments completed so far.
    int SegmentsCompleted() const { return m_segmentsCompleted; }

    /// Objects (by instance id) that no projectile may cut yet, with their remaining cool-down.
    static const std::unordered_map<int, float>& CoolDowns() { return s_instanceIDTimer; }
    /// Forgets the class-level timers and cool-downs (tests; a full game restart).
    static void ResetShared();

    // Editor-set.
    Engine::LayerMask m_rayCollidesWith = Engine::LayerMask(~0);
    Engine::Ref<Engine::GameObject> m_mesh;
    Engine::Ref<Engine::Transform> m_trailParent;
    Engine::Ref<Engine::MeshRenderer> m_meshRenderer;
    Engine::Ref<Engine::Rigidbody> m_rigidBody;
    /// Its integer value names the single layer the peg test casts against.
    Engine::LayerMask m_rayLayerMask = Engine::LayerMask(0);
    Engine::LayerMask m_sliceableMask = Engine::LayerMask(~0);
    Engine::LayerMask m_sliceLayer = Engine::LayerMask(~0);
    /// Layers whose trigger contacts the projectile ignores in trigger mode (the check volumes:
    /// they still see the projectile, but a contact with one must not hold back a cut).
    Engine::LayerMask m_ignoreCollisionLayers = Engine::LayerMask(0);

private:
    Engine::Routine TravelBullet();
    Engine::Routine SliceDelayed(Engine::Ref<Engine::Collider> other);
    Engine::Routine ToggleCanSlice();
    /// The capsule sweep of ray-cast mode from `position`, the place before this frame's move.
    void TryRayCastCollision(const glm::vec3& position);
    /// Casts the next segment from where the projectile is; false when the ray finds nothing.
    bool BeginSegment();
    /// Reflects off the surface the segment ended on and plays the bounce.
    void EndSegment();
    /// Orders the first `count` hits by the distance of each hit object to the projectile,
    /// nearest first.
    void SortHitArrayBasedOnDistance(int count);
    void Slice(Engine::Collider* other);
    /// The key hook: a prize key on `other`'s object is collected once per level. True when
    /// `other` is a key (collected now or before).
    bool CheckIfSlicedKey(Engine::Collider* other);
    bool HasHitPeg() const;
    /// The cannon that fired this projectile has been destroyed, with its level scene.
    bool CannonGone() const;
    /// Where the projectile is: the target of its last body move (the body itself reaches it at
    /// the next physics step).
    glm::vec3 CurrentPosition() const { return m_position; }
    void MoveTo(const glm::vec3& position);
    void PlayBounce();
    /// A slice request of this projectile was made in the current physics step.
    static bool SlicedThisStep();
    /// The halves of a cut cool down before they may be cut again. Touches only class state, so
    /// it is safe when the cut finishes after this projectile has gone.
    static void OnSliced(const Gorvane::ObjectSlicer::GvSliceTryResult* result);

    int m_bounceAmount = 10;
    float m_speed = 50.f;
    float m_sliceTimer = TIME_BETWEEN_SLICE;
    float m_bounceTimer = EFFECT_DELAY_TIME;
    glm::vec3 m_bulletTravelEndPoint{0.f};
    Engine::Ref<Cannon> m_sourceCannon;
    bool m_firedByCannon = false;
    float m_distanceForSlice = 0.f;
    glm::vec3 m_lastPos{0.f};
    glm::vec3 m_position{0.f};
    bool m_canSlice = true;
    bool m_ended = false;
    int m_segmentsCompleted = 0;
    // The segment being travelled.
    glm::vec3 m_segmentStart{0.f};
    glm::vec3 m_segmentNormal{0.f};
    glm::vec3 m_travelOffset{0.f};
    float m_segmentDuration = 0.f;
    float m_segmentTime = 0.f;
    bool m_onFloor = false;
    std::array<Engine::RaycastHit, MAX_HITS_IN_RAYCAST> m_hitResults{};

    static bool s_slicedThisFrame;
    static double s_slicedAtFixedTime;
    static float s_soundTimer;
    static std::unordered_map<int, float> s_instanceIDTimer;
};
