#pragma once
// Items by position, found again by any position within the slicer's "same position" distance:
// cells far larger than that distance, hashed into buckets, so a look-up reads the one or few
// cells the query's reach touches. Reused from cut to cut: once warm it allocates nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <type_traits>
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
        m_used = 0;
        if (m_entries.size() < count) m_entries.resize(count);
    }

    /// Files `item` under `p`; a position that is not finite is never the same as any, so it is
    /// not filed.
    [[gnu::always_inline]] inline void Add(const glm::vec3& p, std::int32_t item) {
        if (!Finite(p)) return;
        const std::uint64_t key = Key(Cell(p.x), Cell(p.y), Cell(p.z));
        const std::size_t b = std::size_t(key) & m_mask;
        if (m_used == m_entries.size()) Grow();
        m_entries[m_used] = {p, item, m_head[b], key};
        m_head[b] = std::int32_t(m_used++);
    }

    /// Calls `f(item)`, or `f(item, filed position)`, once for every item filed within REACH of
    /// `p` on each axis: `f` checks the position. The filed position is compared here, so `f`
    /// only sees items that may be the same; handing it on spares `f` a look-up of its own.
    template <class F>
    [[gnu::always_inline]] inline void ForNear(const glm::vec3& p, F&& f) const {
        if (!Finite(p) || m_head.empty()) return;
        // The cells the box p +- REACH touches: p's own, and on each axis the neighbour whose
        // border lies within REACH.
        const std::int32_t x0 = Cell(p.x - REACH), x1 = Cell(p.x + REACH);
        const std::int32_t y0 = Cell(p.y - REACH), y1 = Cell(p.y + REACH);
        const std::int32_t z0 = Cell(p.z - REACH), z1 = Cell(p.z + REACH);
        const Entry* entries = m_entries.data();
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t y = y0; y <= y1; ++y) {
                for (std::int32_t z = z0; z <= z1; ++z) {
                    const std::uint64_t key = Key(x, y, z);
                    for (std::int32_t k = m_head[std::size_t(key) & m_mask]; k >= 0;) {
                        const Entry& e = entries[k];
                        k = e.next;
                        // Another cell of the same bucket was or will be read on its own turn.
                        if (e.key != key) continue;
                        const glm::vec3 d = glm::abs(e.p - p);
                        if (d.x <= REACH && d.y <= REACH && d.z <= REACH) {
                            if constexpr (std::is_invocable_v<F&, std::int32_t, const glm::vec3&>) {
                                f(e.item, e.p);
                            } else {
                                f(e.item);
                            }
                        }
                    }
                }
            }
        }
    }

    /// Farther than any two positions the slicer takes for the same (about 0.00001 apart).
    static constexpr float REACH = 2e-5f;

private:
    static constexpr float INV_CELL = 4096.0f;
    struct Entry {
        glm::vec3 p;
        std::int32_t item;
        std::int32_t next;
        std::uint64_t key;  ///< the cell's hash, before it is cut to a bucket
    };
    /// More items than `Reset` was told of: rare, so kept out of `Add`.
    [[gnu::noinline]] void Grow() { m_entries.resize(m_entries.size() * 2 + 16); }
    static bool Finite(const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    static std::int32_t Cell(float v) {
        // Far coordinates (beyond 2^18) share cells; a look-up then reads more items, never
        // misses one. The clamp and the rounding down compile to a few instructions, no branch.
        const float c = std::min(std::max(v * INV_CELL, -1073741824.0f), 1073741824.0f);
        const std::int32_t t = std::int32_t(c);
        return t - std::int32_t(float(t) > c);
    }
    static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z) {
        const std::uint64_t h = std::uint64_t(std::uint32_t(x)) * 0x9E3779B97F4A7C15ull ^
                                std::uint64_t(std::uint32_t(y)) * 0xC2B2AE3D27D4EB4Full ^
                                std::uint64_t(std::uint32_t(z)) * 0x165667B19E3779F9ull;
        return h ^ (h >> 32);
    }

    std::size_t m_mask = 0;
    std::vector<std::int32_t> m_head;
    std::vector<Entry> m_entries;  ///< the filed items are m_entries[0, m_used)
    std::size_t m_used = 0;
};

}  // namespace Gorvane::ObjectSlicer
