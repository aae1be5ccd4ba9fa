/*
 * Filters slice requests, passes accepted ones to the base class and sets the halves moving once a
 * cut has succeeded. Slice records the id and time of an accepted request, and GetNewObjects
 * copies both to the clone. PrepareData supplies the plane and the collider work for the cut.
 * OnSliceFinished starts a routine that frees both bodies a frame later and applies spin and push.
 */
#include "slicing/game/ObjectSlicerSample.h"

#include <glm/glm.hpp>

#include "core/Tarnel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "slicing/engine/GvSlicerHelper.h"
#include "slicing/engine/StaticComponentManager.h"
#include "slicing/game/GvFixMass.h"
#include "slicing/game/OnRailSiceable.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::ObjectSlicerSample, "ObjectSlicerSample");

namespace Gorvane::ObjectSlicerSamples {

using namespace Gorvane::ObjectSlicer;

void ObjectSlicerSample::Reflect(Engine::FieldList& f) {
    GvSliceableBase::Reflect(f);
    f.Field("delayBetweenSlices", &ObjectSlicerSample::delayBetweenSlices);
}

OnRailSiceable* ObjectSlicerSample::onRailSiceable() const {
    return m_onRailSiceable.Get();
}

// A rail mover on this object wins over one found through the parents. Only the second case sets
// m_parented, since only then must Slice also detach the object from its carrier.
void ObjectSlicerSample::Awake() {
    OnRailSiceable* rail = GetComponent<OnRailSiceable>();
    if (!rail) {
        rail = GetComponentInParent<OnRailSiceable>();
        if (rail) m_parented = true;
    }
    m_onRailSiceable = rail;
    lazyRunner = GetComponent<LazyActionRunner>();
    if (!GetComponent<EventHandlers::GvFixMass>())
        gameObject()->AddComponent<EventHandlers::GvFixMass>();
}

void ObjectSlicerSample::Slice(const GvPlane& plane, std::int32_t sliceId,
                               GvSliceCallback callBack) {
    // Any request, accepted or not, takes the object off its rail.
    if (OnRailSiceable* rail = m_onRailSiceable.Get()) {
        rail->TurnOff();
        // Moves the object up to its carrier's own parent, so it no longer follows the carrier's
        // transform.
        if (m_parented) transform()->SetParent(rail->transform()->parent(), true);
    }
    const float now = static_cast<float>(Engine::Time::Elapsed());
    // With a delay of 1 and a last accepted request at 5.0, id 0 is refused at 5.5 and accepted
    // from 6.0 on. Refused requests do not restart the wait, and the very low starting time lets
    // the first request through.
    if (sliceId == 0 && _lastSliceTime + delayBetweenSlices > now) return;
    // Only the last accepted id is remembered, so 4, 4 is refused the second time while 4, 5, 4
    // passes each time.
    if (sliceId != 0 && sliceId == _sliceId) return;
    if (lazyRunner) return;
    // Recorded before the base call, because GetNewObjects hands these values to the clone.
    _sliceId = sliceId;
    _lastSliceTime = now;
    GvSliceableObjectBase::Slice(plane, std::move(callBack));
}

std::optional<GvSliceTryData> ObjectSlicerSample::PrepareData(const GvPlane& plane) {
    GvSliceTryData data;
    data.plane = plane;
    // Colliders of child objects are cut too. The constructor throws for a collider kind without a
    // mesh form, and nothing here catches that.
    data.componentManager = std::make_shared<StaticComponentManager>(
        gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
    return data;
}

void ObjectSlicerSample::GetNewObjects(Engine::GameObject*& resultObjNeg,
                                       Engine::GameObject*& resultObjPos) {
    // The base call comes first because it settles the two result pointers that the clone lookup
    // reads.
    GvSliceableObjectBase::GetNewObjects(resultObjNeg, resultObjPos);
    // Unreflected state is not cloned; without it one knife swing or one shot could cut the
    // new half again with the id that has just cut it.
    if (auto* clone =
            GvSlicerHelper::GetSameComponentForDuplicate(this, resultObjNeg, resultObjPos)) {
        clone->_sliceId = _sliceId;
        clone->_lastSliceTime = _lastSliceTime;
    }
}

void ObjectSlicerSample::OnSliceFinished(const GvSliceTryResult& result) {
    if (result.sliced) StartRoutine(OneFrameLaterImpulse(result));
}

// Looks the layer up by name, otherwise claims the first unnamed one from 8 upwards: with 8 and 9
// named, it takes 10. Returns -1 when no layer can be claimed, and the caller then leaves the half
// on the layer it has.
int ObjectSlicerSample::GhostLayer() {
    int layer = Engine::LayerMask::NameToLayer(GHOST_LAYER);
    if (layer < 0) {
        for (int candidate = 8; candidate < Engine::LayerMask::LAYER_COUNT && layer < 0;
             ++candidate)
            if (Engine::LayerMask::LayerToName(candidate).empty() &&
                Engine::LayerMask::SetLayerName(candidate, GHOST_LAYER))
                layer = candidate;
        if (layer < 0) return -1;
    }
    // Set on every call, not just when the layer is named, because the name may already exist
    // while the current world has no such collision rule yet.
    Engine::Physics::IgnoreLayerCollision(layer, layer, true);
    Engine::Physics::IgnoreLayerCollision(layer, 0, true);
    return layer;
}

// Takes the result by value, since the routine runs on after OnSliceFinished has returned and its
// reference may be gone. The halves are resolved only after the wait, as either may have been
// destroyed by then.
Engine::Routine ObjectSlicerSample::OneFrameLaterImpulse(GvSliceTryResult result) {
    // The settings are read in the frame of the cut; a missing group reads as zeros.
    using TNGameSettings::GameSettings;
    std::shared_ptr<const GameSettings::GameplaySettings> gameplay;
    if (auto settings = Tarnel::GetGameSettings()) gameplay = settings->GetGameplaySettings();
    if (!gameplay)
        gameplay = TNGameSettings::OrDefaults(std::shared_ptr<GameSettings::GameplaySettings>());
    const std::shared_ptr<const GameSettings::RepelSettings> repel = gameplay->GetRepelSettings();
    const float threshold = gameplay->ignoreCollisionsSizeThreshold;

    co_await Engine::WaitFrame{};

    Engine::GameObject* n = result.outObjectNeg.Get();
    Engine::GameObject* p = result.outObjectPos.Get();
    if (!n || !p) co_return;
    Engine::Rigidbody* bodyN = n->GetComponent<Engine::Rigidbody>();
    Engine::Rigidbody* bodyP = p->GetComponent<Engine::Rigidbody>();
    Engine::Renderer* rendererN = n->GetComponent<Engine::MeshRenderer>();
    Engine::Renderer* rendererP = p->GetComponent<Engine::MeshRenderer>();
    if (!bodyN || !bodyP) co_return;  // without bodies there is nothing to push

    // Must precede the forces below, because a kinematic body does not respond to them.
    bodyN->SetIsKinematic(false);
    bodyP->SetIsKinematic(false);

    // The local centre of mass is added as it stands, like the rest of the tuning expects.
    const glm::vec3 cN = bodyN->position() + bodyN->centerOfMass();
    const glm::vec3 cP = bodyP->position() + bodyP->centerOfMass();
    const glm::vec3 between = cN - cP;
    // Normalizing a zero vector would give NaN, so halves with coinciding centres get the upward
    // push alone.
    const glm::vec3 d = glm::length(between) < 1e-5f ? glm::vec3(0.f) : glm::normalize(between);
    const glm::vec3 up(0.f, 1.f, 0.f);
    const glm::vec3 pushN = -d * repel->repelSpeed + up * repel->upSpeed;
    const glm::vec3 pushP = d * repel->repelSpeed + up * repel->upSpeed;

    auto ghostTest = [threshold](Engine::GameObject* half, Engine::Renderer* renderer,
                                 Engine::Rigidbody* body) {
        if (!renderer) return;
        const glm::vec3 size = renderer->bounds().size();
        // Compares the squared diagonal of the world bounds, so the threshold is in squared units.
        // A half of 0.3 by 0.4 by 0 gives 0.25 and becomes a ghost at a threshold of 0.3, but not
        // at 0.2.
        if (glm::dot(size, size) >= threshold) return;
        const int layer = GhostLayer();
        if (layer >= 0) half->SetLayer(layer);
        // Clears the motion before the push is added further down, so a ghost still gets its push;
        // clearing it afterwards could cancel that.
        body->SetVelocity(glm::vec3(0.f));
    };
    ghostTest(p, rendererP, bodyP);
    ghostTest(n, rendererN, bodyN);

    // The halves spin in opposite senses about z. The impulse depends on each body's inertia,
    // whereas the velocity change below ignores mass, so a light half gains no more speed than a
    // heavy one.
    bodyN->AddTorque(glm::vec3(0.f, 0.f, repel->repelAngularSpeed), Engine::ForceMode::Impulse);
    bodyP->AddTorque(glm::vec3(0.f, 0.f, -repel->repelAngularSpeed), Engine::ForceMode::Impulse);
    bodyN->AddForce(pushN, Engine::ForceMode::VelocityChange);
    bodyP->AddForce(pushP, Engine::ForceMode::VelocityChange);
}

}  // namespace Gorvane::ObjectSlicerSamples
