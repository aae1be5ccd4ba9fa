#pragma once
// Puts a body's centre of mass at the middle of the colliders it owns (ragdoll parts whose
// colliders sit off their pivot); a body that owns no collider gets a token mass instead.

#include "engine/physics/Rigidbody.h"

namespace Gorvane::CharacterSlicer {

class CenterOfMassColliderBasedHelper {
public:
    static constexpr float MASS_WITHOUT_COLLIDERS = 0.001f;
    static void SetCenterOfMass(Engine::Rigidbody& body);
};

}  // namespace Gorvane::CharacterSlicer
