#pragma once
// A half-line from `origin` along the unit vector `direction` (camera picking, ray casts).

#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    /// `direction` is normalised (a zero direction stays +Z).
    Ray(const glm::vec3& origin_, const glm::vec3& direction_) : origin(origin_) {
        float len = glm::length(direction_);
        if (len > 0.f) direction = direction_ / len;
    }
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
