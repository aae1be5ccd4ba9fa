#pragma once
// The gameplay kit's own spline: a chain of cubic Bezier curves edited in the scene, with a
// tangent mode per knot, an optional closed loop and optional evaluation by arc length. Control
// points are knot, handle, handle, knot, ...; curve c uses points 3c .. 3c+3 and knot i belongs to
// mode (i + 1) / 3. Points are kept in the object's local space; with `m_isInWorldSpace` the
// operations take and give world positions. The arc-length shares are computed once, when the
// component is created: later edits do not recompute them. Main thread only.

#include <glm/glm.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class Spline : public Engine::Behaviour {
public:
    enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

    static void Reflect(Engine::FieldList& f);
    /// Computes the per-curve shares of the length.
    void Awake() override;

    /// The point at t in [0, 1] (by arc length with distributed evaluation); world or local as
    /// the spline is set. A spline with fewer than four points gives its first point (or the
    /// origin when it has none).
    glm::vec3 GetPoint(float t) const;
    /// The first derivative at t by curve parameter, turned by the object's rotation (a
    /// direction: the object's position and scale do not enter it).
    glm::vec3 GetVelocity(float t) const;
    int CurveCount() const;
    int ControlPointCount() const { return static_cast<int>(m_points.size()); }
    const std::vector<glm::vec3>& Points() const { return m_points; }
    void SetPoints(std::vector<glm::vec3> points) { m_points = std::move(points); }
    /// The control point (world with `m_isInWorldSpace`); the origin for an index out of range.
    glm::vec3 GetControlPoint(int index) const;
    /// Moves a control point (a knot takes its handles along) and enforces its mode; an index out
    /// of range is ignored.
    void SetControlPoint(int index, glm::vec3 point);
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);
    bool Loop() const { return m_loop; }
    /// Switching it on closes the spline: the last knot becomes the first.
    void SetLoop(bool loop);
    /// Splits curve `curveIndex - 1` at its middle knot; nothing for 0 or an index past the end.
    void AddPointAtIndex(int curveIndex);
    /// Resets an empty spline.
    void InitSpline();
    /// Four points along x and two Free modes.
    void Reset();
    /// The sampled point nearest `position` (samples every step size of `accuracy`) and its t in
    /// `t` (-1 and the origin when no sample was taken).
    glm::vec3 FindClosestPoint(const glm::vec3& position, float& t, float accuracy) const;
    bool IsInWorldSpace() const { return m_isInWorldSpace; }
    bool ShowDirection() const { return m_showDirection; }
    bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
    Engine::Color GetDirectionColour() const { return m_directionColour; }
    float GetDirectionScale() const { return m_directionScale; }
    float GetDirectionStepSize() const { return 1.f / static_cast<float>(m_stepsPerCurve); }
    /// Per curve, its share of the whole length (empty before the component is created).
    const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }
    /// Recomputes the shares from the current points (what creation does).
    void ComputeDistribution();

    static glm::vec3 GetBezierPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                    float t);
    static glm::vec3 GetBezierFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                              glm::vec3 p3, float t);
    static glm::vec3 GetQuadraticPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
    /// Not clamped in t.
    static glm::vec3 GetQuadraticFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
    /// 0.2 for an accuracy of 0 or less, else 1 / accuracy kept in [0.001, 0.2].
    static float AccuracyToStepSize(float accuracy);
    /// Length by curve parameter (local space) between `from` and `to` (ordered and kept in
    /// [0, 1]), summed over pieces of (to - from) x the step size; 0 for an empty interval.
    float GetLengthApproximately(float from, float to, float accuracy) const;

    // Editor-set.
    std::vector<glm::vec3> m_points;
    std::vector<BezierControlPointMode> m_modes;
    bool m_loop = false;
    bool m_distributedEvaluation = false;
    bool m_isInWorldSpace = false;
    bool m_showDirection = false;
    Engine::Color m_directionColour{0.f, 1.f, 0.f, 1.f};
    int m_stepsPerCurve = 10;
    float m_directionScale = 0.5f;
    bool m_renderWhenNotSelected = false;

private:
    /// The local point at curve parameter b in [0, 1] over the whole chain.
    glm::vec3 LocalPointByParameter(float b) const;
    /// Curve index and local t for b in [0, 1].
    void Locate(float b, int& firstPoint, float& localT) const;
    /// b for arc-length share t.
    float DistributedParameter(float t) const;
    void EnforceMode(int index);

    std::vector<float> m_segmentDistribution;
};

}  // namespace TNGameplay
