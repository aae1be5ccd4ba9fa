#pragma once
// Items by position, found again by any position within the slicer's "same position" distance:
// cells far larger than that distance, hashed into buckets, so a look-up reads the one or few
// cells the query's reach touches. Reused from cut to cut: once warm it allocates nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Gorvane::ObjectSlicer {

class GvPositionHash {
public:
    /// Empties the hash for about `count` items.
    void Reset(std::size_t count) {
        std::size_t buckets = 16;
        while (buckets < count * 2) buckets <<= 1;
        m_mask = buckets - 1;
        m_head.assign(buckets, -1);
        m_next.clear();
        m_item.clear();
    }

    /// Files `item` under `p`; a position that is not finite is never the same as any, so it is
    /// not filed.
    void Add(const glm::vec3& p, std::int32_t item) {
        if (!Finite(p)) return;
        const std::size_t b = Bucket(Cell(p.x), Cell(p.y), Cell(p.z));
        m_next.push_back(m_head[b]);
        m_item.push_back(item);
        m_head[b] = std::int32_t(m_item.size() - 1);
    }

    /// Calls `f(item)` for every item filed within REACH of `p` on each axis (and maybe some
    /// more, and an item twice when two near cells share a bucket): `f` checks the position.
    template <class F>
    void ForNear(const glm::vec3& p, F&& f) const {
        if (!Finite(p) || m_head.empty()) return;
        const std::int64_t x0 = Cell(p.x - REACH), x1 = Cell(p.x + REACH);
        const std::int64_t y0 = Cell(p.y - REACH), y1 = Cell(p.y + REACH);
        const std::int64_t z0 = Cell(p.z - REACH), z1 = Cell(p.z + REACH);
        for (std::int64_t x = x0; x <= x1; ++x) {
            for (std::int64_t y = y0; y <= y1; ++y) {
                for (std::int64_t z = z0; z <= z1; ++z) {
                    for (std::int32_t k = m_head[Bucket(x, y, z)]; k >= 0;
                         k = m_next[std::size_t(k)]) {
                        f(m_item[std::size_t(k)]);
                    }
                }
            }
        }
    }

    /// Farther than any two positions the slicer takes for the same (about 0.00001 apart).
    static constexpr float REACH = 2e-5f;

private:
    static constexpr float INV_CELL = 4096.0f;
    static bool Finite(const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    static std::int64_t Cell(float v) {
        // Far coordinates share cells; a look-up then reads more items, never misses one.
        const float c = std::clamp(v * INV_CELL, -1e18f, 1e18f);
        const std::int64_t t = std::int64_t(c);
        return float(t) > c ? t - 1 : t;
    }
    std::size_t Bucket(std::int64_t x, std::int64_t y, std::int64_t z) const {
        std::uint64_t h = std::uint64_t(x) * 0x9E3779B97F4A7C15ull;
        h ^= std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
        h ^= std::uint64_t(z) * 0x165667B19E3779F9ull + (h >> 32);
        return std::size_t(h ^ (h >> 31)) & m_mask;
    }

    std::size_t m_mask = 0;
    std::vector<std::int32_t> m_head, m_next, m_item;
};

}  // namespace Gorvane::ObjectSlicer
