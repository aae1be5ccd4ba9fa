/*
 * Turns a path of points into strip geometry. Build drops unusable points, measures the distance
 * along the rest, puts a vertex on either side of each and joins neighbouring pairs with two
 * triangles. BoundsOf works from the raw points and the style alone, so it needs no built mesh.
 */
#include "engine/render/Ribbon.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// The result is never negative, and a non-finite one becomes 0. Without a curve, widths 1 to 3
// with multiplier 2 give (1 + 2 * 0.25) * 2 = 3 at t = 0.25.
float RibbonStyle::WidthAt(float t) const {
    float w =
        widthCurve.length() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t;
    w *= widthMultiplier;
    return std::isfinite(w) ? std::max(w, 0.f) : 0.f;
}

void Ribbon::Build(const std::vector<glm::vec3>& input, const RibbonStyle& style, bool loop,
                   const glm::vec3& eye, const glm::vec3& viewForward, Mesh& mesh) {
    // Non-finite points would poison the whole strip; repeated points give no direction.
    std::vector<glm::vec3> points;
    points.reserve(input.size() + 1);
    for (const glm::vec3& p : input) {
        if (!Finite(p)) continue;
        // Compared with the last point kept, not the last one read, so a run of tiny steps
        // collapses until it has moved far enough.
        if (!points.empty() && glm::length(p - points.back()) < 1e-6f) continue;
        points.push_back(p);
    }
    // The first point is repeated as a separate last one, so t can reach 1 at the join. Two points
    // stay an open strip, as closing them would only retrace the segment.
    if (loop && points.size() > 2) points.push_back(points.front());
    // Cleared before the early return, so a path that became too short does not keep its old
    // strip.
    mesh.Clear();
    const std::size_t n = points.size();
    if (n < 2) return;

    // Running length from the start. Points at 0, 1 and 4 on a line get t = 0, 0.25 and 1, so
    // width, colour and texture follow distance, not point index.
    std::vector<float> along(n, 0.f);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();

    std::vector<glm::vec3> vertices;
    std::vector<Color> colors;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    vertices.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 dir;
        // Both ends of a closed loop are the same point, so they share the direction between its
        // two neighbours and the edges meet at the join.
        if (loop && (i == 0 || i == n - 1))
            dir = points[1] - points[n - 2];
        else if (i == 0)
            dir = points[1] - points[0];
        else if (i == n - 1)
            dir = points[n - 1] - points[n - 2];
        else
            dir = points[i + 1] - points[i - 1];
        glm::vec3 toEye = eye - points[i];
        glm::vec3 side = glm::cross(dir, toEye);
        // The cross product vanishes when the strip runs straight at the eye. The view direction,
        // world up and finally a fixed axis are tried in turn, so normalize does not get a zero
        // vector.
        if (glm::length(side) < 1e-8f) side = glm::cross(dir, -viewForward);
        if (glm::length(side) < 1e-8f) side = glm::cross(dir, glm::vec3(0, 1, 0));
        if (glm::length(side) < 1e-8f) side = glm::vec3(1, 0, 0);
        side = glm::normalize(side);
        const float t =
            total > 0.f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = style.WidthAt(t) * 0.5f;
        const Color c = style.ColorAt(t);
        glm::vec3 facing = glm::length(toEye) > 0.f ? glm::normalize(toEye) : -viewForward;
        vertices.push_back(points[i] + side * half);
        vertices.push_back(points[i] - side * half);
        colors.push_back(c);
        colors.push_back(c);
        uvs.emplace_back(t, 1.f);
        uvs.emplace_back(t, 0.f);
        normals.push_back(facing);
        normals.push_back(facing);
    }
    std::vector<std::uint32_t> tris;
    tris.reserve((n - 1) * 6);
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // a and b are the pair at point i, c and d the pair at the next. The first segment gives
        // 0, 2, 1 and 1, 2, 3, which wind the same way.
        const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        tris.insert(tris.end(), {a, c, b, b, c, d});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetColors(std::move(colors));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetTriangles(std::move(tris));
}

Bounds Ribbon::BoundsOf(const std::vector<glm::vec3>& points, const RibbonStyle& style) {
    Bounds b;
    bool any = false;
    for (const glm::vec3& p : points) {
        if (!Finite(p)) continue;
        // The first finite point seeds the box; encapsulating it instead would also take in the
        // default centre.
        if (!any) {
            b.center = p;
            b.extents = glm::vec3(0.f);
            any = true;
        } else {
            b.Encapsulate(p);
        }
    }
    float widest = std::max(style.WidthAt(0.f), style.WidthAt(1.f));
    for (const Keyframe& k : style.widthCurve.keys()) {
        if (std::isfinite(k.value)) widest = std::max(widest, k.value * style.widthMultiplier);
    }
    // Extents are half sizes and the strip can turn any way, so each axis grows by half the widest
    // width.
    b.extents += glm::vec3(widest * 0.5f);
    return b;
}

}  // namespace Engine
