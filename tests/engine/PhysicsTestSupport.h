#pragma once
// Fixture of the physics tests: a World with a floor, helpers that make boxes, spheres and
// trigger volumes, a step helper (one frame = one 0.02 s physics step), and a component that
// records the contact messages it receives.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace PhysicsTest {

/// Writes "Receiver:Enter:Other", ":Stay:", ":Exit:" and ":Collision:" into EngineTest::Journal().
class ContactRecorder : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    bool m_recordStay = true;
    Engine::Collision m_lastCollision;
};

class PhysicsFixture : public EngineTest::EngineFixture {
protected:
    /// A static box whose top face is at y = `top`.
    Engine::GameObject* CreateFloor(float top = 0.f,
                                    const glm::vec3& size = glm::vec3(40.f, 1.f, 40.f));
    /// A box with a Rigidbody unless `body` is false.
    Engine::GameObject* CreateBox(const std::string& name, const glm::vec3& position,
                                  const glm::vec3& size = glm::vec3(1.f), bool body = true);
    Engine::GameObject* CreateSphere(const std::string& name, const glm::vec3& position,
                                     float radius = 0.5f, bool body = true);
    /// A static trigger box with a ContactRecorder.
    Engine::GameObject* CreateTrigger(const std::string& name, const glm::vec3& position,
                                      const glm::vec3& size = glm::vec3(2.f));
    /// Runs `steps` frames of exactly one physics step each.
    void StepPhysics(int steps = 1) { Step(steps, Engine::Time::FIXED_DELTA_TIME); }
    /// The journal entries that start with `prefix`.
    static std::vector<std::string> Entries(const std::string& prefix);
};

}  // namespace PhysicsTest
