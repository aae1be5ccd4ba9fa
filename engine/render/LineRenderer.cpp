/*
 * Keeps an editable list of points and hands it to the shared ribbon code as a strip. Bounds and
 * drawing both start from WorldPoints, which is worked out anew on each call, so edits to the
 * points show up without a dirty flag.
 */
#include "engine/render/LineRenderer.h"

#include "engine/io/Check.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer");

void LineRenderer::Reflect(FieldList& f) {
    RibbonRenderer::Reflect(f);
    f.Field("positions", &LineRenderer::m_positions)
        .Field("loop", &LineRenderer::m_loop)
        .Field("useWorldSpace", &LineRenderer::m_useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
    // The clamp comes before the cast, since -1 cast to an unsigned size would ask for an enormous
    // list.
    m_positions.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    // Writing never grows the list; call SetPositionCount first.
    if (index >= 0 && index < positionCount())
        m_positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    ENGINE_FAIL_COND_V_MSG(index < 0 || index >= positionCount(), glm::vec3(0.f),
                           "GetPosition: point " + std::to_string(index) +
                               " does not exist; stay below positionCount()");
    return m_positions[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (m_useWorldSpace) return m_positions;
    std::vector<glm::vec3> out;
    out.reserve(m_positions.size());
    const glm::mat4 m = transform()->localToWorldMatrix();
    // The w of 1 lets the object's translation apply: with the object moved to (5,0,0) and not
    // turned or scaled, point (1,0,0) becomes (6,0,0).
    for (const glm::vec3& p : m_positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
    return out;
}

Bounds LineRenderer::bounds() const {
    return Ribbon::BoundsOf(WorldPoints(), Style());
}

void LineRenderer::CollectDraws(RenderQueue& queue, const Camera& camera) {
    DrawStrip(queue, camera, WorldPoints(), m_loop);
}

}  // namespace Engine
