#pragma once
// The up direction the kit's spline followers turn with: the transform's up, -up, forward,
// -forward, -right or right for the choices UP, DOWN, FORWARD, BACKWARD, LEFT, RIGHT (0 .. 5);
// world up for any other value.

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

namespace TNGameplay {

inline glm::vec3 UpDirection(const Engine::Transform& t, int choice) {
    switch (choice) {
        case 0:
            return t.up();
        case 1:
            return -t.up();
        case 2:
            return t.forward();
        case 3:
            return -t.forward();
        case 4:
            return -t.right();
        case 5:
            return t.right();
        default:
            return glm::vec3(0.f, 1.f, 0.f);
    }
}

}  // namespace TNGameplay
