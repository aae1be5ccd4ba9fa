#pragma once
// Base of everything drawn in the world (mesh, skinned mesh, line, trail and sprite
// renderers): an ordered list of shared materials, one per submesh, and world bounds.
// `sharedMaterial()` writes reach every renderer listing that material; `material()` first
// gives this renderer its own copy and then returns it. A renderer with fewer materials than
// its mesh has submeshes draws the rest with the visible error shader.

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;
struct RenderQueue;

class Renderer : public Behaviour {
public:
    static void Reflect(FieldList& f);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first material, null when the list is empty.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material (adds it when the list is empty).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its first material (made on first use; a new material of
    /// DefaultShaderName() when the list is empty).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();

    /// The world-space box around what it draws (zero size at the object when nothing).
    virtual Bounds bounds() const;
    /// The shader of a material made for a renderer that has none.
    virtual const char* DefaultShaderName() const { return "Standard"; }

    /// Adds what this renderer draws for `camera` (the render system calls it for visible
    /// renderers). A submesh without a material (a null entry, or the list is shorter) draws
    /// with the error shader, so it shows rather than vanishes.
    virtual void CollectDraws(RenderQueue& queue, const Camera& camera) {}

    /// Drawn when enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
    /// Draw order among transparent renderers; higher is drawn later.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    std::vector<std::shared_ptr<Material>> m_materials;
    int m_sortingOrder = 0;

private:
    // Materials that are this renderer's own copies, so material() copies only once.
    // Weak, so a freed instance whose address is reused is not mistaken for this one's own.
    std::vector<std::weak_ptr<Material>> m_instances;
    bool IsInstance(const std::shared_ptr<Material>& m) const;
};

}  // namespace Engine
