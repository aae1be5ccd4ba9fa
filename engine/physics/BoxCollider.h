#pragma once
// A box collider: `size` along the object's local axes, centred at `center`.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    static void Reflect(FieldList& f);

    glm::vec3 center() const { return m_center; }
    void SetCenter(const glm::vec3& center);
    /// Full size in local units; negative components are taken as their magnitude.
    glm::vec3 size() const { return m_size; }
    void SetSize(const glm::vec3& size);

protected:
    glm::vec3 ShapeCenter() const override { return m_center; }
    bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                    std::string& error) const override;

private:
    glm::vec3 m_center{0.f};
    glm::vec3 m_size{1.f};
};

}  // namespace Engine
