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
        m_entries.clear();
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
        if (std::size_t(key.From) >= m_heads.size()) m_heads.resize(std::size_t(key.From) + 1);
        Head& h = m_heads[std::size_t(key.From)];
        if (h.stamp != m_stamp) {
            h.stamp = m_stamp;
            h.first = -1;
        }
        for (std::int32_t e = h.first; e >= 0; e = m_entries[std::size_t(e)].next) {
            Entry& entry = m_entries[std::size_t(e)];
            if (entry.to == key.To) {
                entry.value = value;
                return;
            }
        }
        m_entries.push_back({key.To, value, h.first});
        h.first = std::int32_t(m_entries.size() - 1);
    }
    /// Insert for a key that Find has just reported missing: no search for an entry to replace.
    void InsertAbsent(const IndexVector& key, std::int32_t value) {
        if (std::size_t(key.From) >= m_heads.size()) m_heads.resize(std::size_t(key.From) + 1);
        Head& h = m_heads[std::size_t(key.From)];
        const std::int32_t next = h.stamp == m_stamp ? h.first : -1;
        h.stamp = m_stamp;
        h.first = std::int32_t(m_entries.size());
        m_entries.push_back({key.To, value, next});
    }
    std::size_t Count() const { return m_entries.size(); }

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
    std::vector<Head> m_heads;
    std::vector<Entry> m_entries;
    std::uint32_t m_stamp = 0;
};

}  // namespace Gorvane::ObjectSlicer
