/*
 * Evaluates a curve through control points and converts between distance along it and a segment
 * with its parameter. Position and tangent queries compute directly from the points, while length
 * and distance queries go through a table of cumulative world distances. The setters only mark
 * that table dirty; EnsureTable rebuilds it on the next query that needs it, so those queries must
 * call it before reading m_table. Control point handles write through SetLocalControlPoint and so
 * mark the table as well.
 */
#include "engine/math/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Spline, "Spline");

void Spline::Reflect(FieldList& f) {
    f.Field("m_points", &Spline::m_points).Field("m_interpolation", &Spline::m_interpolation);
}

// Checked against the current point count on each use, so a handle can stop being valid when
// SetLocalPoints shrinks the list. The handle keeps a plain pointer and must not be used after its
// spline is gone.
bool SplineControlPoint::IsValid() const {
    return m_spline != nullptr && m_index >= 0 && m_index < m_spline->ControlPointCount();
}

glm::vec3 SplineControlPoint::GetLocalPosition() const {
    if (!IsValid()) return glm::vec3(0.f);
    return m_spline->LocalPoints()[static_cast<std::size_t>(m_index)];
}

glm::vec3 SplineControlPoint::GetPosition() const {
    if (!IsValid()) return glm::vec3(0.f);
    return m_spline->transform()->TransformPoint(GetLocalPosition());
}

void SplineControlPoint::SetLocalPosition(const glm::vec3& local) {
    if (IsValid()) m_spline->SetLocalControlPoint(m_index, local);
}

void SplineControlPoint::SetPosition(const glm::vec3& world) {
    if (IsValid())
        m_spline->SetLocalControlPoint(m_index,
                                       m_spline->transform()->InverseTransformPoint(world));
}

void Spline::SetLocalPoints(std::vector<glm::vec3> points) {
    m_points = std::move(points);
    m_tableDirty = true;
}

void Spline::AddControlPoint(const glm::vec3& local) {
    m_points.push_back(local);
    m_tableDirty = true;
}

void Spline::SetLocalControlPoint(int index, const glm::vec3& local) {
    if (index < 0 || index >= ControlPointCount()) return;
    m_points[static_cast<std::size_t>(index)] = local;
    m_tableDirty = true;
}

void Spline::SetInterpolation(SplineInterpolation mode) {
    m_interpolation = mode;
    // The mode changes the curve's length between the same points, so the distances have to be
    // measured again.
    m_tableDirty = true;
}

std::optional<SplineSegment> Spline::GetFirstSegment() {
    if (SegmentCount() == 0) return std::nullopt;
    return SplineSegment(this, 0);
}

std::optional<SplineControlPoint> Spline::GetNextControlPoint(const SplineControlPoint& point) {
    if (point.GetSpline() != this || !point.IsValid() || point.Index() + 1 >= ControlPointCount())
        return std::nullopt;
    return SplineControlPoint(this, point.Index() + 1);
}

SplinePoint Spline::GetPointAtParameter(float u) const {
    const int segments = SegmentCount();
    if (segments == 0 || !std::isfinite(u)) return {};
    u = std::clamp(u, 0.f, static_cast<float>(segments));
    // The end of the spline belongs to the last segment at t = 1, not to a segment past it: with 4
    // points, u = 3 gives {2, 1} and u = 1.25 gives {1, 0.25}.
    int segment = std::min(static_cast<int>(std::floor(u)), segments - 1);
    return {segment, u - static_cast<float>(segment)};
}

glm::vec3 Spline::GetLocalPosition(const SplinePoint& point) const {
    if (m_points.empty()) return glm::vec3(0.f);
    const int last = ControlPointCount() - 1;
    // The inner max keeps the clamp's upper bound at 0 when there is a single point, where last -
    // 1 would be -1; that case then returns the point itself.
    const int i = std::clamp(point.segment, 0, std::max(last - 1, 0));
    if (last == 0) return m_points[0];
    const float t = std::clamp(point.t, 0.f, 1.f);
    const glm::vec3& p1 = m_points[static_cast<std::size_t>(i)];
    const glm::vec3& p2 = m_points[static_cast<std::size_t>(i + 1)];
    if (m_interpolation == SplineInterpolation::LINEAR) return p1 + (p2 - p1) * t;
    // The end points are mirrored so the curve leaves and reaches them along the end segments.
    const glm::vec3 p0 = i > 0 ? m_points[static_cast<std::size_t>(i - 1)] : 2.f * p1 - p2;
    const glm::vec3 p3 = i + 2 <= last ? m_points[static_cast<std::size_t>(i + 2)] : 2.f * p2 - p1;
    const float t2 = t * t, t3 = t2 * t;
    // Uniform Catmull-Rom: at t = 0 the sum reduces to p1 and at t = 1 to p2, so the curve passes
    // through the control points and neighbouring segments join.
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

// Derivative of GetLocalPosition with respect to t, in local space and not normalised. It uses the
// same mirrored end points and the same polynomial, so a change to one must be made in the other
// or tangents will no longer follow the curve.
glm::vec3 Spline::LocalDerivative(const SplinePoint& point) const {
    const int last = ControlPointCount() - 1;
    if (last < 1) return glm::vec3(0.f);
    const int i = std::clamp(point.segment, 0, last - 1);
    const float t = std::clamp(point.t, 0.f, 1.f);
    const glm::vec3& p1 = m_points[static_cast<std::size_t>(i)];
    const glm::vec3& p2 = m_points[static_cast<std::size_t>(i + 1)];
    if (m_interpolation == SplineInterpolation::LINEAR) return p2 - p1;
    const glm::vec3 p0 = i > 0 ? m_points[static_cast<std::size_t>(i - 1)] : 2.f * p1 - p2;
    const glm::vec3 p3 = i + 2 <= last ? m_points[static_cast<std::size_t>(i + 2)] : 2.f * p2 - p1;
    return 0.5f * ((-p0 + p2) + 2.f * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t +
                   3.f * (-p0 + 3.f * p1 - 3.f * p2 + p3) * t * t);
}

glm::vec3 Spline::ConvertToWorldPosition(const SplinePoint& point) const {
    return transform()->TransformPoint(GetLocalPosition(point));
}

glm::vec3 Spline::GetWorldTangent(const SplinePoint& point) const {
    glm::vec3 d = transform()->TransformVector(LocalDerivative(point));
    // The comparisons below are negated so that a NaN length also takes the fallback instead of
    // being divided by.
    const float len = glm::length(d);
    // Coincident points give no direction; fall back to the chord of the segment, then forward.
    if (!(len > 1e-6f)) {
        const int i = std::clamp(point.segment, 0, std::max(SegmentCount() - 1, 0));
        if (SegmentCount() > 0)
            d = transform()->TransformVector(m_points[static_cast<std::size_t>(i + 1)] -
                                             m_points[static_cast<std::size_t>(i)]);
        if (!(glm::length(d) > 1e-6f)) return transform()->forward();
        return glm::normalize(d);
    }
    return d / len;
}

// Two things make the table stale: a changed point or mode, which the setters flag, and a moved,
// turned or scaled object, which is found by comparing the matrix it was built with. With fewer
// than two points the table stays empty, which the callers test for.
void Spline::EnsureTable() {
    const glm::mat4 matrix = transform()->localToWorldMatrix();
    if (!m_tableDirty && matrix == m_tableMatrix) return;
    m_tableMatrix = matrix;
    m_tableDirty = false;
    m_table.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    // One entry per sample plus the leading 0: 2 segments give 129 entries, and entry 64 is the
    // distance at the second control point.
    m_table.reserve(static_cast<std::size_t>(segments * SAMPLES_PER_SEGMENT + 1));
    float total = 0.f;
    glm::vec3 previous = ConvertToWorldPosition({0, 0.f});
    m_table.push_back(0.f);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= SAMPLES_PER_SEGMENT; ++k) {
            const glm::vec3 p =
                ConvertToWorldPosition({s, static_cast<float>(k) / SAMPLES_PER_SEGMENT});
            // Adds straight chords between samples in world space, so non-uniform scale is
            // measured correctly, while a curved stretch comes out slightly shorter than its true
            // length.
            total += glm::length(p - previous);
            previous = p;
            m_table.push_back(total);
        }
    }
}

float Spline::GetLength() {
    EnsureTable();
    return m_table.empty() ? 0.f : m_table.back();
}

SplinePoint Spline::GetPointAtDistance(float distance) {
    EnsureTable();
    if (m_table.size() < 2) return {};
    const float length = m_table.back();
    if (!std::isfinite(distance) || distance <= 0.f || length <= 0.f) return {};
    if (distance >= length) return GetPointAtParameter(static_cast<float>(SegmentCount()));
    // Here distance lies strictly between 0 and the length, so the first entry greater than it
    // exists and is never entry 0, which makes hi - 1 a valid index. Taking the first greater
    // entry also steps over runs of equal distances left by coincident points.
    const auto it = std::upper_bound(m_table.begin(), m_table.end(), distance);
    const std::size_t hi = static_cast<std::size_t>(it - m_table.begin());
    const std::size_t lo = hi - 1;
    const float span = m_table[hi] - m_table[lo];
    const float within = span > 0.f ? (distance - m_table[lo]) / span : 0.f;
    // Entry numbers turn back into the curve parameter: a distance halfway between entries 96 and
    // 97 gives u = 96.5 / 64, about 1.508, which is segment 1 at t of about 0.508.
    const float u = (static_cast<float>(lo) + within) / SAMPLES_PER_SEGMENT;
    return GetPointAtParameter(u);
}

SplinePoint Spline::GetPointAtFraction(float fraction) {
    // std::clamp would let NaN through, so non-finite fractions become the start; this includes
    // positive infinity, which does not map to the end.
    if (!std::isfinite(fraction)) fraction = 0.f;
    return GetPointAtDistance(std::clamp(fraction, 0.f, 1.f) * GetLength());
}

float Spline::GetDistanceAtPoint(const SplinePoint& point) {
    EnsureTable();
    if (m_table.size() < 2) return 0.f;
    const float u = std::clamp(static_cast<float>(point.segment) + std::clamp(point.t, 0.f, 1.f),
                               0.f, static_cast<float>(SegmentCount())) *
                    SAMPLES_PER_SEGMENT;
    // Inverse of GetPointAtDistance. Stopping at the last but one entry keeps lo + 1 in range: at
    // the end of 2 segments u is 128, lo becomes 127 and within 1, which reads entry 128, the full
    // length.
    const std::size_t lo = std::min(static_cast<std::size_t>(u), m_table.size() - 2);
    const float within = u - static_cast<float>(lo);
    return m_table[lo] + (m_table[lo + 1] - m_table[lo]) * within;
}

}  // namespace Engine
