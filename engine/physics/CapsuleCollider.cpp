/*
 * Turns the capsule's fields and the world scale into a Bullet capsule along one local axis. Each
 * accepted setter stores its value and calls ShapeChanged, and BuildShape derives the scaled
 * dimensions from the stored fields without modifying them.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void CapsuleCollider::Reflect(FieldList& f) {
    Collider::Reflect(f);
    f.Field("center", &CapsuleCollider::m_center)
        .Field("radius", &CapsuleCollider::m_radius)
        .Field("height", &CapsuleCollider::m_height)
        .Field("direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider of '" + name() + "': direction " + std::to_string(direction) +
                   " is not 0 (X), 1 (Y) or 2 (Z); kept " + std::to_string(m_direction));
        return;
    }
    m_direction = direction;
    ShapeChanged();
}

// The radius grows with the larger scale across the axis, the height with the scale along it.
// Radius 0.5 and height 2 along Y at scale (1, 3, 2) give r = 1, total = 6 and a straight part of
// 4. A total below two radii leaves a straight part of 0, which is a sphere.
bool CapsuleCollider::BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool,
                                 std::string& error) const {
    // The reflected field gives access to m_direction without SetDirection's check, so an
    // out-of-range value falls back to Y here.
    const int axis = m_direction >= 0 && m_direction <= 2 ? m_direction : 1;
    const glm::vec3 s = glm::abs(scale);
    const float radial = axis == 0   ? std::max(s.y, s.z)
                         : axis == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    // The computed value must stay the first argument: std::max then returns a NaN radius
    // unchanged for the check below, instead of hiding it behind the minimum.
    const float r = std::max(std::abs(m_radius) * radial, 1e-4f);
    const float total = std::abs(m_height) * s[axis];
    if (!std::isfinite(r) || !std::isfinite(total) || !std::isfinite(m_center.x) ||
        !std::isfinite(m_center.y) || !std::isfinite(m_center.z)) {
        error = "the capsule radius, height or centre is not finite";
        return false;
    }
    // Bullet's height is the straight part between the two hemisphere centres.
    const float straight = std::max(total - 2.f * r, 0.f);
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, straight);
    return true;
}

ENGINE_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");

}  // namespace Engine
