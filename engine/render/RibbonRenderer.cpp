/*
 * Packs the reflected width and colour settings into a RibbonStyle, has Ribbon build the strip for
 * the given camera, and queues the result as one draw item.
 */
#include "engine/render/RibbonRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Transform.h"

namespace Engine {

void RibbonRenderer::Reflect(FieldList& f) {
    Renderer::Reflect(f);
    f.Field("startWidth", &RibbonRenderer::m_startWidth)
        .Field("endWidth", &RibbonRenderer::m_endWidth)
        .Field("widthMultiplier", &RibbonRenderer::m_widthMultiplier)
        .Field("widthCurve", &RibbonRenderer::m_widthCurve)
        .Field("startColor", &RibbonRenderer::m_startColor)
        .Field("endColor", &RibbonRenderer::m_endColor);
}

RibbonStyle RibbonRenderer::Style() const {
    RibbonStyle s;
    s.startWidth = m_startWidth;
    s.endWidth = m_endWidth;
    s.widthMultiplier = m_widthMultiplier;
    s.widthCurve = m_widthCurve;
    s.startColor = m_startColor;
    s.endColor = m_endColor;
    return s;
}

void RibbonRenderer::DrawStrip(RenderQueue& queue, const Camera& camera,
                               const std::vector<glm::vec3>& points, bool loop) {
    const Transform* eye = camera.transform();
    // The one strip mesh is rebuilt in place for each camera, so a queued item must be drawn
    // before the next camera collects. DrawCamera does so by submitting its queue before it
    // returns.
    Ribbon::Build(points, Style(), loop, eye->position(), eye->forward(), *m_strip);
    if (m_strip->vertexCount() == 0) return;
    // The model matrix stays identity because the vertices are already in world space.
    DrawItem item;
    item.mesh = m_strip;
    // Only the first material is used; a null one ends up with the error shader.
    item.material = m_materials.empty() ? nullptr : m_materials.front();
    item.sortingOrder = m_sortingOrder;
    queue.Add(std::move(item));
}

}  // namespace Engine
