#pragma once
// The new-vertex cache of one half: (vertex on this side, vertex on the other side) of a crossing
// edge -> index of the vertex made on it. Keyed by the first vertex through a flat per-vertex array
// (a vertex has only a few crossing edges), so a lookup reads memory near the triangle's own
// vertices instead of a random hash slot. Emptied in constant time by a stamp; once grown to the
// meshes' sizes a cut allocates nothing here.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "slicing/IndexVector.h"

namespace Gorvane::ObjectSlicer {

class GvEdgeVertexCache {
public:
    /// Empties the cache for keys whose first vertex is below `vertexCount`.
    void Clear(std::size_t vertexCount) {
        if (m_heads.size() < vertexCount) m_heads.resize(vertexCount, Head{});
        if (++m_stamp == 0) {
            std::fill(m_heads.begin(), m_heads.end(), Head{});
            m_stamp = 1;
        }
        m_count = 0;
    }
    /// The cached index, or -1.
    std::int32_t Find(const IndexVector& key) const {
        if (std::size_t(key.From) >= m_heads.size()) return -1;
        const Head& h = m_heads[std::size_t(key.From)];
        if (h.stamp != m_stamp) return -1;
        for (std::int32_t e = h.first; e >= 0; e = m_entries[std::size_t(e)].next) {
            const Entry& entry = m_entries[std::size_t(e)];
            if (entry.to == key.To) return entry.value;
        }
        return -1;
    }
    void Insert(const IndexVector& key, std::int32_t value) {
        if (std::size_t(key.From) < m_heads.size()) {
            Head& h = m_heads[std::size_t(key.From)];
            if (h.stamp == m_stamp) {
                for (std::int32_t e = h.first; e >= 0; e = m_entries[std::size_t(e)].next) {
                    Entry& entry = m_entries[std::size_t(e)];
                    if (entry.to == key.To) {
                        entry.value = value;
                        return;
                    }
                }
            }
        }
        InsertAbsent(key, value);
    }
    /// Insert for a key that Find has just reported missing: no search for an entry to replace.
    void InsertAbsent(const IndexVector& key, std::int32_t value) {
        if (std::size_t(key.From) >= m_heads.size() || m_count == m_room) [[unlikely]]
            Grow(key.From);
        Head& h = m_heads[std::size_t(key.From)];
        const std::int32_t next = h.stamp == m_stamp ? h.first : -1;
        h.stamp = m_stamp;
        h.first = std::int32_t(m_count);
        m_entries[m_count++] = {key.To, value, next};
    }
    std::size_t Count() const { return m_count; }

private:
    struct Head {
        std::uint32_t stamp = 0;
        std::int32_t first = -1;
    };
    struct Entry {
        std::int32_t to;
        std::int32_t value;
        std::int32_t next;
    };
    /// Room for one more entry and a head for `from`; off the look-up path, so that an insert
    /// stays a few instructions.
    [[gnu::noinline]] void Grow(std::int32_t from) {
        if (std::size_t(from) >= m_heads.size()) m_heads.resize(std::size_t(from) + 1);
        if (m_count == m_room) {
            m_entries.resize(std::max<std::size_t>(64, 2 * m_count));
            m_room = m_entries.size();
        }
    }

    std::vector<Head> m_heads;
    std::vector<Entry> m_entries;  ///< the first m_count are in use; the list only grows
    std::size_t m_count = 0;
    std::size_t m_room = 0;  ///< m_entries.size(), kept apart so an insert needs no division
    std::uint32_t m_stamp = 0;
};

}  // namespace Gorvane::ObjectSlicer
