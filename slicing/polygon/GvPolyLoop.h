#pragma once
// One closed loop of cut points, projected into the cap plane and classified: an outer boundary
// turns right at its convex corners (walks clockwise, negative area) and a hole turns left, so
// the right ear-clipping pass would triangulate an outer boundary fully and a hole barely; a tie
// counts as a hole.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "slicing/LinkedLoop.h"
#include "slicing/polygon/GvEarClipper.h"

namespace Gorvane::ObjectSlicer::Polygon {

class GvPolyLoop {
public:
    LinkedLoop<std::int32_t>* edgeLoop = nullptr;  ///< vertex indices of the half, loop order
    std::vector<glm::vec2> polyVertices2D;         ///< projected point of every loop entry
    bool OuterLoop = false;
    bool Created = false;

    /// Every corner turns right and the walk goes once around: a strictly convex outer loop.
    /// Found on the first call (with the clipper's scratch space) and kept: most faces never
    /// ask (those with holes).
    bool Convex(const GvEarClipper& clipper) {
        if (m_convex < 0) {
            m_convex = OuterLoop && clipper.TurnDirection(polyVertices2D) < 0 &&
                       GvEarClipper::SingleLap(polyVertices2D);
        }
        return m_convex > 0;
    }
    /// For a loop whose points are set by hand: taken as not convex.
    void SetNotConvex() { m_convex = 0; }

    /// Projects the loop (world positions given in loop order) along `normal` and classifies it.
    /// A loop of 2 points or fewer, or without area, is neither created nor outer. (`clipper` is
    /// not used any more: `Convex` takes it when a face asks.)
    void Build(LinkedLoop<std::int32_t>* loop, std::span<const glm::vec3> worldPositions,
               const glm::vec3& normal, GvEarClipper& clipper);

    /// The shortest-arc rotation that turns `normal` into (0, 0, -1); for normal (0, 0, 1) a half
    /// turn about the x axis.
    static glm::quat ProjectionRotation(const glm::vec3& normal);
    /// Ear clipping of this loop: right = true for the right-turning pass (the pass that an outer
    /// loop gives more ears than its left pass, and a hole fewer).
    void MakeMesh(bool right, GvEarClipper& clipper, std::vector<std::int32_t>& out) const;

private:
    std::int8_t m_convex = 0;  ///< -1 not known yet, else whether Convex
};

}  // namespace Gorvane::ObjectSlicer::Polygon
