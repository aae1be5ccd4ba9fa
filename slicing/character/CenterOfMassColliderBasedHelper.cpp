/*
 * Sets a body's centre of mass to the plain average of the centres of the colliders that belong to
 * it. Centres are compared in world space, since colliders may sit on child objects, and the mean
 * is then turned into the body's own axes.
 */
#include "slicing/character/CenterOfMassColliderBasedHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/io/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

namespace Gorvane::CharacterSlicer {

namespace {

std::string ShortTypeName(const Engine::Collider& c) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(c).name();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

glm::vec3 WorldCenter(const Engine::Collider& c) {
    const Engine::Transform* t = c.transform();
    if (auto* box = dynamic_cast<const Engine::BoxCollider*>(&c))
        return t->TransformPoint(box->center());
    if (auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&c))
        return t->TransformPoint(sphere->center());
    if (auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&c))
        return t->TransformPoint(capsule->center());
    if (auto* mesh = dynamic_cast<const Engine::MeshCollider*>(&c))
        return t->TransformPoint(mesh->sharedMesh() ? mesh->sharedMesh()->bounds().center
                                                    : glm::vec3(0.f));
    // An unknown type still counts in the average, at its transform's position.
    Engine::Log::Error("Collider type '" + ShortTypeName(c) + "' not supported");
    return t->position();
}

}  // namespace

void CenterOfMassColliderBasedHelper::SetCenterOfMass(Engine::Rigidbody& body) {
    glm::vec3 sum(0.f);
    int count = 0;
    for (Engine::Collider* c : body.gameObject()->GetComponentsInChildren<Engine::Collider>()) {
        // A collider belongs to the nearest body on its object or above it.
        if (c->gameObject()->GetComponentInParent<Engine::Rigidbody>() != &body) continue;
        // Size carries no weight: offsets (0, 1, 0) and (0, 3, 0) average to (0, 2, 0).
        sum += WorldCenter(*c) - body.transform()->position();
        ++count;
    }
    // Without colliders there is no mean (the division would be by zero), so only the mass is set.
    if (count == 0) {
        body.SetMass(MASS_WITHOUT_COLLIDERS);
        return;
    }
    // The offsets are already relative to the body's position, so a point transform would subtract
    // it twice.
    body.SetCenterOfMass(body.transform()->InverseTransformDirection(sum / float(count)));
}

}  // namespace Gorvane::CharacterSlicer
