#pragma once
// A capsule collider: total `height` (end to end, at least twice the radius) along local axis
// `direction` (0 = X, 1 = Y, 2 = Z), `radius` round it, centred at `center`.

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    static void Reflect(FieldList& f);

    glm::vec3 center() const { return m_center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    int direction() const { return m_direction; }
    /// 0, 1 or 2; another value is refused (logged) and the axis kept.
    void SetDirection(int direction);

protected:
    glm::vec3 ShapeCenter() const override { return m_center; }
    bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                    std::string& error) const override;

private:
    glm::vec3 m_center{0.f};
    float m_radius = 0.5f;
    float m_height = 2.f;
    int m_direction = 1;
};

}  // namespace Engine
