/*
 * Works out new masses and centres of mass for the two halves of a cut body. ObjectSliced only
 * starts a routine, which waits one frame, measures both meshes and turns their box volumes into
 * one fraction through NegativeShare. The negative body takes that fraction and the positive body
 * the rest.
 */
#include "slicing/game/GvFixMass.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::EventHandlers::GvFixMass, "GvFixMass");

namespace Gorvane::ObjectSlicer::EventHandlers {

namespace {

std::shared_ptr<Engine::Mesh> MeshOf(Engine::GameObject* go) {
    auto* filter = go ? go->GetComponent<Engine::MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh() : nullptr;
}

// Uses the mesh's own box without the object's scale. A missing mesh counts as 0, so its share
// becomes 0 and SetMassIfValid then leaves that body's mass alone.
float BoundsVolume(const std::shared_ptr<Engine::Mesh>& mesh) {
    if (!mesh) return 0.f;
    const glm::vec3 s = mesh->bounds().size();
    return s.x * s.y * s.z;
}

// Sums in double so that long vertex lists lose little precision. An empty mesh gives the origin
// instead of a division by zero.
glm::vec3 VertexMean(const std::shared_ptr<Engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices().empty()) return glm::vec3(0.f);
    glm::dvec3 sum(0.0);
    for (const glm::vec3& v : mesh->vertices()) sum += glm::dvec3(v);
    return glm::vec3(sum / double(mesh->vertices().size()));
}

void SetMassIfValid(Engine::Rigidbody* body, float mass) {
    // A half without volume would get no mass, which the body refuses; it keeps what it had.
    if (std::isfinite(mass) && mass > 0.f) body->SetMass(mass);
}

}  // namespace

// Volumes 3 and 1 give 0.75, so of a mass of 8 the negative half gets 6 and the positive half 2.
float GvFixMass::NegativeShare(float vN, float vP) {
    const float total = vN + vP;
    if (!std::isfinite(total) || total <= 0.f) return 0.5f;
    return vN / total;
}

void GvFixMass::ObjectSliced(Engine::GameObject*, Engine::GameObject* resutlNeg,
                             Engine::GameObject* resultPos) {
    StartRoutine(FixMassNextFrame(resutlNeg, resultPos));
}

// Takes Refs rather than raw pointers because either half can be destroyed during the wait; both
// are resolved and checked afterwards.
Engine::Routine GvFixMass::FixMassNextFrame(Engine::Ref<Engine::GameObject> neg,
                                            Engine::Ref<Engine::GameObject> pos) {
    co_await Engine::WaitFrame{};
    Engine::GameObject* n = neg.Get();
    Engine::GameObject* p = pos.Get();
    if (!n || !p) co_return;
    const auto meshN = MeshOf(n);
    const auto meshP = MeshOf(p);
    const float k = NegativeShare(BoundsVolume(meshN), BoundsVolume(meshP));
    // Both bodies still carry the full mass of the object they were cut from.
    if (auto* body = n->GetComponent<Engine::Rigidbody>()) {
        SetMassIfValid(body, k * body->mass());
        body->SetCenterOfMass(VertexMean(meshN) * n->transform()->localScale());
    }
    if (auto* body = p->GetComponent<Engine::Rigidbody>()) {
        SetMassIfValid(body, (1.f - k) * body->mass());
        body->SetCenterOfMass(VertexMean(meshP) * p->transform()->localScale());
    }
}

}  // namespace Gorvane::ObjectSlicer::EventHandlers
