#pragma once
// A cutting plane in world space: unit normal n and distance d. A point p is on the positive side
// when n·p + d > 0, strictly, so a point exactly on the plane counts as negative.

#include <glm/glm.hpp>

namespace Gorvane::ObjectSlicer {

struct GvPlane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    GvPlane() = default;
    GvPlane(const glm::vec3& n, float d) : normal(n), distance(d) {}
    /// The plane through `point` with unit normal `n`.
    static GvPlane FromNormalAndPoint(const glm::vec3& n, const glm::vec3& point) {
        return GvPlane(n, -glm::dot(n, point));
    }

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(const glm::vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    /// The same plane seen from the other side (normal -n, distance -d).
    GvPlane Flipped() const { return GvPlane(-normal, -distance); }
};

}  // namespace Gorvane::ObjectSlicer
