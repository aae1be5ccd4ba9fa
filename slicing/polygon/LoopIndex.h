#pragma once
// One point of a cap polygon: the loop it comes from, its node in that loop's chain (whose value is
// the vertex index) and its projected 2D point.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "slicing/LinkedLoop.h"

namespace Gorvane::ObjectSlicer::Polygon {

class GvPolyLoop;

struct LoopIndex {
    GvPolyLoop* loop = nullptr;
    LoopNode<std::int32_t>* indexPointer = nullptr;
    glm::vec2 vector2d{0.0f};

    std::int32_t VertexIndex() const { return indexPointer->value; }
    std::string ToString() const { return std::to_string(VertexIndex()); }
};

/// A loop's points in loop order, as the items of a polygon walk.
struct LoopIndexCollection {
    GvPolyLoop* loop = nullptr;
    LinkedLoop<LoopIndex>* items = nullptr;
};

}  // namespace Gorvane::ObjectSlicer::Polygon
