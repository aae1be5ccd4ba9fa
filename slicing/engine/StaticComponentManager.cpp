/*
 * Cuts an object's colliders along with its meshes. The constructor turns each collider into a
 * mesh with a dissector, the worker step cuts those meshes and precomputes convex hulls, and the
 * main-thread step gives each half the colliders that belong to it. The entries in
 * m_colliderResults carry the state between the steps, so they must run in that order. Replacing a
 * cut collider can be put off to later frames through a LazyActionRunner on the half.
 */
#include "slicing/engine/StaticComponentManager.h"

#include <memory>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/GvColliderMesh.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/engine/GvSliceColliderAdapter.h"
#include "slicing/engine/GvSlicerHelper.h"
#include "slicing/engine/LazyActionRunner.h"

namespace Gorvane::ObjectSlicer {

StaticComponentManager::StaticComponentManager(Engine::GameObject* go, const GvPlane& plane,
                                               const std::vector<Engine::Collider*>& colliders)
    : m_originalObject(go), m_plane(plane) {
    for (Engine::Collider* collider : colliders) {
        if (!collider) continue;
        auto mesh = GvColliderMesh::Create(*collider);
        auto data = std::make_shared<const GvMeshData>(GvEngineMesh::FromMesh(*mesh));
        auto adapter = std::make_shared<const GvSliceColliderAdapter>(mesh->vertices(),
                                                                      *collider->gameObject());
        ColliderSliceResult entry;
        entry.OriginalCollider = collider;
        entry.meshDissector = std::make_unique<GvMeshDataDissector>(data, plane, adapter);
        // Marks the entry as still to be dissected; OnSlicedWorkerThread skips entries with
        // another value and overwrites this one with the real outcome.
        entry.sliceResult = SliceResult::Sliced;
        // Read here so that the hull computation on the dissecting thread needs only the entry and
        // not the transform.
        entry.scale = collider->transform()->lossyScale();
        m_colliderResults.push_back(std::move(entry));
    }
    m_hasResults = !m_colliderResults.empty();
}

void StaticComponentManager::OnSlicedWorkerThread(std::vector<std::unique_ptr<SliceTryItem>>&) {
    // The halves' hulls too: each is tens of microseconds that the main thread would otherwise
    // spend when it places the colliders, for every half of every object one shot cuts.
    auto hullOf = [](const GvMeshData& half, const glm::vec3& scale) {
        std::string error;  // the collider reports it when it makes the hull itself
        auto hull = Engine::MeshCollider::ComputeConvexHull(half.Vertices, scale, error);
        return hull ? std::make_shared<const ConvexHull>(std::move(*hull)) : nullptr;
    };
    for (auto& entry : m_colliderResults) {
        if (entry.sliceResult != SliceResult::Sliced) continue;
        // Neg or Pos means the collider lies wholly on one side: there are no halves to take hulls
        // from, and both hull pointers stay unset.
        entry.sliceResult = entry.meshDissector->Slice();
        if (entry.sliceResult != SliceResult::Sliced) continue;
        entry.hullNeg = hullOf(entry.meshDissector->SliceResultNeg(), entry.scale);
        entry.hullPos = hullOf(entry.meshDissector->SliceResultPos(), entry.scale);
    }
}

void StaticComponentManager::OnSlicedMainThread(Engine::GameObject* resultObjNeg,
                                                Engine::GameObject* resultObjPos,
                                                const std::vector<Engine::Renderer*>&,
                                                const std::vector<Engine::Renderer*>&) {
    std::vector<Engine::Collider*> neg, pos;
    RepairColliders(resultObjNeg, resultObjPos, neg, pos);
}

void StaticComponentManager::RepairColliders(Engine::GameObject* resultNeg,
                                             Engine::GameObject* resultPos,
                                             std::vector<Engine::Collider*>& collidersNeg,
                                             std::vector<Engine::Collider*>& collidersPos) {
    // Either runner may be absent, in which case the replacement for that half runs at once inside
    // this call.
    auto* runnerNeg = resultNeg->GetComponent<LazyActionRunner>();
    auto* runnerPos = resultPos->GetComponent<LazyActionRunner>();
    // The positive half's copy of a collider is found by its index among its object's colliders.
    // Every destroy or replacement below shifts those indices, so all copies are found first.
    std::vector<Engine::Ref<Engine::Collider>> copies;
    copies.reserve(m_colliderResults.size());
    for (auto& entry : m_colliderResults) {
        Engine::Collider* original = entry.OriginalCollider.Get();
        // resultNeg is the sliced object itself, so it serves as the root from which the path to
        // the original collider is measured. With two colliders A and B on one object, destroying
        // A first would move B to index 0 and match it with the copy of A.
        copies.emplace_back(
            original ? GvSlicerHelper::GetSameComponentForDuplicate(original, resultNeg, resultPos)
                     : nullptr);
    }
    for (size_t i = 0; i < m_colliderResults.size(); ++i) {
        auto& entry = m_colliderResults[i];
        Engine::Collider* original = entry.OriginalCollider.Get();
        // A collider destroyed between the request and the apply has nothing left to repair.
        if (!original) continue;
        Engine::Collider* colNeg = original;
        Engine::Collider* colPos = copies[i].Get();
        switch (entry.sliceResult) {
            case SliceResult::Sliced: {
                // The meshes are generated now, not in the action, so the queued work holds all it
                // needs and does not depend on this manager or its dissectors still existing.
                MeshColliderConf confNeg{GvEngineMesh::GenerateMesh(
                                             entry.meshDissector->SliceResultNeg(), "ColliderNeg"),
                                         original->sharedMaterial(), entry.hullNeg};
                MeshColliderConf confPos{GvEngineMesh::GenerateMesh(
                                             entry.meshDissector->SliceResultPos(), "ColliderPos"),
                                         original->sharedMaterial(), entry.hullPos};
                // Until the replacements run, both halves carry the full uncut shape and overlap
                // completely. Ignoring the pair keeps them from pushing each other apart during
                // those frames.
                if (colPos) Engine::Physics::IgnoreCollision(colNeg, colPos);
                Engine::Ref<Engine::Collider> refNeg(colNeg), refPos(colPos);
                // Captures are by value and leave out this, so AddCollider has to stay static. The
                // Ref is resolved only when the action runs, and a collider destroyed in the
                // meantime is skipped.
                auto actionNeg = [confNeg, refNeg] {
                    if (auto* c = refNeg.Get()) AddCollider(confNeg, c->gameObject(), c);
                };
                auto actionPos = [confPos, refPos] {
                    if (auto* c = refPos.Get()) AddCollider(confPos, c->gameObject(), c);
                };
                if (runnerNeg)
                    runnerNeg->AddLazyAction(actionNeg);
                else
                    actionNeg();
                if (colPos) {
                    if (runnerPos)
                        runnerPos->AddLazyAction(actionPos);
                    else
                        actionPos();
                }
                collidersNeg.push_back(colNeg);
                if (colPos) collidersPos.push_back(colPos);
                break;
            }
            // The collider lies wholly in the negative half, which keeps the original; only the
            // clone's copy has to go.
            case SliceResult::Neg:
                collidersNeg.push_back(colNeg);
                if (colPos) Engine::Object::DestroyImmediate(colPos);
                break;
            // The mirror case: the clone's copy stays and the original is removed from the
            // negative half.
            case SliceResult::Pos:
                if (colPos) collidersPos.push_back(colPos);
                Engine::Object::DestroyImmediate(colNeg);
                break;
            // Any other result, such as Duplicate, is refused with an exception; entries handled
            // earlier in the loop have already been changed by then.
            default:
                throw InvalidOperationError();
        }
    }
}

// Swaps one collider for a convex mesh collider on the same object. The trigger flag is read
// before the old collider is destroyed, and the callers fetch the object from that collider before
// the call for the same reason.
void StaticComponentManager::AddCollider(const MeshColliderConf& conf, Engine::GameObject* go,
                                         Engine::Collider* originalCollider) {
    // A cut trigger stays a trigger: the pieces of a trigger volume must not turn solid.
    const bool trigger = originalCollider && originalCollider->isTrigger();
    Engine::Object::DestroyImmediate(originalCollider);
    auto* collider = go->AddComponent<Engine::MeshCollider>();
    collider->SetIsTrigger(trigger);
    collider->SetSharedMaterial(conf.Material);
    // The hull is null when the worker step could not compute one.
    collider->SetSharedMesh(conf.Mesh, conf.Hull);
    collider->SetConvex(true);
}

}  // namespace Gorvane::ObjectSlicer
