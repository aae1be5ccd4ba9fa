#pragma once
// A path through control points kept in this object's local space, evaluated by arc length so
// that a fraction or a distance maps to the same place however the points are spaced. Lengths
// and distances are in world units (the object's transform applies). The distance table is
// rebuilt lazily whenever a point moves or the transform changes.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Spline;

/// How the curve runs between control points: straight lines or a Catmull-Rom curve through them.
enum class SplineInterpolation { LINEAR = 0, CATMULL_ROM = 1 };

/// A place on a spline: the segment index and the curve parameter within it (0..1).
struct SplinePoint {
    int segment = 0;
    float t = 0.f;
};

/// One control point of a spline, by index. Reads of an out-of-range handle give the origin.
class SplineControlPoint {
public:
    SplineControlPoint() = default;
    SplineControlPoint(Spline* spline, int index) : m_spline(spline), m_index(index) {}
    bool IsValid() const;
    int Index() const { return m_index; }
    Spline* GetSpline() const { return m_spline; }
    glm::vec3 GetPosition() const;  // world
    void SetPosition(const glm::vec3& world);
    glm::vec3 GetLocalPosition() const;
    void SetLocalPosition(const glm::vec3& local);

private:
    Spline* m_spline = nullptr;
    int m_index = -1;
};

/// The stretch between two neighbouring control points.
class SplineSegment {
public:
    SplineSegment(Spline* spline, int index) : m_spline(spline), m_index(index) {}
    int Index() const { return m_index; }
    SplineControlPoint GetStartControlPoint() const { return {m_spline, m_index}; }
    SplineControlPoint GetEndControlPoint() const { return {m_spline, m_index + 1}; }

private:
    Spline* m_spline;
    int m_index;
};

class Spline : public Component {
public:
    static void Reflect(FieldList& f);

    int ControlPointCount() const { return static_cast<int>(m_points.size()); }
    int SegmentCount() const {
        return m_points.size() < 2 ? 0 : static_cast<int>(m_points.size()) - 1;
    }
    const std::vector<glm::vec3>& LocalPoints() const { return m_points; }
    void SetLocalPoints(std::vector<glm::vec3> points);
    void AddControlPoint(const glm::vec3& local);
    SplineControlPoint GetControlPoint(int index) { return {this, index}; }
    /// Out-of-range indices are ignored.
    void SetLocalControlPoint(int index, const glm::vec3& local);

    /// The first segment; none when the spline has fewer than two points.
    std::optional<SplineSegment> GetFirstSegment();
    /// The control point after `point`; none at the last one (or for a handle of another spline).
    std::optional<SplineControlPoint> GetNextControlPoint(const SplineControlPoint& point);

    SplineInterpolation interpolation() const { return m_interpolation; }
    void SetInterpolation(SplineInterpolation mode);

    /// World length along the curve; 0 with fewer than two points.
    float GetLength();
    /// The place at `fraction` (clamped to 0..1) of the length, measured along the curve.
    SplinePoint GetPointAtFraction(float fraction);
    /// The place `distance` world units (clamped to 0..length) from the start.
    SplinePoint GetPointAtDistance(float distance);
    /// The place at a raw curve parameter u in 0..SegmentCount (not uniform in distance).
    SplinePoint GetPointAtParameter(float u) const;
    /// World distance from the start to `point`.
    float GetDistanceAtPoint(const SplinePoint& point);

    glm::vec3 GetLocalPosition(const SplinePoint& point) const;
    /// Converts a spline point to a world position.
    glm::vec3 ConvertToWorldPosition(const SplinePoint& point) const;
    /// Unit world direction of travel at `point` (forward of the spline's transform when
    /// degenerate).
    glm::vec3 GetWorldTangent(const SplinePoint& point) const;
    glm::vec3 GetWorldPositionAtFraction(float fraction) {
        return ConvertToWorldPosition(GetPointAtFraction(fraction));
    }

    /// Samples per segment in the distance table.
    static constexpr int SAMPLES_PER_SEGMENT = 64;

private:
    void EnsureTable();
    glm::vec3 LocalDerivative(const SplinePoint& point) const;

    std::vector<glm::vec3> m_points;
    SplineInterpolation m_interpolation = SplineInterpolation::CATMULL_ROM;

    // Cumulative world distance at parameter k / SAMPLES_PER_SEGMENT.
    std::vector<float> m_table;
    bool m_tableDirty = true;
    glm::mat4 m_tableMatrix{1.f};
};

}  // namespace Engine
