#pragma once
// The compaction of a half: which vertices the result keeps, numbered in order, and the copying of
// each channel's kept entries, stretch by stretch where they come in long stretches.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gorvane::ObjectSlicer {

/// A stretch of consecutive kept vertices of a half: source vertices, or added ones (counted from
/// the first added one); never both.
struct GvGatherRun {
    std::int32_t start;
    std::int32_t count;
};

namespace Compaction {

/// make(i) for entry i: a random-access iterator over values made as they are read, so that a
/// list filled from it is allocated once and written once, without a fill first (the vertex types
/// zero themselves when made empty).
template <class F>
struct MadeIterator {
    using value_type = std::invoke_result_t<const F&, std::ptrdiff_t>;
    using iterator_category = std::random_access_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    F make;
    std::ptrdiff_t i;

    value_type operator*() const { return make(i); }
    MadeIterator& operator++() {
        ++i;
        return *this;
    }
    MadeIterator& operator--() {
        --i;
        return *this;
    }
    MadeIterator& operator+=(std::ptrdiff_t k) {
        i += k;
        return *this;
    }
    MadeIterator& operator-=(std::ptrdiff_t k) {
        i -= k;
        return *this;
    }
    bool operator<(const MadeIterator& o) const { return i < o.i; }
    MadeIterator operator++(int) {
        MadeIterator old = *this;
        ++i;
        return old;
    }
    MadeIterator operator+(std::ptrdiff_t k) const { return {make, i + k}; }
    std::ptrdiff_t operator-(const MadeIterator& o) const { return i - o.i; }
    bool operator==(const MadeIterator& o) const { return i == o.i; }
    bool operator!=(const MadeIterator& o) const { return i != o.i; }
};

/// Appends make(0), ..., make(count - 1) to `out`, each entry made once.
template <class T, class A, class F>
void AppendMade(std::vector<T, A>& out, std::size_t count, F make) {
    out.insert(out.end(), MadeIterator<F>{make, 0}, MadeIterator<F>{make, std::ptrdiff_t(count)});
}

/// values[at[i]] for entry i.
template <class T>
struct Pick {
    const T* values;
    const std::int32_t* at;
    T operator()(std::ptrdiff_t i) const { return values[at[i]]; }
};

#if defined(__SSE2__)
/// For each set of kept lanes among four (bit i: lane i kept): how many kept lanes come before
/// each lane, which lanes are kept (in order, the rest 0), and how many.
struct KeepTables {
    alignas(16) std::int32_t before[16][4];
    alignas(16) std::int32_t lane[16][4];
    std::int32_t count[16];
};
constexpr KeepTables MakeKeepTables() {
    KeepTables t{};
    for (int k = 0; k < 16; ++k) {
        int c = 0;
        for (int i = 0; i < 4; ++i) {
            t.before[k][i] = c;
            if (k & (1 << i)) t.lane[k][c++] = i;
        }
        t.count[k] = c;
    }
    return t;
}
inline constexpr KeepTables KEEP_TABLES = MakeKeepTables();
#endif

/// Numbers the kept vertices among marks[0 ... n) (0 kept, -1 not) in order from `used` on: the
/// mark of a kept vertex becomes its number (other marks are left meaningless) and kept[number]
/// its place in the range; `kept` may be written up to three entries past the last number, but
/// never past kept[used + n - 1]. Returns the next number. No branch on the marks: kept and
/// dropped vertices alternate in short stretches where split vertices are cut.
inline std::int32_t NumberKept(std::int32_t* marks, std::ptrdiff_t n, std::ptrdiff_t used,
                               std::int32_t* kept) {
    std::ptrdiff_t v = 0;
#if defined(__SSE2__)
    // Four marks at a time: their signs give the kept lanes, and tables give each lane's number
    // and the kept lanes' places, written four at a time (the entries past the kept ones are
    // written over next).
    __m128i place = _mm_setzero_si128();
    const __m128i four = _mm_set1_epi32(4);
    for (; v + 4 <= n; v += 4) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marks + v));
        const int k = ~_mm_movemask_ps(_mm_castsi128_ps(m)) & 15;
        const __m128i number = _mm_set1_epi32(std::int32_t(used));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(marks + v),
            _mm_add_epi32(number,
                          _mm_load_si128(reinterpret_cast<const __m128i*>(KEEP_TABLES.before[k]))));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(kept + used),
            _mm_add_epi32(place,
                          _mm_load_si128(reinterpret_cast<const __m128i*>(KEEP_TABLES.lane[k]))));
        place = _mm_add_epi32(place, four);
        used += KEEP_TABLES.count[k];
    }
#endif
    // 1 for a kept vertex, 0 for a dropped one.
    auto keep = [](std::int32_t mark) { return 1 + (mark >> 31); };
    for (; v < n; ++v) {
        const std::int32_t mark = marks[v];
        marks[v] = std::int32_t(used);
        kept[used] = std::int32_t(v);
        used += keep(mark);
    }
    return std::int32_t(used);
}

/// Adds k to each of values[0 ... n): four at a time where SSE2 is there.
inline void AddToEach(std::int32_t* values, std::size_t n, std::int32_t k) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi32(k);
    for (; i + 4 <= n; i += 4) {
        __m128i* const at = reinterpret_cast<__m128i*>(values + i);
        _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), add));
    }
#endif
    for (; i < n; ++i) values[i] += k;
}

/// Cuts kept[0 ... n) (rising numbers) into stretches of consecutive numbers, appended to `runs`.
/// Gives up (false) as soon as they prove short: then copying entry by entry is cheaper than
/// a block copy per stretch. `covered` counts the entries cut so far, over calls.
inline bool FindRuns(const std::int32_t* kept, std::size_t n, std::vector<GvGatherRun>& runs,
                     std::size_t& covered) {
    std::size_t i = 0;
    while (i < n) {
        // kept[j] - j is the same for every j of the stretch and grows after it (the numbers
        // rise), so the stretch's end is found by doubling steps and then halving them.
        const std::int32_t key = kept[i] - std::int32_t(i);
        std::size_t in = i, step = 1;
        while (in + step < n && kept[in + step] - std::int32_t(in + step) == key) {
            in += step;
            step *= 2;
        }
        std::size_t out = std::min(in + step, n);
        while (out - in > 1) {
            const std::size_t mid = in + (out - in) / 2;
            (kept[mid] - std::int32_t(mid) == key ? in : out) = mid;
        }
        runs.push_back({kept[i], std::int32_t(out - i)});
        covered += out - i;
        if (runs.size() * 8 > covered + 64) return false;
        i = out;
    }
    return true;
}

/// Which vertices of a half the result keeps, in order: `source` source vertices, then `added`
/// added ones, by number in `kept`; and, when the stretches of consecutive kept vertices are
/// long, those stretches (`sourceRuns` source ones first).
struct GatherPlan {
    const std::int32_t* kept;
    std::size_t source, added;
    const GvGatherRun* runs;  ///< null when the stretches are short
    std::size_t sourceRuns, runCount;
};

/// Numbers the kept vertices of a half, marks[0 ... sourceCount) the source ones and the rest up
/// to `total` the added ones, into the marks (see NumberKept; `kept` holds `total` entries), and
/// plans the copy of their channels. Kept vertices mostly come in long stretches (one side of the
/// plane): then every channel is copied stretch by stretch.
inline GatherPlan PlanGather(std::int32_t* marks, std::int32_t sourceCount, std::int32_t total,
                             std::int32_t* kept, std::vector<GvGatherRun>& runs) {
    const std::int32_t keptSource = NumberKept(marks, sourceCount, 0, kept);
    const std::int32_t keptAll =
        NumberKept(marks + sourceCount, total - sourceCount, keptSource, kept);
    GatherPlan plan{kept, std::size_t(keptSource), std::size_t(keptAll - keptSource), nullptr, 0,
                    0};
    runs.clear();
    std::size_t covered = 0;
    if (FindRuns(kept, plan.source, runs, covered)) {
        plan.sourceRuns = runs.size();
        if (FindRuns(kept + keptSource, plan.added, runs, covered)) {
            plan.runs = runs.data();
            plan.runCount = runs.size();
        }
    }
    return plan;
}

/// Appends the kept entries of one channel, its source values first.
template <class T>
void GatherKept(std::vector<T>& out, const T* source, const T* added, const GatherPlan& plan) {
    if (plan.runs != nullptr) {
        // One block copy per stretch, into entries made first. The vertex types are plain values
        // (floats and integers) whose copy constructor is only spelled out, so copying their
        // bytes is copying them; vector's own copy would go entry by entry.
        static_assert(std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T>);
        const std::size_t at = out.size();
        out.resize(at + plan.source + plan.added);
        T* to = out.data() + at;
        for (std::size_t r = 0; r < plan.runCount; ++r) {
            const T* first = (r < plan.sourceRuns ? source : added) + plan.runs[r].start;
            const std::size_t count = std::size_t(plan.runs[r].count);
            std::memcpy(static_cast<void*>(to), first, count * sizeof(T));
            to += count;
        }
        return;
    }
    const std::int32_t* addedKept = plan.kept + plan.source;
    AppendMade(out, plan.source, Pick<T>{source, plan.kept});
    AppendMade(out, plan.added, Pick<T>{added, addedKept});
}

}  // namespace Compaction
}  // namespace Gorvane::ObjectSlicer
