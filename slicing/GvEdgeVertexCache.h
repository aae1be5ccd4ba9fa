#pragma once
// The new-vertex cache of one half: (vertex on this side, vertex on the other side) of a crossing
// edge -> index of the vertex made on it. Open addressing in one reused array, so a cut allocates
// nothing here once the table has grown to the size the meshes need.

#include <cstdint>
#include <vector>

#include "slicing/IndexVector.h"

namespace Gorvane::ObjectSlicer {

class GvEdgeVertexCache {
public:
    /// Empties the table, sized for at least `expected` entries; the table keeps the size it grew
    /// to, so cuts of similar meshes never grow it again.
    void Clear(std::size_t expected) {
        std::size_t cap = m_mask + 1;
        while (cap < expected * 2) cap <<= 1;
        if (m_slots.size() < cap) m_slots.resize(cap);
        m_mask = cap - 1;
        std::fill(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(cap), Slot{});
        m_count = 0;
    }
    /// The cached index, or -1.
    std::int32_t Find(const IndexVector& key) const {
        const std::uint64_t k = Key(key);
        for (std::size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.value < 0) return -1;
            if (s.key == k) return s.value;
        }
    }
    void Insert(const IndexVector& key, std::int32_t value) {
        if ((m_count + 1) * 2 > m_mask + 1) Grow();
        const std::uint64_t k = Key(key);
        for (std::size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.value < 0 || s.key == k) {
                if (s.value < 0) ++m_count;
                s.key = k;
                s.value = value;
                return;
            }
        }
    }
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t value = -1;
    };
    static std::uint64_t Key(const IndexVector& v) {
        return (std::uint64_t(std::uint32_t(v.From)) << 32) | std::uint32_t(v.To);
    }
    void Grow() {
        std::vector<Slot> old(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(m_mask + 1));
        const std::size_t cap = (m_mask + 1) * 2;
        m_slots.assign(cap, Slot{});
        m_mask = cap - 1;
        m_count = 0;
        for (const Slot& s : old) {
            if (s.value >= 0) {
                Insert(IndexVector(std::int32_t(s.key >> 32), std::int32_t(s.key & 0xffffffffu)),
                       s.value);
            }
        }
    }

    std::vector<Slot> m_slots = std::vector<Slot>(16);
    std::size_t m_mask = 15;
    std::size_t m_count = 0;
};

}  // namespace Gorvane::ObjectSlicer
