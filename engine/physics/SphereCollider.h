#pragma once
// A sphere collider of `radius` around `center`; the largest scale component scales it.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    static void Reflect(FieldList& f);

    glm::vec3 center() const { return m_center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    glm::vec3 ShapeCenter() const override { return m_center; }
    bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                    std::string& error) const override;

private:
    glm::vec3 m_center{0.f};
    float m_radius = 0.5f;
};

}  // namespace Engine
