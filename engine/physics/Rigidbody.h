#pragma once
// A simulated body. Its colliders are the enabled non-trigger colliders on its object and on
// descendants that have no Rigidbody of their own. Dynamic bodies are moved by the simulation
// and write their pose to the Transform after each physics step; kinematic bodies follow their
// Transform (or MovePosition/MoveRotation targets) and push dynamic bodies without being pushed.
// Units: metres, seconds, kilograms, radians for angular velocity.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

enum class ForceMode {
    Force = 0,           // newtons, spread over the next physics step (mass matters)
    Impulse = 1,         // newton-seconds, at once (mass matters)
    VelocityChange = 2,  // m/s added at once (mass ignored)
    Acceleration = 5,    // m/s² over the next physics step (mass ignored)
};

/// Axes the simulation may not move or turn the body along (bit flags).
enum RigidbodyConstraints : int {
    RIGIDBODY_CONSTRAINTS_NONE = 0,
    FREEZE_POSITION_X = 2,
    FREEZE_POSITION_Y = 4,
    FREEZE_POSITION_Z = 8,
    FREEZE_ROTATION_X = 16,
    FREEZE_ROTATION_Y = 32,
    FREEZE_ROTATION_Z = 64,
    FREEZE_POSITION = 14,
    FREEZE_ROTATION = 112,
    FREEZE_ALL = 126,
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    static void Reflect(FieldList& f);

    /// Kilograms, > 0; a non-finite or non-positive value is refused (logged).
    float mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear and angular damping per second, >= 0.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    int constraints() const { return m_constraints; }
    void SetConstraints(int constraints);

    /// World-space velocity (m/s). Setting it on a kinematic body does nothing.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// World-space angular velocity (rad/s).
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// Centre of mass relative to the object's origin, in its local axes. Computed from the
    /// colliders until set; ResetCenterOfMass returns to the computed one.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    /// The speed (m/s) at which the simulation may push this body out of an overlap. Infinite
    /// by default.
    float maxDepenetrationVelocity() const { return m_maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float speed);

    /// The body's pose in the simulation (the Transform's until the first step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports the body (and its Transform) at once.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    /// Moves the body to the pose during the next physics step: a kinematic body sweeps there
    /// (pushing dynamic bodies, entering triggers on the way); a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force plus the torque it gives about the centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep (it stops until touched, moved or woken).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void BodyChangedInPlace();

    float m_mass = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    int m_constraints = 0;
    float m_maxDepenetrationVelocity = 1e32f;
    bool m_customCenterOfMass = false;
    glm::vec3 m_centerOfMass{0.f};
    // Kept while the body is not simulated (disabled object), handed to the simulation on enable.
    glm::vec3 m_velocity{0.f};
    glm::vec3 m_angularVelocity{0.f};
    std::unique_ptr<detail::BodyState> m_state;
};

}  // namespace Engine
