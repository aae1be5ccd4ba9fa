/*
 * Repairs the ragdoll of each half once the base class has dealt with the colliders. FixHalf sorts
 * the half's bodies by whether they still own a collider, destroys the joints and then the bodies
 * that have to go, and walks the surviving joints outward from the body FindRoot picks. Whatever
 * the walk misses is joined straight to that root by CreateJoint. Each step reads what the one
 * before it left in the scene, so their order matters.
 */
#include "slicing/character/CharacterComponentManagerFast.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::CharacterSlicer {

namespace {

// Asking each collider for its nearest body keeps a parent from being credited with a child's
// collider: an upper arm whose only collider below it belongs to the forearm's own body owns none.
bool OwnsCollider(Engine::Rigidbody* body) {
    // A collider belongs to the nearest body on its object or above it.
    for (Engine::Collider* c : body->gameObject()->GetComponentsInChildren<Engine::Collider>(true))
        if (c->gameObject()->GetComponentInParent<Engine::Rigidbody>() == body) return true;
    return false;
}

// Depth first, and the starting object itself is tested, so a half that carries the name is its
// own root.
Engine::GameObject* FindNamed(Engine::GameObject* go, const std::string& name) {
    if (go->name() == name) return go;
    for (int i = 0; i < go->ChildCount(); ++i)
        if (auto* found = FindNamed(go->ChildAt(i), name)) return found;
    return nullptr;
}

}  // namespace

Engine::GameObject* CharacterComponentManagerFast::FindRoot(Engine::GameObject* half) {
    if (auto* named = FindNamed(half, "rootChrSlr")) return named;
    if (auto* skinned = half->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true)) {
        if (!skinned->bones().empty())
            if (Engine::Transform* bone = skinned->bones().front().Get())
                if (bone->gameObject()->GetComponent<Engine::Rigidbody>())
                    return bone->gameObject();
    }
    Engine::GameObject* found = nullptr;
    for (Engine::Rigidbody* body : half->GetComponentsInChildren<Engine::Rigidbody>(true)) {
        // A body on the half's own object is no candidate here; only descendants compete.
        if (body->gameObject() == half) continue;
        if (found && found != body->gameObject())
            throw ObjectSlicer::InvalidOperationError(
                "Cannot find root object. Several objects with rigidbody was found");
        found = body->gameObject();
    }
    if (!found) throw ObjectSlicer::InvalidOperationError("No root with rigidbody found");
    return found;
}

void CharacterComponentManagerFast::CreateJoint(Engine::Rigidbody& body, Engine::Rigidbody& to) {
    // A joint sits on one of its two bodies and points at the other, so both sides are searched
    // before a new one is added.
    for (Engine::Joint* j : body.gameObject()->GetComponents<Engine::Joint>())
        if (j->connectedBody() == &to) return;
    for (Engine::Joint* j : to.gameObject()->GetComponents<Engine::Joint>())
        if (j->connectedBody() == &body) return;
    body.gameObject()->AddComponent<Engine::FixedJoint>()->SetConnectedBody(&to);
}

void CharacterComponentManagerFast::FixHalf(Engine::GameObject* half) {
    // Bodies whose colliders all went to the other half leave this one, and so does every joint
    // that holds such a body or a body outside the half.
    std::set<Engine::Rigidbody*> held;
    std::vector<Engine::Rigidbody*> bodies, leaving;  // in hierarchy order
    for (Engine::Rigidbody* body : half->GetComponentsInChildren<Engine::Rigidbody>(true)) {
        if (OwnsCollider(body)) {
            held.insert(body);
            bodies.push_back(body);
        } else {
            leaving.push_back(body);
        }
    }
    // Joints go before bodies, because this test still needs to read both ends of each joint.
    for (Engine::Joint* j : half->GetComponentsInChildren<Engine::Joint>(true)) {
        Engine::Rigidbody* own = j->GetComponent<Engine::Rigidbody>();
        Engine::Rigidbody* other = j->connectedBody();
        // A joint with no connected body stays as long as its own body is held.
        if (!held.count(own) || (other && !held.count(other))) Engine::Object::DestroyImmediate(j);
    }
    for (Engine::Rigidbody* body : leaving) Engine::Object::DestroyImmediate(body);
    // With no body left there is nothing to tie, and FindRoot could throw on such a half.
    if (bodies.empty()) return;
    Engine::Rigidbody* root = FindRoot(half)->GetComponent<Engine::Rigidbody>();
    if (!root) return;
    // Which bodies the joints still tie to the root, in either direction.
    std::set<Engine::Rigidbody*> reached{root};
    std::deque<Engine::Rigidbody*> open{root};
    const auto joints = half->GetComponentsInChildren<Engine::Joint>(true);
    // Breadth-first walk that takes joints as two-way links. With joints A to root and A to B, the
    // root reaches A through the first and A then reaches B through the second. The insert into
    // `reached` lets each body into the queue once, so loops of joints end.
    while (!open.empty()) {
        Engine::Rigidbody* at = open.front();
        open.pop_front();
        for (Engine::Joint* j : joints) {
            Engine::Rigidbody* a = j->GetComponent<Engine::Rigidbody>();
            Engine::Rigidbody* b = j->connectedBody();
            Engine::Rigidbody* next = a == at ? b : (b == at ? a : nullptr);
            if (next && held.count(next) && reached.insert(next).second) open.push_back(next);
        }
    }
    // Each missed body gets its own joint to the root, even when two missed bodies are still
    // joined to each other.
    for (Engine::Rigidbody* body : bodies)
        if (!reached.count(body)) CreateJoint(*body, *root);
}

void CharacterComponentManagerFast::OnSlicedMainThread(
    Engine::GameObject* resultObjNeg, Engine::GameObject* resultObjPos,
    const std::vector<Engine::Renderer*>& renderersNeg,
    const std::vector<Engine::Renderer*>& renderersPos) {
    StaticComponentManager::OnSlicedMainThread(resultObjNeg, resultObjPos, renderersNeg,
                                               renderersPos);
    FixHalf(resultObjNeg);
    FixHalf(resultObjPos);
}

}  // namespace Gorvane::CharacterSlicer
