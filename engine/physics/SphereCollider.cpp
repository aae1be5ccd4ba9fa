/*
 * Supplies a Bullet sphere for a collider's centre and radius. The setters store their value
 * unchecked and call ShapeChanged; BuildShape does the checking, reporting failure through
 * `error`.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void SphereCollider::Reflect(FieldList& f) {
    Collider::Reflect(f);
    f.Field("center", &SphereCollider::m_center).Field("radius", &SphereCollider::m_radius);
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

bool SphereCollider::BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool,
                                std::string& error) const {
    const glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    const float r = std::abs(m_radius) * std::max(s.x, std::max(s.y, s.z));
    if (!std::isfinite(r) || !std::isfinite(m_center.x) || !std::isfinite(m_center.y) ||
        !std::isfinite(m_center.z)) {
        error = "the sphere radius or centre is not finite";
        return false;
    }
    // The floor keeps a zero radius or scale from producing a sphere without size.
    out.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
    return true;
}

ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");

}  // namespace Engine
