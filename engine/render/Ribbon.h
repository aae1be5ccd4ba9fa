#pragma once
// Builds the camera-facing strip that line and trail renderers draw: two vertices per point,
// spread across the strip's direction and the view direction, with the width and colour of
// that point. Internal to the renderers.

#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct RibbonStyle {
    float startWidth = 1.f;
    float endWidth = 1.f;
    float widthMultiplier = 1.f;
    AnimationCurve widthCurve;  // over 0..1 along the strip; overrides the two widths when set
    Color startColor = Color::White();
    Color endColor = Color::White();

    float WidthAt(float t) const;
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
};

class Ribbon {
public:
    /// Fills `mesh` with the strip through world points `points` seen from `eye`
    /// (`viewForward` is used where the strip runs straight at the eye). `loop` joins the
    /// last point to the first. Fewer than two usable points leave the mesh empty.
    static void Build(const std::vector<glm::vec3>& points, const RibbonStyle& style, bool loop,
                      const glm::vec3& eye, const glm::vec3& viewForward, Mesh& mesh);
    /// The box of the points grown by half the widest width.
    static Bounds BoundsOf(const std::vector<glm::vec3>& points, const RibbonStyle& style);
};

}  // namespace Engine
