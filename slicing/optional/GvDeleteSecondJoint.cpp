/*
 * After a cut, leaves the joint on the half nearer to its anchor and destroys the one on the other
 * half. With no joint on the original, or a mesh missing on either half, it changes nothing.
 */
#include "slicing/optional/GvDeleteSecondJoint.h"

#include <glm/glm.hpp>

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::EventHandlers::GvDeleteSecondJoint,
                          "GvDeleteSecondJoint");

namespace Gorvane::ObjectSlicer::EventHandlers {

void GvDeleteSecondJoint::ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                                       Engine::GameObject* resultPos) {
    if (!original || !resutlNeg || !resultPos) return;
    Engine::Joint* joint = original->GetComponent<Engine::Joint>();
    if (!joint) return;
    auto* filterN = resutlNeg->GetComponent<Engine::MeshFilter>();
    auto* filterP = resultPos->GetComponent<Engine::MeshFilter>();
    if (!filterN || !filterN->sharedMesh() || !filterP || !filterP->sharedMesh()) return;
    const glm::vec3 anchor = joint->anchor();
    const float dN = glm::distance(anchor, filterN->sharedMesh()->bounds().center);
    const float dP = glm::distance(anchor, filterP->sharedMesh()->bounds().center);
    // With the anchor at (0,1,0) and centres at (0,0.5,0) for the negative and (0,-0.5,0) for the
    // positive half, the distances are 0.5 and 1.5, so the positive half loses its joint. On a tie
    // the negative half keeps its own.
    Engine::GameObject* loser = dN <= dP ? resultPos : resutlNeg;
    if (auto* j = loser->GetComponent<Engine::Joint>()) Engine::Object::Destroy(j);
}

}  // namespace Gorvane::ObjectSlicer::EventHandlers
