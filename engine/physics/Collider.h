#pragma once
// Base of the collider components. A collider gives its object a shape in the physics world
// while it is enabled on an active object: a solid part of the nearest Rigidbody above it (on
// its own object or an ancestor), a static shape when there is none, or a trigger volume that
// reports overlaps (OnTriggerEnter/Stay/Exit, to both objects) instead of colliding.
// Field changes take effect at once; shape size follows the Transform's scale.
// Trigger and collision messages go to every component of the collider's object and of its
// body's object (enabled or not, as long as the object is active), after the physics step.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderState;
struct ShapeData;
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;
    static void Reflect(FieldList& f);

    /// A trigger reports overlaps and never pushes anything.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    /// Friction and bounciness; null uses the defaults of PhysicMaterial.
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

    /// The body this collider is part of; null for a static collider or while not in the world.
    Rigidbody* attachedRigidbody() const;
    /// Whether the collider has a usable shape in the physics world now.
    bool IsInPhysicsWorld() const;

    /// World-space box around the shape; an empty box at the object's position while the
    /// collider is not in the physics world.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    /// Call after a field that shapes the collider changed.
    void ShapeChanged();

    /// Local offset of the shape from the object's origin (before scale).
    virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.f); }
    /// Whether BuildShape gives another shape for a dynamic body than for a kinematic one.
    virtual bool ShapeDependsOnBodyKind() const { return false; }
    /// Builds the shape for the given world scale. On failure returns false with `error` saying
    /// what is wrong with the collider's data.
    virtual bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                            std::string& error) const = 0;

private:
    friend class PhysicsWorld;

    bool m_isTrigger = false;
    std::shared_ptr<PhysicMaterial> m_material;
    std::unique_ptr<detail::ColliderState> m_state;
};

}  // namespace Engine
