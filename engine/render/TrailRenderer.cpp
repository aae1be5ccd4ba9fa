/*
 * Records where the object has been and draws that path as a ribbon. LateUpdate() first drops
 * expired points and then may append the current position, which keeps m_points sorted by birth
 * time. Strip() reverses that order for bounds() and CollectDraws(), so both work from the same
 * shape.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/io/Check.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer, "TrailRenderer");

void TrailRenderer::Reflect(FieldList& f) {
    RibbonRenderer::Reflect(f);
    f.Field("time", &TrailRenderer::m_time)
        .Field("minVertexDistance", &TrailRenderer::m_minVertexDistance)
        .Field("emitting", &TrailRenderer::m_emitting);
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    ENGINE_FAIL_COND_V_MSG(index < 0 || index >= positionCount(), glm::vec3(0.f),
                           "GetPosition: point " + std::to_string(index) +
                               " does not exist; stay below positionCount()");
    return m_points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::OnEnable() {
    // A trail switched back on starts where the object is, not where it was switched off.
    m_points.clear();
}

void TrailRenderer::Age() {
    const double now = Time::Elapsed();
    std::size_t drop = 0;
    // Points are in order of birth, so the scan can stop at the first one young enough. With a
    // time of 5, a point born at 1.0 goes at 6.5, since 5.5 > 5.
    while (drop < m_points.size() && now - m_points[drop].born > static_cast<double>(m_time))
        ++drop;
    if (drop)
        m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::LateUpdate() {
    Age();
    if (!m_emitting) return;
    const glm::vec3 here = transform()->position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up: at 0.04
    // a frame and a minimum of 0.1, the third frame records a point.
    if (m_points.empty() || glm::length(here - m_points.back().position) >= m_minVertexDistance) {
        m_points.push_back({here, Time::Elapsed()});
    }
}

std::vector<glm::vec3> TrailRenderer::Strip() const {
    std::vector<glm::vec3> out;
    out.reserve(m_points.size() + 1);
    // Ties the ribbon to the object between recorded points. With emission off it ends at the
    // newest point instead.
    if (m_emitting) out.push_back(transform()->position());
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) out.push_back(it->position);
    return out;
}

Bounds TrailRenderer::bounds() const {
    return Ribbon::BoundsOf(Strip(), Style());
}

void TrailRenderer::CollectDraws(RenderQueue& queue, const Camera& camera) {
    DrawStrip(queue, camera, Strip(), false);
}

}  // namespace Engine
