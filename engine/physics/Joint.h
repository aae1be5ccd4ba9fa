#pragma once
// Joints tie the Rigidbody on their object to another body (`connectedBody`) or, without one,
// to the world, at `anchor` (a point in the object's local space). The bodies keep the relative
// pose they have when the joint is made. A joint without a simulated Rigidbody on its object
// does nothing (and says so once in the log).

#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct JointState;
}

class Joint : public Component {
public:
    ~Joint() override;
    static void Reflect(FieldList& f);

    Rigidbody* connectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 anchor() const { return m_anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// Whether the joint holds its bodies in the simulation now.
    bool IsActive() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Joint();
    void Changed();

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> m_connectedBody;
    glm::vec3 m_anchor{0.f};
    std::unique_ptr<detail::JointState> m_state;
};

/// Holds the bodies' relative pose fixed.
class FixedJoint final : public Joint {};

/// Lets the bodies turn about `axis` (local to the object) through the anchor only.
class HingeJoint final : public Joint {
public:
    static void Reflect(FieldList& f);
    glm::vec3 axis() const { return m_axis; }
    void SetAxis(const glm::vec3& axis);

private:
    friend class PhysicsWorld;
    glm::vec3 m_axis{1.f, 0.f, 0.f};
};

}  // namespace Engine
