#pragma once
// The physics of one World (a World system, reached through PhysicsWorld::Current()): the Bullet
// world, the registered colliders and bodies, the fixed step and the trigger and contact
// bookkeeping. Gameplay code uses the components and the Physics queries; this header is for
// the physics sources and their tests.
//
// Step order, each fixed step (FramePhase::PhysicsStep):
//   pending registrations → static/trigger/kinematic shapes follow their Transforms → forces →
//   Bullet step → dynamic bodies write their pose to their Transforms → triggers follow →
//   overlaps and new contacts are collected → exits, enters, stays, collision enters are
//   dispatched (handlers may create, move, disable and destroy freely: nothing is mid-step).
// Registration is deferred to the next step or query (so a scene's colliders and bodies are
// put together once); removal is immediate, so no Bullet object outlives its component.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"

namespace Engine {

class World;
class Collider;
class Rigidbody;
class GameObject;
class Joint;
class PhysicsWorld;

namespace detail {

enum class ProxyKind { None, Static, Trigger, Body };

struct BodyState;
struct ColliderState;

/// User data of every Bullet object of the world.
struct ObjectInfo {
    ProxyKind kind = ProxyKind::None;
    ColliderState* collider = nullptr;  // Static and Trigger
    BodyState* body = nullptr;          // Body
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

/// A built shape and the storage a triangle mesh shape points into.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    void Reset() {
        shape.reset();
        meshInterface.reset();
        indices.clear();
        vertices.clear();
    }
};

struct ColliderState {
    Collider* owner = nullptr;
    PhysicsWorld* physics = nullptr;
    bool registered = false;  // in the world's list (it may still lack a shape)
    bool pending = false;     // waiting for the next flush
    ProxyKind kind = ProxyKind::None;
    ShapeData shape;
    ObjectInfo info;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger
    BodyState* body = nullptr;                  // attached body (Body kind, or a trigger on a body)
    btTransform world;                          // shape pose (Static/Trigger)
    btTransform local;                          // shape pose in the body frame (Body kind)
    glm::vec3 pos{0.f}, scale{1.f};             // Transform pose the shape was placed at
    glm::quat rot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 relPos{0.f};  // pose relative to the body object (Body kind)
    glm::quat relRot{1.f, 0.f, 0.f, 0.f};
    int layer = 0;
    std::string lastError;
    /// Where the shape is now.
    btTransform world_pose() const;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    PhysicsWorld* physics = nullptr;
    bool registered = false;
    bool pending = false;
    bool dirty = true;  // compound and mass properties need a rebuild
    ObjectInfo info;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> solids;
    std::vector<ColliderState*> triggers;
    btVector3 com{0, 0, 0};  // centre of mass in the body object's (unscaled) local frame
    glm::vec3 writtenPos{0.f};
    glm::quat writtenRot{1.f, 0.f, 0.f, 0.f};
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    glm::vec3 force{0.f}, torque{0.f}, acceleration{0.f}, angularAcceleration{0.f};
    btVector3 preStepOrigin{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0}, preStepAngularVelocity{0, 0, 0};  // what contacts report
    int layer = 0;
};

struct JointState {
    Joint* owner = nullptr;
    PhysicsWorld* physics = nullptr;
    bool registered = false;
    std::unique_ptr<btTypedConstraint> constraint;
    const btRigidBody* bodyA = nullptr;  // what the constraint was made between
    const btRigidBody* bodyB = nullptr;
    std::string lastError;
};

/// Bullet's damping for a drag per second (Bullet damps as v *= (1 - d)^dt).
btScalar BulletDamping(float drag);

}  // namespace detail

class PhysicsWorld {
public:
    /// Shapes closer than this count as touching (metres).
    static constexpr float TOUCH_TOLERANCE = 1e-3f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current World's physics, created (and hooked into its fixed step) on first use;
    /// null when there is no World.
    static PhysicsWorld* Current();

    // --- Components (called by Collider and Rigidbody) --------------------------------------
    void Enable(Collider* c);
    void Disable(Collider* c);
    void Destroyed(Collider* c);
    void ShapeChanged(Collider* c);
    void Enable(Joint* j);
    void Disable(Joint* j);
    void JointChanged(Joint* j);
    void Enable(Rigidbody* r);
    void Disable(Rigidbody* r);
    /// Rebuilds the body; `kindChanged` when it turned kinematic or dynamic (which some shapes
    /// depend on).
    void BodyChanged(Rigidbody* r, bool kindChanged);
    /// Places a body (and its Transform) at once.
    void Teleport(detail::BodyState* b, const glm::vec3& position, const glm::quat& rotation);
    /// Puts pending colliders and bodies into the world and rebuilds changed bodies.
    void Flush();

    /// One fixed step of `dt` seconds (the World's hook calls it).
    void Step(float dt);
    void SyncTransforms();

    // --- Queries (see Physics.h) ------------------------------------------------------------
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    int CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius,
                    const glm::vec3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, RaycastHit* results, int capacity);
    void Overlap(const btConvexShape& shape, const btTransform& pose, int layerMask,
                 QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool ComputePenetration(const Collider* a, const glm::vec3& posA, const glm::quat& rotA,
                            const Collider* b, const glm::vec3& posB, const glm::quat& rotB,
                            glm::vec3& direction, float& distance);

    // --- Settings ---------------------------------------------------------------------------
    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g);
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return !((m_layerIgnore[a & 31] >> (b & 31)) & 1u); }
    void IgnoreCollision(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    // --- Internal ---------------------------------------------------------------------------
    bool NeedsContact(const btCollisionObject* a, const btCollisionObject* b) const;
    btDiscreteDynamicsWorld& dynamics() { return *m_world; }
    std::size_t TriggerPairCount() const { return m_triggerPairs.size(); }

private:
    struct PairRecord {
        Ref<Collider> a, b;
        Ref<GameObject> bodyObjectA,
            bodyObjectB;  // attached bodies' objects when not the colliders'
    };
    struct ContactEvent {
        Ref<Collider> a, b;
        glm::vec3 point, normal, velocityA, velocityB;
    };
    struct ChildHit {
        detail::ColliderState* state;
        float fraction;
        btVector3 normal, point;
    };

    void Attach(World& world);
    bool RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  int layerMask, QueryTriggerInteraction triggers, bool closestOnly, glm::vec3& dir,
                  float& length);
    bool ResolveTriggers(QueryTriggerInteraction triggers) const;
    void AddBodyNow(detail::BodyState* b);
    void AddColliderNow(detail::ColliderState* s);
    void Place(detail::ColliderState* s);
    void Unplace(detail::ColliderState* s);
    void RebuildBody(detail::BodyState* b);
    void RemoveBodyObject(detail::BodyState* b);
    void RemoveConstraint(detail::JointState* j);
    void UpdateJoints();
    detail::BodyState* FindBody(const Collider* c) const;
    void SyncStaticsAndTriggers(bool triggersOnly);
    void SyncBodiesBeforeStep(float dt);
    void WriteBackBodies(float dt);
    void CollectTriggers();
    void CollectContacts();
    void Dispatch();
    void DropPairsOf(const Collider* c, bool dispatchNow);
    void Deliver(const PairRecord& pair, int phase, bool toA, bool toB);
    void WakeAround(const btCollisionObject* obj);
    void RefreshProxy(detail::ColliderState* s);
    btTransform ShapeWorld(const detail::ColliderState* s) const;
    bool Collides(const detail::ColliderState* a, const detail::ColliderState* b) const;
    bool PassesQuery(const detail::ColliderState* s, int layerMask, bool hitTriggers) const;
    template <class F>
    void ForEachCollider(const btCollisionObject* obj, F&& f) const;
    /// Puts the two probe objects of a pair test at the shapes and poses given.
    void PlaceProbes(const btCollisionShape* shapeA, const btTransform& poseA,
                     const btCollisionShape* shapeB, const btTransform& poseB);
    bool Contact(const btCollisionShape* shapeA, const btTransform& poseA,
                 const btCollisionShape* shapeB, const btTransform& poseB, btScalar& depth,
                 btVector3& normalBtoA, btVector3& pointOnB);
    /// A pair's closest-point algorithm, kept between trigger passes.
    struct PairAlgorithm {
        btCollisionAlgorithm* algorithm = nullptr;
        const btCollisionShape* shapeA = nullptr;
        const btCollisionShape* shapeB = nullptr;
        int typeA = 0, typeB = 0;
        long lastUse = 0;
    };
    /// Whether two shapes touch (closer than TOUCH_TOLERANCE): closed form for spheres, boxes
    /// and capsules, else the pair's kept algorithm. `pairKey` names the pair of colliders.
    bool Touching(std::uint64_t pairKey, const btCollisionShape* shapeA, const btTransform& poseA,
                  const btCollisionShape* shapeB, const btTransform& poseB);
    void FreeAlgorithm(PairAlgorithm& kept);
    /// Frees the algorithms of pairs the last trigger pass did not test (all of them with `all`).
    void DropUnusedAlgorithms(bool all);
    float QueryLength(const btVector3& from, const btVector3& dir, float maxDistance) const;
    void Candidates(const btVector3& min, const btVector3& max);
    detail::ColliderState* ColliderOf(const btCollisionObject* obj, int childIndex) const;

    World* m_owner = nullptr;
    int m_hookId = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    btCollisionObject m_probeA, m_probeB;

    glm::vec3 m_gravity{0.f, -9.81f, 0.f};
    bool m_queriesHitTriggers = true;
    std::uint32_t m_layerIgnore[32] = {};
    std::unordered_set<std::uint64_t> m_ignored;

    bool m_needsFlush = false;
    std::vector<detail::ColliderState*> m_pendingColliders;
    std::vector<detail::BodyState*> m_pendingBodies;
    std::vector<detail::ColliderState*> m_colliders;  // registered, registration order
    std::vector<detail::BodyState*> m_bodies;
    std::vector<detail::JointState*> m_joints;
    bool m_jointsDirty = false;
    std::vector<detail::ColliderState*> m_triggers;  // registered triggers with a shape

    std::unordered_map<std::uint64_t, PairRecord> m_triggerPairs;
    std::unordered_map<std::uint64_t, PairRecord> m_foundPairs;  // scratch of one step
    std::vector<PairRecord> m_pendingExits;
    std::unordered_map<std::uint64_t, PairAlgorithm> m_pairAlgorithms;
    long m_triggerPass = 0;
    std::vector<std::pair<std::uint64_t, int>> m_events;  // key, phase; scratch
    std::vector<PairRecord> m_eventPairs;
    std::unordered_set<std::uint64_t> m_touching, m_touchingNow;
    std::vector<ContactEvent> m_contactEvents;

    std::vector<const btCollisionObject*> m_candidates;  // query scratch
    std::vector<ChildHit> m_hits;
    std::vector<std::pair<float, const btCollisionObject*>> m_rayOrder;
    bool m_dispatching = false;
};

}  // namespace Engine
