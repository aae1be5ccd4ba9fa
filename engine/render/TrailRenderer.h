#pragma once
// Leaves a strip behind its moving object: a point is added each frame once the object has
// moved `minVertexDistance` from the last one, and points older than `time` seconds (scaled
// time) fall off the end. Width and colour run from the start values at the object to the
// end values at the oldest point.

#include <vector>

#include "engine/render/RibbonRenderer.h"

namespace Engine {

class TrailRenderer : public RibbonRenderer {
public:
    TrailRenderer() : RibbonRenderer("Trail") {
        m_endWidth = 0.f;
        m_endColor = Color(1.f, 1.f, 1.f, 0.f);
    }
    static void Reflect(FieldList& f);

    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float minVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float d) { m_minVertexDistance = d; }
    bool emitting() const { return m_emitting; }
    /// While off, no points are added; the existing ones still age away.
    void SetEmitting(bool on) { m_emitting = on; }

    /// Removes every point (e.g. when a pooled projectile is reused).
    void Clear() { m_points.clear(); }
    /// Points recorded so far, newest last (the object's current position is not among them).
    int positionCount() const { return static_cast<int>(m_points.size()); }
    glm::vec3 GetPosition(int index) const;

    void OnEnable() override;
    void LateUpdate() override;
    const char* DefaultShaderName() const override { return "Vantro/Trail"; }
    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;

    float m_time = 5.f;
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    void Age();
    /// Head (the object) first, then the points from newest to oldest.
    std::vector<glm::vec3> Strip() const;
    std::vector<Point> m_points;
};

}  // namespace Engine
