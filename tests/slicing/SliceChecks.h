#pragma once
// Geometric checks shared by the slicing tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "slicing/GvMeshData.h"
#include "slicing/GvMeshDataDissector.h"
#include "slicing/IGvSliceAdapter.h"
#include "support/SliceTestMeshes.h"

namespace SliceChecks {

using namespace Gorvane::ObjectSlicer;

inline std::shared_ptr<const IGvSliceAdapter> Identity(const GvMeshData& m) {
    return std::make_shared<GvAffineSliceAdapter>(glm::mat4(1.0f), m.Vertices);
}

/// Bit-exact position key.
inline std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> Key(const glm::vec3& p) {
    std::uint32_t x, y, z;
    std::memcpy(&x, &p.x, 4);
    std::memcpy(&y, &p.y, 4);
    std::memcpy(&z, &p.z, 4);
    return {x, y, z};
}

/// Empty when every edge, by position, is used as often in one direction as in the other;
/// otherwise a description of the first open edge. Positions count as equal the way the slicer
/// counts them (closer than about 0.00001), so rounding noise between two crossings of one point
/// does not count as a hole.
inline std::string OpenEdge(const GvMeshData& m) {
    // Weld positions: union vertices whose distance is below the slicer's equality distance.
    const std::size_t n = m.Vertices.size();
    std::vector<std::size_t> parent(n);
    for (std::size_t i = 0; i < n; ++i) parent[i] = i;
    auto find = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    constexpr float CELL = 2e-5f;
    auto cellOf = [&](const glm::vec3& p) {
        return std::make_tuple(std::int64_t(std::floor(p.x / CELL)),
                               std::int64_t(std::floor(p.y / CELL)),
                               std::int64_t(std::floor(p.z / CELL)));
    };
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::vector<std::size_t>> grid;
    for (std::size_t i = 0; i < n; ++i) grid[cellOf(m.Vertices[i])].push_back(i);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [cx, cy, cz] = cellOf(m.Vertices[i]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = grid.find({cx + dx, cy + dy, cz + dz});
                    if (it == grid.end()) continue;
                    for (std::size_t j : it->second) {
                        const glm::vec3 d = m.Vertices[i] - m.Vertices[j];
                        if (glm::dot(d, d) < 9.99999944e-11f) parent[find(i)] = find(j);
                    }
                }
    }
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& sub : m.SubMeshes) {
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            for (int e = 0; e < 3; ++e) {
                const std::size_t a = find(std::size_t(sub[k + std::size_t(e)]));
                const std::size_t b = find(std::size_t(sub[k + std::size_t((e + 1) % 3)]));
                if (a == b) continue;
                if (a < b)
                    ++edges[{a, b}];
                else
                    --edges[{b, a}];
            }
        }
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) {
            const glm::vec3 a = m.Vertices[edge.first], b = m.Vertices[edge.second];
            return "open edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
                   std::to_string(a.z) + ") - (" + std::to_string(b.x) + "," + std::to_string(b.y) +
                   "," + std::to_string(b.z) + ") balance " + std::to_string(balance);
        }
    }
    return {};
}

template <class T>
bool FiniteValues(const std::optional<std::vector<T>>& channel) {
    if (!channel) return true;
    for (const T& v : *channel) {
        for (int k = 0; k < T::length(); ++k) {
            if (!std::isfinite(float(v[k]))) return false;
        }
    }
    return true;
}

/// Empty when no channel holds NaN or infinity, and every present channel has one entry per vertex.
inline std::string BadChannel(const GvMeshData& m) {
    const std::string invariants = m.Validate();
    if (!invariants.empty()) return invariants;
    for (const auto& p : m.Vertices) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "Vertices";
    }
    if (!FiniteValues(m.Normals)) return "Normals";
    if (!FiniteValues(m.Colors)) return "Colors";
    if (!FiniteValues(m.UV)) return "UV";
    if (!FiniteValues(m.UV2)) return "UV2";
    if (!FiniteValues(m.UV3)) return "UV3";
    if (!FiniteValues(m.UV4)) return "UV4";
    if (!FiniteValues(m.Tangents)) return "Tangents";
    if (m.BoneWeights) {
        for (const auto& bw : *m.BoneWeights) {
            for (float w : bw.weight) {
                if (!std::isfinite(w)) return "BoneWeights";
            }
        }
    }
    return {};
}

}  // namespace SliceChecks
