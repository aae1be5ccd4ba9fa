#pragma once
// Generated primitive meshes with normals, tangents and texture coordinates, sized like the
// usual editor primitives: a unit cube, a sphere of radius 0.5, a capsule and a cylinder of
// height 2 and radius 0.5 along Y, a 10 x 10 plane facing +Y, and a unit quad facing -Z (towards
// a camera looking along +Z). Triangles are clockwise seen from outside.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class MeshPrimitives {
public:
    static constexpr int SPHERE_SEGMENTS = 24;  // around Y
    static constexpr int SPHERE_RINGS = 16;     // pole to pole
    static constexpr int CAPSULE_SEGMENTS = 24;
    static constexpr int CAPSULE_CAP_RINGS = 8;  // pole to equator, per cap
    static constexpr int CYLINDER_SEGMENTS = 24;
    static constexpr int PLANE_CELLS = 10;

    /// A new mesh of the primitive (the caller owns and may edit it).
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    /// One shared, cached mesh per primitive for renderers that name it ("mesh": "Cube").
    /// Editing it changes every user, as with any shared mesh.
    static std::shared_ptr<Mesh> Shared(PrimitiveType type);
    /// "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"; none for another name.
    static std::optional<PrimitiveType> FromName(const std::string& name);
    static const char* Name(PrimitiveType type);

    static std::shared_ptr<Mesh> Cube(const glm::vec3& size = glm::vec3(1.f));
    /// `segments` around Y, `rings` from pole to pole (at least 3 and 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = SPHERE_SEGMENTS,
                                        int rings = SPHERE_RINGS);
    /// `height` includes both caps (at least 2 x radius); `capRings` per cap.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f,
                                         int segments = CAPSULE_SEGMENTS,
                                         int capRings = CAPSULE_CAP_RINGS);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f,
                                          int segments = CYLINDER_SEGMENTS);
    /// Square on XZ facing +Y, `cells` x `cells` quads.
    static std::shared_ptr<Mesh> Plane(float size = 10.f, int cells = PLANE_CELLS);
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.f));
};

}  // namespace Engine
