/*
 * Holds the material list and hands out private copies on demand. The shared setters store the
 * caller's pointer as it is, while material() and materials() swap list entries for copies and
 * note them in m_instances, which IsInstance checks so that nothing is copied twice.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace Engine {

void Renderer::Reflect(FieldList& f) {
    f.Field("materials", &Renderer::m_materials);
    f.Field("sortingOrder", &Renderer::m_sortingOrder);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty())
        m_materials.push_back(std::move(material));
    else
        m_materials.front() = std::move(material);
}

bool Renderer::IsInstance(const std::shared_ptr<Material>& m) const {
    for (const auto& w : m_instances) {
        // When neither pointer orders before the other, they share one control block, so the match
        // is by ownership, not by address.
        if (!w.owner_before(m) && !m.owner_before(w) && !w.expired()) return true;
    }
    return false;
}

std::shared_ptr<Material> Renderer::material() {
    // A null first entry is treated like an empty list. The new material is noted as an instance,
    // so the next call returns it uncopied.
    if (m_materials.empty() || !m_materials.front()) {
        auto m = Material::Create(DefaultShaderName());
        SetSharedMaterial(m);
        m_instances.push_back(m);
        return m;
    }
    // A reference into the list, so the assignment below replaces this renderer's entry; others
    // keep the original.
    std::shared_ptr<Material>& first = m_materials.front();
    if (!IsInstance(first)) {
        auto copy = std::make_shared<Material>(*first);
        copy->SetName(first->name() + " (Instance)");
        first = copy;
        m_instances.push_back(copy);
    }
    return first;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (auto& m : m_materials) {
        // Null entries stay in place, so later materials keep their submesh index.
        if (!m) continue;
        if (IsInstance(m)) continue;
        auto copy = std::make_shared<Material>(*m);
        copy->SetName(m->name() + " (Instance)");
        m = copy;
        m_instances.push_back(copy);
    }
    return m_materials;
}

Bounds Renderer::bounds() const {
    Bounds b;
    b.center = transform()->position();
    return b;
}

}  // namespace Engine
