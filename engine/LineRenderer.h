#pragma once
// Draws a strip through a list of points, facing the camera, with a width along it (two widths
// or a width curve, times the width multiplier) and a colour from the start colour to the end
// colour. Points are in world space unless `useWorldSpace` is off (then in this object's space).

#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Renderer.h"
#include "engine/Ribbon.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    static void Reflect(FieldList& f);

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { m_positions = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return m_positions; }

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
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

    const char* DefaultShaderName() const override { return "Vantro/Line"; }
    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;
    /// The strip as last built for a camera (for tests and tools).
    const std::shared_ptr<Mesh>& strip() const { return m_strip; }

    std::vector<glm::vec3> m_positions;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    float m_widthMultiplier = 1.f;
    AnimationCurve m_widthCurve;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    bool m_loop = false;
    bool m_useWorldSpace = true;

private:
    RibbonStyle Style() const;
    std::vector<glm::vec3> WorldPoints() const;
    std::shared_ptr<Mesh> m_strip = Mesh::Create("Line");
};

}  // namespace Engine
