#pragma once
// Base of the renderers that draw a camera-facing strip through points (lines and trails): the
// width and colour settings along the strip, and building and queueing the strip.

#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Renderer.h"
#include "engine/render/Ribbon.h"

namespace Engine {

class RibbonRenderer : public Renderer {
public:
    static void Reflect(FieldList& f);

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

    /// The strip as last built for a camera (for tests and tools).
    const std::shared_ptr<Mesh>& strip() const { return m_strip; }

    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    float m_widthMultiplier = 1.f;
    AnimationCurve m_widthCurve;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();

protected:
    explicit RibbonRenderer(const char* meshName) : m_strip(Mesh::Create(meshName)) {}
    RibbonStyle Style() const;
    /// Builds the strip through `points` (world space) facing the camera and queues it.
    void DrawStrip(RenderQueue& queue, const Camera& camera, const std::vector<glm::vec3>& points,
                   bool loop);

private:
    std::shared_ptr<Mesh> m_strip;
};

}  // namespace Engine
