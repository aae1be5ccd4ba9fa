#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void BoxCollider::Reflect(FieldList& f) {
    Collider::Reflect(f);
    f.Field("center", &BoxCollider::m_center).Field("size", &BoxCollider::m_size);
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    ShapeChanged();
}

bool BoxCollider::BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool,
                             std::string& error) const {
    const glm::vec3 half = glm::abs(m_size * scale) * 0.5f;
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z) ||
        !std::isfinite(m_center.x) || !std::isfinite(m_center.y) || !std::isfinite(m_center.z)) {
        error = "the box size or centre is not finite";
        return false;
    }
    const glm::vec3 h = glm::max(half, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // Bullet keeps the margin inside the box but rounds its edges by it: a small margin keeps
    // corners sharp (within 4 mm), and a thin box needs a thinner one.
    const float margin = std::min(0.01f, 0.25f * std::min(h.x, std::min(h.y, h.z)));
    box->setMargin(margin);
    out.shape = std::move(box);
    return true;
}

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");

}  // namespace Engine
