#pragma once
// Draws a strip through a list of points, facing the camera, with a width along it (two widths
// or a width curve, times the width multiplier) and a colour from the start colour to the end
// colour. Points are in world space unless `useWorldSpace` is off (then in this object's space).

#include <vector>

#include "engine/render/RibbonRenderer.h"

namespace Engine {

class LineRenderer : public RibbonRenderer {
public:
    LineRenderer() : RibbonRenderer("Line") {}
    static void Reflect(FieldList& f);

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { m_positions = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return m_positions; }

    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

    const char* DefaultShaderName() const override { return "Vantro/Line"; }
    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;

    std::vector<glm::vec3> m_positions;
    bool m_loop = false;
    bool m_useWorldSpace = true;

private:
    std::vector<glm::vec3> WorldPoints() const;
};

}  // namespace Engine
