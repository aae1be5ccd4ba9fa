/*
 * Holds a line's points and look, and turns them into a ribbon mesh whenever a camera collects
 * draws. Bounds and drawing both start from WorldPoints and Style, which are worked out afresh on
 * each call, so a setter only has to store its value. The mesh alone is kept between calls, and
 * CollectDraws builds into it for the camera it is given.
 */
#include "engine/LineRenderer.h"

#include "engine/Camera.h"
#include "engine/RenderBackend.h"
#include "engine/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer");

// The base call comes first so that the fields Renderer lists are kept along with these.
void LineRenderer::Reflect(FieldList& f) {
    Renderer::Reflect(f);
    f.Field("positions", &LineRenderer::m_positions)
        .Field("startWidth", &LineRenderer::m_startWidth)
        .Field("endWidth", &LineRenderer::m_endWidth)
        .Field("widthMultiplier", &LineRenderer::m_widthMultiplier)
        .Field("widthCurve", &LineRenderer::m_widthCurve)
        .Field("startColor", &LineRenderer::m_startColor)
        .Field("endColor", &LineRenderer::m_endColor)
        .Field("loop", &LineRenderer::m_loop)
        .Field("useWorldSpace", &LineRenderer::m_useWorldSpace);
}

// A negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.f));
}

// Never grows the list: with 3 points, index 3 is ignored until SetPositionCount makes room.
void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) m_positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
    return m_positions[static_cast<std::size_t>(index)];
}

RibbonStyle LineRenderer::Style() const {
    RibbonStyle s;
    s.startWidth = m_startWidth;
    s.endWidth = m_endWidth;
    s.widthMultiplier = m_widthMultiplier;
    s.widthCurve = m_widthCurve;
    s.startColor = m_startColor;
    s.endColor = m_endColor;
    return s;
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (m_useWorldSpace) return m_positions;
    std::vector<glm::vec3> out;
    out.reserve(m_positions.size());
    const glm::mat4 m = transform()->localToWorldMatrix();
    // w is 1 so that the matrix's translation applies to the point.
    for (const glm::vec3& p : m_positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
    return out;
}

Bounds LineRenderer::bounds() const { return Ribbon::BoundsOf(WorldPoints(), Style()); }

void LineRenderer::CollectDraws(RenderQueue& queue, const Camera& camera) {
    const Transform* eye = camera.transform();
    Ribbon::Build(WorldPoints(), Style(), m_loop, eye->position(), eye->forward(), *m_strip);
    if (m_strip->vertexCount() == 0) return;
    DrawItem item;
    item.mesh = m_strip;
    // Only the first material is used; without one the item is still queued, with a null material.
    item.material = m_materials.empty() ? nullptr : m_materials.front();
    item.sortingOrder = m_sortingOrder;
    queue.Add(std::move(item));
}

}  // namespace Engine
