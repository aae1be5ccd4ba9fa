/*
 * Evaluates, measures and edits a chain of cubic curves stored as one flat point array in which
 * neighbouring curves share a knot. Evaluation turns a parameter over the whole chain into a curve
 * and a local t; with distributed evaluation, t first passes through the length shares that
 * ComputeDistribution filled. Moving a point or changing a mode ends in EnforceMode, which
 * rebuilds the handle opposite the edited one. In a loop, a change to the first or last knot or
 * mode is also carried over to the other.
 */
#include "gameplay/Kit/Splines/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(Spline, "TNGameplay.Spline");

namespace {

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

}  // namespace

void Spline::Reflect(Engine::FieldList& f) {
    f.Field("m_points", &Spline::m_points)
        .Field("m_modes", &Spline::m_modes)
        .Field("m_loop", &Spline::m_loop)
        .Field("m_distributedEvaluation", &Spline::m_distributedEvaluation)
        .Field("m_isInWorldSpace", &Spline::m_isInWorldSpace)
        .Field("m_showDirection", &Spline::m_showDirection)
        .Field("m_directionColour", &Spline::m_directionColour)
        .Field("m_stepsPerCurve", &Spline::m_stepsPerCurve)
        .Field("m_directionScale", &Spline::m_directionScale)
        .Field("m_renderWhenNotSelected", &Spline::m_renderWhenNotSelected);
}

void Spline::Awake() {
    ComputeDistribution();
}

// Every curve after the first knot adds three points: 4 points make 1 curve and 7 make 2. The
// integer division ignores leftover points, so 6 points still make 1.
int Spline::CurveCount() const {
    return m_points.empty() ? 0 : (static_cast<int>(m_points.size()) - 1) / 3;
}

glm::vec3 Spline::GetBezierPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = Clamp01(t);
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 Spline::GetBezierFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                           float t) {
    t = Clamp01(t);
    const float u = 1.f - t;
    return 3.f * u * u * (p1 - p0) + 6.f * u * t * (p2 - p1) + 3.f * t * t * (p3 - p2);
}

glm::vec3 Spline::GetQuadraticPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    t = Clamp01(t);
    const float u = 1.f - t;
    return u * u * p0 + 2.f * u * t * p1 + t * t * p2;
}

glm::vec3 Spline::GetQuadraticFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    return 2.f * (1.f - t) * (p1 - p0) + 2.f * t * (p2 - p1);
}

float Spline::AccuracyToStepSize(float accuracy) {
    // The negated test also catches NaN. Accuracy 100 gives a step of 0.01, and anything below 5
    // ends at 0.2.
    if (!(accuracy > 0.f)) return 0.2f;
    return std::clamp(1.f / accuracy, 0.001f, 0.2f);
}

// Needs at least one curve, which the callers check first. With 2 curves, b = 0.75 scales to 1.5,
// so the result is curve 1 (first point 3) at local t 0.5.
void Spline::Locate(float b, int& firstPoint, float& localT) const {
    const int k = CurveCount();
    b = Clamp01(b);
    int curve = static_cast<int>(std::floor(b * static_cast<float>(k)));
    localT = b * static_cast<float>(k) - static_cast<float>(curve);
    // b = 1 lands one curve past the last: it is the end of the last one.
    if (curve >= k) {
        curve = k - 1;
        localT = 1.f;
    }
    firstPoint = curve * 3;
}

glm::vec3 Spline::LocalPointByParameter(float b) const {
    if (CurveCount() < 1) return m_points.empty() ? glm::vec3(0.f) : m_points.front();
    int i = 0;
    float localT = 0.f;
    Locate(b, i, localT);
    return GetBezierPoint(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], localT);
}

// Walks along the shares until they cover t, then maps the rest linearly inside the curve reached.
// With shares 0.25 and 0.75, t = 0.5 passes the first curve and gives b = 0.5 + 0.5 * 0.25 / 0.75,
// about 0.667. This evens out the pace between curves, not within a single one.
float Spline::DistributedParameter(float t) const {
    const int k = CurveCount();
    // Shares that do not match the current curve count, as before Awake or after a curve was
    // added, cannot be applied, so t is used as a plain curve parameter.
    if (static_cast<int>(m_segmentDistribution.size()) != k) return t;
    const float perCurve = 1.f / static_cast<float>(k);
    float d = m_segmentDistribution[0];
    // A curve of no length takes no share of t: it is passed over, never divided by.
    float b = d > 0.f ? perCurve * t / d : 0.f;
    int i = 0;
    // The shares' float sum may fall just short of 1: the walk stops at the last curve (b is
    // clamped afterwards) instead of reading past the shares.
    while (d < t && i + 1 < k) {
        const float share = m_segmentDistribution[i + 1];
        b = perCurve * static_cast<float>(i + 1) + (share > 0.f ? perCurve * (t - d) / share : 0.f);
        d += share;
        ++i;
    }
    return b;
}

glm::vec3 Spline::GetPoint(float t) const {
    glm::vec3 local;
    if (CurveCount() < 1) {
        local = m_points.empty() ? glm::vec3(0.f) : m_points.front();
    } else if (t >= 1.f) {
        // The end is evaluated directly, so rounding in the share walk cannot leave t = 1 short of
        // the last knot.
        const std::size_t i = m_points.size() - 4;
        local = GetBezierPoint(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], 1.f);
    } else {
        local = LocalPointByParameter(m_distributedEvaluation ? DistributedParameter(t) : t);
    }
    return m_isInWorldSpace ? transform()->TransformPoint(local) : local;
}

// Here t is a plain curve parameter, without the shares GetPoint may apply. The derivative is
// taken by the local t of one curve and is not scaled by the curve count.
glm::vec3 Spline::GetVelocity(float t) const {
    if (CurveCount() < 1) return glm::vec3(0.f);
    int i = 0;
    float localT = 1.f;
    if (t >= 1.f)
        i = static_cast<int>(m_points.size()) - 4;
    else
        Locate(t, i, localT);
    const glm::vec3 derivative = GetBezierFirstDerivative(m_points[i], m_points[i + 1],
                                                          m_points[i + 2], m_points[i + 3], localT);
    return transform()->TransformDirection(derivative);
}

float Spline::GetLengthApproximately(float from, float to, float accuracy) const {
    const float a = std::max(std::min(from, to), 0.f);
    const float b = std::min(std::max(from, to), 1.f);
    // The step is a fraction of the interval, so the number of pieces depends on the accuracy
    // alone: at 100, both 0 to 1 and 0.25 to 0.5 are cut into 100 chords.
    const float h = (b - a) * AccuracyToStepSize(accuracy);
    // An empty interval (or a NaN bound) has no length; stepping by 0 would never end.
    if (!(h > 0.f)) return 0.f;
    float length = 0.f;
    glm::vec3 previous = LocalPointByParameter(a);
    // Counted steps, not a float sum, so rounding cannot add or drop a piece.
    const int steps = static_cast<int>(std::ceil((b - a) / h - 1e-4f));
    for (int s = 1; s < steps; ++s) {
        const float x = a + h * static_cast<float>(s);
        if (x >= b) break;
        const glm::vec3 p = LocalPointByParameter(x);
        length += glm::distance(previous, p);
        previous = p;
    }
    // The closing piece is added outside the loop so that the sum ends exactly at b.
    length += glm::distance(previous, LocalPointByParameter(b));
    return length;
}

void Spline::ComputeDistribution() {
    const int k = CurveCount();
    m_segmentDistribution.assign(static_cast<std::size_t>(std::max(k, 0)), 0.f);
    if (k < 1) return;
    // The whole chain gets 100 chords and each curve gets 100 of its own, so the shares add up to
    // roughly 1, not exactly. Lengths are local, so the object's scale does not enter them.
    const float total = GetLengthApproximately(0.f, 1.f, 100.f);
    for (int i = 0; i < k; ++i) {
        // A spline of no length shares t evenly among its curves.
        m_segmentDistribution[i] =
            total > 0.f
                ? GetLengthApproximately(static_cast<float>(i) / static_cast<float>(k),
                                         static_cast<float>(i + 1) / static_cast<float>(k), 100.f) /
                      total
                : 1.f / static_cast<float>(k);
    }
}

glm::vec3 Spline::GetControlPoint(int index) const {
    if (index < 0 || index >= ControlPointCount()) return glm::vec3(0.f);
    return m_isInWorldSpace ? transform()->TransformPoint(m_points[index]) : m_points[index];
}

void Spline::SetControlPoint(int index, glm::vec3 point) {
    const int count = ControlPointCount();
    if (index < 0 || index >= count) return;
    if (m_isInWorldSpace) point = transform()->InverseTransformPoint(point);
    // Indices divisible by three are knots. Their handles shift by the same delta, which keeps the
    // tangents, so delta has to be taken before the knot is overwritten. In a loop the two end
    // knots are one place: moving either moves the other, along with point 1 and the point before
    // the last.
    if (index % 3 == 0) {
        const glm::vec3 delta = point - m_points[index];
        if (m_loop && index == 0 && count > 2) {
            m_points[1] += delta;
            m_points[count - 2] += delta;
            m_points[count - 1] = point;
        } else if (m_loop && index == count - 1 && count > 2) {
            m_points[0] = point;
            m_points[1] += delta;
            m_points[index - 1] += delta;
        } else {
            if (index > 0) m_points[index - 1] += delta;
            if (index + 1 < count) m_points[index + 1] += delta;
        }
    }
    m_points[index] = point;
    EnforceMode(index);
}

Spline::BezierControlPointMode Spline::GetControlPointMode(int index) const {
    // A knot and the handles beside it share one mode: points 2, 3 and 4 all map to mode 1. The
    // sign of the index is tested separately because -1 would map to mode 0.
    const int mode = (index + 1) / 3;
    if (index < 0 || mode >= static_cast<int>(m_modes.size())) return BezierControlPointMode::Free;
    return m_modes[mode];
}

void Spline::SetControlPointMode(int index, BezierControlPointMode mode) {
    const int modeIndex = (index + 1) / 3;
    const int modes = static_cast<int>(m_modes.size());
    if (index < 0 || modeIndex >= modes) return;
    m_modes[modeIndex] = mode;
    // The first and last modes of a loop describe the same knot, so they are made equal before the
    // mode is enforced.
    if (m_loop) {
        if (modeIndex == 0)
            m_modes[modes - 1] = mode;
        else if (modeIndex == modes - 1)
            m_modes[0] = mode;
    }
    EnforceMode(index);
}

// Keeps the handle on the edited side and recomputes the opposite one through the knot. Editing
// point 2 keeps it and moves 4, editing 4 moves 2, and editing knot 3 keeps 2 and moves 4.
void Spline::EnforceMode(int index) {
    const int count = ControlPointCount();
    const int modeIndex = (index + 1) / 3;
    const int modes = static_cast<int>(m_modes.size());
    if (index < 0 || modeIndex >= modes || count < 4) return;
    const BezierControlPointMode mode = m_modes[modeIndex];
    // An end knot of an open spline has a handle on one side only, so there is no pair to enforce.
    if (mode == BezierControlPointMode::Free ||
        (!m_loop && (modeIndex == 0 || modeIndex == modes - 1)))
        return;
    const int middle = modeIndex * 3;
    if (middle >= count) return;
    int fixed = 0, enforced = 0;
    if (index <= middle) {
        fixed = middle - 1;
        // In a loop the neighbours wrap around the doubled end knot: with 7 points, knot 0 pairs
        // handle 5 with handle 1.
        if (fixed < 0) fixed = count - 2;
        enforced = middle + 1;
        if (enforced >= count) enforced = 1;
    } else {
        fixed = middle + 1;
        if (fixed >= count) fixed = 1;
        enforced = middle - 1;
        if (enforced < 0) enforced = count - 2;
    }
    const glm::vec3 centre = m_points[middle];
    glm::vec3 tangent = centre - m_points[fixed];
    // Mirrored uses the tangent as it is, giving equal lengths on both sides. Aligned changes only
    // the direction: with the kept handle 2 units from the knot and the other 3 units away, the
    // other ends up opposite, still 3 units away.
    if (mode == BezierControlPointMode::Aligned) {
        const float length = glm::length(tangent);
        // A handle on its knot has no direction to align to: keep the enforced one as it is.
        if (length <= 0.f) return;
        tangent *= glm::distance(centre, m_points[enforced]) / length;
    }
    m_points[enforced] = centre + tangent;
}

void Spline::SetLoop(bool loop) {
    m_loop = loop;
    if (loop && !m_modes.empty() && !m_points.empty()) {
        m_modes.back() = m_modes.front();
        // Writing point 0 back onto itself looks idle, but it runs the loop branch of
        // SetControlPoint, which copies the point onto the last knot and enforces the mode. That
        // branch needs m_loop to be set already.
        SetControlPoint(0, GetControlPoint(0));
    }
}

void Spline::AddPointAtIndex(int curveIndex) {
    const int count = ControlPointCount();
    // Point 3c must exist for the midpoint.
    if (curveIndex <= 0 || 3 * curveIndex >= count) return;
    // The new knot is the straight midpoint of the two knots, not a point on the curve, so the
    // shape changes. With 4 points and index 1, three points go in before point 2: old handle 1
    // still leaves the first knot, and old handle 2 becomes point 5, next to the last knot.
    const glm::vec3 m = (m_points[3 * curveIndex - 3] + m_points[3 * curveIndex]) * 0.5f;
    m_points.insert(m_points.begin() + (3 * curveIndex - 1),
                    {m - glm::vec3(1.f, 0.f, 0.f), m, m + glm::vec3(1.f, 0.f, 0.f)});
    m_modes.push_back(m_modes.empty() ? BezierControlPointMode::Free : m_modes.back());
    EnforceMode(ControlPointCount() - 4);
    if (m_loop) {
        m_points.back() = m_points.front();
        m_modes.back() = m_modes.front();
        EnforceMode(0);
    }
}

void Spline::InitSpline() {
    if (m_points.empty()) Reset();
}

// The four points hold two knots, hence two modes. The loop flag and the length shares are left as
// they were.
void Spline::Reset() {
    m_points = {{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {4.f, 0.f, 0.f}};
    m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

// The position must be in the space GetPoint returns, world or local as the spline is set.
// Accuracy 10 takes ten samples, from t = 0 to 0.9.
glm::vec3 Spline::FindClosestPoint(const glm::vec3& position, float& t, float accuracy) const {
    t = -1.f;
    glm::vec3 best(0.f);
    float bestDistance = std::numeric_limits<float>::infinity();
    const float step = AccuracyToStepSize(accuracy);
    const int samples = static_cast<int>(std::ceil(1.f / step - 1e-4f));
    for (int i = 0; i < samples; ++i) {
        const float s = step * static_cast<float>(i);
        const glm::vec3 p = GetPoint(s);
        const float d = glm::dot(p - position, p - position);
        // Squared distances order the samples just as well without a root. The strict comparison
        // keeps the lowest t on a tie and rejects NaN distances, which leave t at -1.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
            t = s;
        }
    }
    return best;
}

}  // namespace TNGameplay
