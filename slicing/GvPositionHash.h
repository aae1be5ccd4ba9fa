#pragma once
// Items by position, found again by any position within the slicer's "same position" distance:
// cells far larger than that distance, hashed into buckets, so a look-up reads the one or few
// cells the query's reach touches. Reused from cut to cut: once warm it allocates nothing, and a
// reset for as many items as before touches no bucket (a bucket counts only with the current
// stamp).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define GV_POSITION_HASH_SSE2 1
#endif

namespace Gorvane::ObjectSlicer {

class GvPositionHash {
public:
    /// Where a position sits in the grid: its own cell, and on each axis the range of cells that
    /// the reach around it touches (one cell for most positions). Worked out once, it serves both
    /// filing the position and looking it up.
    struct Cells {
        std::uint64_t own;  ///< the key of the cell the position lies in
        /// Per axis (x, y, z; the fourth is unused) the first and last cell of the reach.
        std::int32_t lo[4], hi[4];
        bool single;  ///< the reach stays inside the own cell
    };

    /// Empties the hash for about `count` items, without visiting the buckets.
    void Reset(std::size_t count) {
        std::size_t buckets = 16;
        unsigned bits = 4;
        while (buckets < count * 2) {
            buckets <<= 1;
            ++bits;
        }
        // A new stamp empties every bucket at once; the stamps are cleared only when it wraps.
        if (++m_stamp == 0) {
            std::fill(m_head.begin(), m_head.end(), Head{0, -1});
            m_stamp = 1;
        }
        if (m_head.size() != buckets) {
            m_shift = 64 - bits;
            m_head.assign(buckets, Head{0, -1});
        }
        m_used = 0;
        if (m_entries.size() < count) m_entries.resize(count);
        m_capacity = m_entries.size();
    }

    /// Room for `count` more items than are filed, so that filing them allocates nothing more.
    void Reserve(std::size_t count) {
        if (m_entries.size() < m_used + count) m_entries.resize(m_used + count);
        m_capacity = m_entries.size();
    }

    /// The cells of `p`; false for a position that is not finite, which is never the same as any
    /// and is neither filed nor found.
    [[gnu::always_inline]] static inline bool Locate(const glm::vec3& p, Cells& c) {
        return LocateWithin<false>(p, c);
    }
    /// Locate for a look-up that only asks for items at the slicer's "same position" (within
    /// SAME_REACH on each axis; ForCellsOf, its `f` checking the position): the same own cell,
    /// and a range of cells that more often stays inside it.
    [[gnu::always_inline]] static inline bool LocateSame(const glm::vec3& p, Cells& c) {
        return LocateWithin<true>(p, c);
    }

    /// Files `item` under `p`; a position that is not finite is never the same as any, so it is
    /// not filed.
    [[gnu::always_inline]] inline void Add(const glm::vec3& p, std::int32_t item) {
        Cells c;
        if (OwnKey(p, c.own)) Add(p, item, c);
    }
    /// Asks for the bucket `p` files under ahead of its Add: buckets are read at random, and
    /// filing many items from a table that other work pushed out of the nearest caches waits on
    /// every one. Filing loops ask for the item PREFETCH_AHEAD places on.
    [[gnu::always_inline]] inline void Prefetch(const glm::vec3& p) const {
        std::uint64_t key;
        if (OwnKey(p, key)) __builtin_prefetch(m_head.data() + Bucket(key), 1);
    }
    static constexpr std::int32_t PREFETCH_AHEAD = 16;
    /// Files `item` under `p`, whose cells `c` are (Locate gave true).
    [[gnu::always_inline]] inline void Add(const glm::vec3& p, std::int32_t item, const Cells& c) {
        Head& head = m_head[Bucket(c.own)];
        Put(p, item, c.own, First(head), head);
    }

    /// ForCellsOf(p, c, f), then Add(p, item, c), reading the own cell's bucket once when the
    /// reach stays in it.
    template <class F>
    [[gnu::always_inline]] inline void LookThenAdd(const glm::vec3& p, std::int32_t item,
                                                   const Cells& c, F&& f) {
        if (!c.single) {
            ForCells<false>(p, c, f);
            Add(p, item, c);
            return;
        }
        Head& head = m_head[Bucket(c.own)];
        const std::int32_t first = First(head);
        ForChain<false>(p, c.own, first, f);
        Put(p, item, c.own, first, head);
    }

    /// Calls `f(item)`, or `f(item, filed position)`, once for every item filed within REACH of
    /// `p` on each axis: `f` checks the position. The filed position is compared here, so `f`
    /// only sees items that may be the same; handing it on spares `f` a look-up of its own.
    template <class F>
    [[gnu::always_inline]] inline void ForNear(const glm::vec3& p, F&& f) const {
        Cells c;
        if (Locate(p, c)) ForNear(p, c, f);
    }
    /// ForNear for a position whose cells `c` are (Locate gave true).
    template <class F>
    [[gnu::always_inline]] inline void ForNear(const glm::vec3& p, const Cells& c, F&& f) const {
        ForCells<true>(p, c, f);
    }
    /// Calls `f(item, filed position)` for every item filed in the cells of `c`: all those
    /// within REACH of the position, and some farther, for an `f` that checks the position
    /// more tightly anyway.
    template <class F>
    [[gnu::always_inline]] inline void ForCellsOf(const glm::vec3& p, const Cells& c, F&& f) const {
        ForCells<false>(p, c, f);
    }

    /// Farther than any two positions the slicer takes for the same (about 0.00001 apart).
    static constexpr float REACH = 2e-5f;
    /// No two positions farther apart than this on an axis are the slicer's same position
    /// (squared distance below 9.99999944e-11, with room for the rounding of that sum).
    static constexpr float SAME_REACH = 1.01e-5f;
    /// Cells per unit; cell borders lie at (k - CELL_OFFSET) / INV_CELL for whole k, off the
    /// round coordinates (0, halves, powers of two) where cut planes and vertices often lie, so
    /// that most positions are far from a border.
    static constexpr float INV_CELL = 1024.0f;
    static constexpr float CELL_OFFSET = 0.3671875f;

private:
    /// Added to a scaled coordinate, makes the ones near the origin positive, so that rounding
    /// down is a plain conversion, and puts the cell borders where CELL_OFFSET says.
    static constexpr float BIAS = 32768.0f + CELL_OFFSET;
    /// REACH * INV_CELL (0.02048) and the rounding of the sums below (under 0.006 for sums
    /// below 65536).
    static constexpr float MARGIN = 0.035f;
    /// SAME_REACH * INV_CELL (0.01034) and the same rounding.
    static constexpr float SAME_MARGIN = 0.017f;
    /// Locate for REACH, or for SAME_REACH when `Same`.
    template <bool Same>
    [[gnu::always_inline]] static inline bool LocateWithin(const glm::vec3& p, Cells& c) {
        constexpr float margin = Same ? SAME_MARGIN : MARGIN;
        constexpr float reach = Same ? SAME_REACH : REACH;
#ifdef GV_POSITION_HASH_SSE2
        // All three axes at once while every one is near the origin; the same sums and roundings
        // as Span's, so the same cells.
        const __m128 f = Scaled(p);
        if (AllNear(f)) [[likely]] {
            const __m128i own = _mm_cvttps_epi32(f);
            const __m128i lo = _mm_cvttps_epi32(_mm_sub_ps(f, _mm_set1_ps(margin)));
            const __m128i hi = _mm_cvttps_epi32(_mm_add_ps(f, _mm_set1_ps(margin)));
            c.own = NearKey(own);
            c.single = _mm_movemask_epi8(_mm_cmpeq_epi32(lo, hi)) == 0xFFFF;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.lo), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.hi), hi);
            return true;
        }
#endif
        std::int32_t ox, oy, oz;
        if (!Span(p.x, c.lo[0], ox, c.hi[0], margin, reach) ||
            !Span(p.y, c.lo[1], oy, c.hi[1], margin, reach) ||
            !Span(p.z, c.lo[2], oz, c.hi[2], margin, reach))
            return false;
        c.own = Key(ox, oy, oz);
        c.single = c.lo[0] == c.hi[0] && c.lo[1] == c.hi[1] && c.lo[2] == c.hi[2];
        return true;
    }
    /// The key of the cell `p` lies in; false for a position that is not finite.
    [[gnu::always_inline]] static inline bool OwnKey(const glm::vec3& p, std::uint64_t& key) {
#ifdef GV_POSITION_HASH_SSE2
        const __m128 f = Scaled(p);
        if (AllNear(f)) [[likely]] {
            key = NearKey(_mm_cvttps_epi32(f));
            return true;
        }
#endif
        std::int32_t x, y, z;
        if (!Own(p.x, x) || !Own(p.y, y) || !Own(p.z, z)) return false;
        key = Key(x, y, z);
        return true;
    }
    /// A bucket's first entry, valid while its stamp is the hash's.
    struct Head {
        std::uint32_t stamp;
        std::int32_t first;
    };
    struct Entry {
        glm::vec3 p;
        std::int32_t item;
        std::int32_t next;
        std::uint64_t key;  ///< the cell's hash, before it is cut to a bucket
    };
    template <bool Reach, class F>
    [[gnu::always_inline]] inline void ForCells(const glm::vec3& p, const Cells& c, F& f) const {
        if (m_head.empty()) return;
        if (c.single) [[likely]] {
            ForCell<Reach>(p, c.own, f);
            return;
        }
        for (std::int32_t x = c.lo[0]; x <= c.hi[0]; ++x) {
            for (std::int32_t y = c.lo[1]; y <= c.hi[1]; ++y) {
                for (std::int32_t z = c.lo[2]; z <= c.hi[2]; ++z)
                    ForCell<Reach>(p, Key(x, y, z), f);
            }
        }
    }
    template <bool Reach, class F>
    [[gnu::always_inline]] inline void ForCell(const glm::vec3& p, std::uint64_t key, F& f) const {
        ForChain<Reach>(p, key, First(m_head[Bucket(key)]), f);
    }
    /// ForCell from the bucket's first entry `k`.
    template <bool Reach, class F>
    [[gnu::always_inline]] inline void ForChain(const glm::vec3& p, std::uint64_t key,
                                                std::int32_t k, F& f) const {
        const Entry* entries = m_entries.data();
        for (; k >= 0;) {
            const Entry& e = entries[k];
            k = e.next;
            // Another cell of the same bucket was or will be read on its own turn.
            if (e.key != key) continue;
            if constexpr (Reach) {
                const glm::vec3 d = glm::abs(e.p - p);
                if (!(d.x <= REACH && d.y <= REACH && d.z <= REACH)) continue;
            }
            if constexpr (std::is_invocable_v<F&, std::int32_t, const glm::vec3&>) {
                f(e.item, e.p);
            } else {
                f(e.item);
            }
        }
    }
    /// Files the item as the first one of `head`'s bucket, before `first`. The fields are read
    /// before anything is written: the entry's stores could otherwise alias them and make the
    /// compiler read them again.
    [[gnu::always_inline]] inline void Put(const glm::vec3& p, std::int32_t item, std::uint64_t key,
                                           std::int32_t first, Head& head) {
        const std::size_t used = m_used;
        const std::uint32_t stamp = m_stamp;
        if (used == m_capacity) [[unlikely]]
            Grow();
        Entry* const e = m_entries.data() + used;
        m_used = used + 1;
        head = {stamp, std::int32_t(used)};
        e->p = p;
        e->item = item;
        e->next = first;
        e->key = key;
    }
    /// More items than `Reset` was told of: rare, so kept out of `Add`.
    [[gnu::noinline]] void Grow() {
        m_entries.resize(m_entries.size() * 2 + 16);
        m_capacity = m_entries.size();
    }
    /// The cell of one coordinate. Far coordinates share cells (neighbours beyond 2^13, all
    /// beyond 2^20); a look-up then reads more items, never misses one. Rounding down is
    /// monotone, so every coordinate within REACH of v lands in Cell(v - REACH) ... Cell(v +
    /// REACH).
    static std::int32_t Cell(float v) {
        const float c = std::min(std::max(v * INV_CELL + BIAS, -1073741824.0f), 1073741824.0f);
        const std::int32_t t = std::int32_t(c);
        return t - std::int32_t(float(t) > c);
    }
    /// The scaled coordinate is positive and small: rounding down is a plain conversion.
    [[gnu::always_inline]] static inline bool Near(float f) {
        return f > 1.0f && f < 65534.0f;
    }
    /// Cell(v) and a range holding Cell(v - reach) ... Cell(v + reach); false for a coordinate
    /// that is not finite. Near the origin one sum gives all three: its distance from a border,
    /// with the margin (reach in cells, and room for rounding), decides. Farther out Cell itself
    /// decides.
    [[gnu::always_inline]] static inline bool Span(float v, std::int32_t& lo, std::int32_t& own,
                                                   std::int32_t& hi, float margin, float reach) {
        const float f = v * INV_CELL + BIAS;
        if (Near(f)) [[likely]] {
            own = std::int32_t(f);
            lo = std::int32_t(f - margin);
            hi = std::int32_t(f + margin);
            return true;
        }
        if (!std::isfinite(v)) return false;
        lo = Cell(v - reach);
        own = Cell(v);
        hi = Cell(v + reach);
        return true;
    }
    /// Cell(v); false for a coordinate that is not finite.
    [[gnu::always_inline]] static inline bool Own(float v, std::int32_t& own) {
        const float f = v * INV_CELL + BIAS;
        if (Near(f)) [[likely]] {
            own = std::int32_t(f);
            return true;
        }
        if (!std::isfinite(v)) return false;
        own = Cell(v);
        return true;
    }
    /// The cell's key: the cell numbers themselves while they fit in 16 bits (every cell near
    /// the origin), else a hash of them with the top bit set, which no cell near the origin has.
    static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z) {
        if ((std::uint32_t(x) | std::uint32_t(y) | std::uint32_t(z)) <= 0xFFFFu) [[likely]] {
            return std::uint64_t(std::uint32_t(x)) | std::uint64_t(std::uint32_t(z)) << 16 |
                   std::uint64_t(std::uint32_t(y)) << 32;
        }
        return FarKey(x, y, z);
    }
    [[gnu::noinline]] static std::uint64_t FarKey(std::int32_t x, std::int32_t y, std::int32_t z) {
        const std::uint64_t h = std::uint64_t(std::uint32_t(x)) * 0x9E3779B97F4A7C15ull ^
                                std::uint64_t(std::uint32_t(y)) * 0xC2B2AE3D27D4EB4Full ^
                                std::uint64_t(std::uint32_t(z)) * 0x165667B19E3779F9ull;
        return (h ^ (h >> 32)) | 1ull << 63;
    }
    /// The key's bucket: the top bits of a multiplicative hash, so that neighbouring cells
    /// spread.
    std::size_t Bucket(std::uint64_t key) const {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
#ifdef GV_POSITION_HASH_SSE2
    /// The scaled coordinates of Span, x, y, z and a zero lane that is always near.
    [[gnu::always_inline]] static inline __m128 Scaled(const glm::vec3& p) {
        // x and y in one load, z in another: a lane-wise set would go through the stack.
        const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p.x));
        const __m128 xyz = _mm_movelh_ps(xy, _mm_load_ss(&p.z));
        return _mm_add_ps(_mm_mul_ps(xyz, _mm_set1_ps(INV_CELL)), _mm_set1_ps(BIAS));
    }
    /// Near holds on every lane (false for a lane that is not a number).
    [[gnu::always_inline]] static inline bool AllNear(__m128 f) {
        const __m128 inside =
            _mm_and_ps(_mm_cmpgt_ps(f, _mm_set1_ps(1.0f)), _mm_cmplt_ps(f, _mm_set1_ps(65534.0f)));
        return _mm_movemask_ps(inside) == 0xF;
    }
    /// Key of the cell numbers x, y, z in the low lanes, each below 65534: x | y << 32 is the
    /// low half as it stands.
    [[gnu::always_inline]] static inline std::uint64_t NearKey(__m128i own) {
        const std::uint32_t z = std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(own, 2)));
        return std::uint64_t(_mm_cvtsi128_si64(own)) | std::uint64_t(z) << 16;
    }
#endif

    unsigned m_shift = 60;
    std::int32_t First(const Head& head) const {
        return head.stamp == m_stamp ? head.first : -1;
    }
    std::vector<Head> m_head;
    std::uint32_t m_stamp = 0;
    std::vector<Entry> m_entries;  ///< the filed items are m_entries[0, m_used)
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;  ///< m_entries.size(), in one field
};

}  // namespace Gorvane::ObjectSlicer
