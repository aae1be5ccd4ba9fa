#pragma once
// Axis-aligned box as centre and half-size; mesh bounds and renderer world bounds.

#include <algorithm>
#include <glm/glm.hpp>

namespace Engine {

struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    Bounds() = default;
    /// From centre and full size, as the editor writes it.
    Bounds(const glm::vec3& center_, const glm::vec3& size)
        : center(center_), extents(size * 0.5f) {}

    glm::vec3 size() const { return extents * 2.f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(const glm::vec3& p) const {
        glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        glm::vec3 d = glm::abs(center - b.center), e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    /// The box that holds this one after `m` (an affine matrix) moved it.
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.f));
        glm::vec3 e{0.f};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        }
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
