#pragma once
// Leaves a strip behind its moving object: a point is added each frame once the object has
// moved `minVertexDistance` from the last one, and points older than `time` seconds (scaled
// time) fall off the end. Width and colour run from the start values at the object to the
// end values at the oldest point.

#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Renderer.h"
#include "engine/Ribbon.h"

namespace Engine {

class TrailRenderer : public Renderer {
public:
    static void Reflect(FieldList& f);

    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float minVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float d) { m_minVertexDistance = d; }
    bool emitting() const { return m_emitting; }
    /// While off, no points are added; the existing ones still age away.
    void SetEmitting(bool on) { m_emitting = on; }
    float startWidth() const { return m_startWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void SetEndWidth(float w) { m_endWidth = w; }
    float widthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float m) { m_widthMultiplier = m; }
    const AnimationCurve& widthCurve() const { return m_widthCurve; }
    void SetWidthCurve(AnimationCurve curve) { m_widthCurve = std::move(curve); }
    Color startColor() const { return m_startColor; }
    void SetStartColor(const Color& c) { m_startColor = c; }
    Color endColor() const { return m_endColor; }
    void SetEndColor(const Color& c) { m_endColor = c; }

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
    const std::shared_ptr<Mesh>& strip() const { return m_strip; }

    float m_time = 5.f;
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.f;
    float m_widthMultiplier = 1.f;
    AnimationCurve m_widthCurve;
    Color m_startColor = Color::White();
    Color m_endColor = Color(1.f, 1.f, 1.f, 0.f);

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    void Age();
    RibbonStyle Style() const;
    /// Head (the object) first, then the points from newest to oldest.
    std::vector<glm::vec3> Strip() const;
    std::vector<Point> m_points;
    std::shared_ptr<Mesh> m_strip = Mesh::Create("Trail");
};

}  // namespace Engine
