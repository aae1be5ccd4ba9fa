#include "slicing/polygon/GvSweepTriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gorvane::ObjectSlicer::Polygon {
namespace {
inline double Cross(const glm::dvec2& a, const glm::dvec2& b) {
    return a.x * b.y - a.y * b.x;
}
/// The order of (sort key, position) pairs, written out: C++20's pair comparison goes through a
/// three-way comparison that costs the sort a third of its time.
inline bool KeyLess(const std::pair<std::uint64_t, std::int32_t>& a,
                    const std::pair<std::uint64_t, std::int32_t>& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}
// The stitch's point arithmetic on both coordinates at once where SSE2 is there, else on glm
// vectors (Cross then is the one above): each lane does the double operation the glm code does,
// and Cross subtracts the same two products, so the answers are the same bits either way.
#if defined(__SSE2__)
using Point2 = __m128d;
[[gnu::always_inline]] inline Point2 LoadPoint(const glm::dvec2& p) {
    return _mm_loadu_pd(&p.x);
}
[[gnu::always_inline]] inline Point2 Sub(Point2 a, Point2 b) {
    return _mm_sub_pd(a, b);
}
[[gnu::always_inline]] inline Point2 Add(Point2 a, Point2 b) {
    return _mm_add_pd(a, b);
}
/// a.x * b.y - a.y * b.x.
[[gnu::always_inline]] inline double Cross(Point2 a, Point2 b) {
    const __m128d m = _mm_mul_pd(a, _mm_shuffle_pd(b, b, 1));
    return _mm_cvtsd_f64(_mm_sub_sd(m, _mm_unpackhi_pd(m, m)));
}
/// The float point in double (exact), stored at `to` too.
[[gnu::always_inline]] inline Point2 Widen(const glm::vec2& q, glm::dvec2& to) {
    const Point2 d =
        _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&q.x))));
    _mm_storeu_pd(&to.x, d);
    return d;
}
[[gnu::always_inline]] inline Point2 Zero2() {
    return _mm_setzero_pd();
}
[[gnu::always_inline]] inline bool BothZero(Point2 v) {
    return _mm_movemask_pd(_mm_cmpeq_pd(v, _mm_setzero_pd())) == 3;
}
[[gnu::always_inline]] inline glm::dvec2 ToDvec2(Point2 v) {
    glm::dvec2 out;
    _mm_storeu_pd(&out.x, v);
    return out;
}
#else
using Point2 = glm::dvec2;
inline Point2 LoadPoint(const glm::dvec2& p) {
    return p;
}
inline Point2 Sub(const Point2& a, const Point2& b) {
    return a - b;
}
inline Point2 Add(const Point2& a, const Point2& b) {
    return a + b;
}
inline Point2 Widen(const glm::vec2& q, glm::dvec2& to) {
    to = glm::dvec2(q);
    return to;
}
inline Point2 Zero2() {
    return Point2(0.0);
}
inline bool BothZero(const Point2& v) {
    return v.x == 0.0 && v.y == 0.0;
}
inline glm::dvec2 ToDvec2(const Point2& v) {
    return v;
}
#endif

/// A float's bits turned so that unsigned order is the floats' order (-0 taken as +0).
inline std::uint32_t SortBits(float v) {
    v += 0.0f;
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
}  // namespace

bool GvSweepTriangulator::Prepare(std::span<const glm::vec2> points,
                                  std::span<const std::int32_t> loopStarts) {
    const std::int32_t n = std::int32_t(points.size());
    const std::size_t loops = loopStarts.size() < 2 ? 0 : loopStarts.size() - 1;
    if (loops == 0 || n < 3 || loopStarts[0] != 0 || loopStarts[loops] != n) return false;
    m_p.resize(std::size_t(n));
    m_next.resize(std::size_t(n));
    m_prev.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const glm::vec2 p = points[std::size_t(i)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        m_p[std::size_t(i)] = glm::dvec2(p);
    }
    // The sweep wants the polygon's inside on the left of every edge: the outer loop counter-
    // clockwise, the holes clockwise. Loops that walk the other way are walked backwards.
    m_area = 0.0;
    for (std::size_t k = 0; k < loops; ++k) {
        const std::int32_t begin = loopStarts[k], end = loopStarts[k + 1];
        if (end - begin < 3) return false;
        double twice = 0.0;
        for (std::int32_t i = begin; i + 1 < end; ++i)
            twice += Cross(m_p[std::size_t(i)], m_p[std::size_t(i + 1)]);
        twice += Cross(m_p[std::size_t(end - 1)], m_p[std::size_t(begin)]);
        if (!(twice != 0.0) || !std::isfinite(twice)) return false;
        if (k == 0) m_flip = twice < 0.0;
        m_area += k == 0 ? std::abs(twice) * 0.5 : -std::abs(twice) * 0.5;
        const bool backwards = k == 0 ? twice < 0.0 : twice > 0.0;
        std::int32_t* ahead = (backwards ? m_prev : m_next).data();
        std::int32_t* back = (backwards ? m_next : m_prev).data();
        for (std::int32_t i = begin; i < end; ++i) {
            ahead[i] = i + 1;
            back[i] = i - 1;
        }
        ahead[end - 1] = begin;
        back[begin] = end - 1;
    }
    return m_area > 0.0;
}

bool GvSweepTriangulator::Stitch(std::span<const glm::vec2> points,
                                 std::span<const std::int32_t> loopStarts,
                                 std::vector<std::int32_t>& triangles, bool append) {
    const bool ok = StitchPoints(points, loopStarts, triangles, append);
    if (!ok && !append) triangles.clear();
    return ok;
}

bool GvSweepTriangulator::StitchPoints(std::span<const glm::vec2> points,
                                       std::span<const std::int32_t> loopStarts,
                                       std::vector<std::int32_t>& triangles, bool append) {
    if (!stitchRings || loopStarts.size() != 3) return false;
    // What Prepare and the band's set-up find, in one pass per loop and without the neighbour
    // lists (the band steps along the loops by position): the points in double, whether they
    // are finite, each loop's area and first point in sweep order, and the hole's centre. The
    // sums run in the same order, so the answers are the same to the bit.
    const std::int32_t n = std::int32_t(points.size());
    if (n < 3 || loopStarts[0] != 0 || loopStarts[2] != n) return false;
    m_p.resize(std::size_t(n));
    glm::dvec2* const p = m_p.data();
    const glm::vec2* const in = points.data();
    std::int32_t tops[2];
    double twice[2];
    glm::dvec2 c(0.0);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::int32_t begin = loopStarts[k], end = loopStarts[k + 1];
        if (end - begin < 3) return false;
        const Point2 first = Widen(in[begin], p[begin]);
        // x - x is 0 for a finite x and NaN otherwise: summed over the loop, 0 for a finite one.
        Point2 spread = Sub(first, first);
        Point2 last = first;
        // The sweep order compared on the floats: widening keeps their order.
        glm::vec2 top = in[begin];
        std::int32_t topAt = begin;
        double sum = 0.0;
        Point2 centre = Add(Zero2(), first);  // as a sum from zero has it
        for (std::int32_t i = begin + 1; i < end; ++i) {
            const glm::vec2 f = in[i];
            const Point2 a = Widen(f, p[i]);
            spread = Add(spread, Sub(a, a));
            sum += Cross(last, a);
            last = a;
            centre = Add(centre, a);
            if (f.y > top.y || (f.y == top.y && f.x < top.x)) {
                top = f;
                topAt = i;
            }
        }
        if (!BothZero(spread)) return false;
        sum += Cross(last, first);
        if (!(sum != 0.0) || !std::isfinite(sum)) return false;
        twice[k] = sum;
        tops[k] = topAt;
        if (k == 1) c = ToDvec2(centre);
    }
    const bool outerBackwards = twice[0] < 0.0;
    const bool holeBackwards = twice[1] > 0.0;
    m_flip = outerBackwards;
    m_area = std::abs(twice[0]) * 0.5 + -std::abs(twice[1]) * 0.5;
    if (!(m_area > 0.0)) return false;
    c /= double(loopStarts[2] - loopStarts[1]);
    // Replacing, the list keeps what it had up to the band's size, which is written over.
    const std::size_t before = append ? triangles.size() : 0;
    triangles.resize(before + std::size_t(n) * 3);
    m_out = triangles.data() + before;
    m_outEnd = triangles.data() + triangles.size();
    m_overflow = false;
    m_sum = 0.0;
    // The sweep walks the outer loop counter-clockwise and the hole clockwise (see Prepare).
    if (StitchBand(loopStarts, tops, outerBackwards, holeBackwards, c) && m_out == m_outEnd &&
        std::abs(m_sum - m_area) <= 1e-6 * m_area)
        return true;
    triangles.resize(before);
    return false;
}

bool GvSweepTriangulator::Band(std::vector<std::int32_t>& triangles, std::size_t before,
                               std::span<const std::int32_t> loopStarts) {
    // n points in an outer loop and one hole: n triangles.
    m_out = triangles.data() + before;
    m_outEnd = triangles.data() + triangles.size();
    m_overflow = false;
    m_sum = 0.0;
    return Stitch(loopStarts) && m_out == m_outEnd && std::abs(m_sum - m_area) <= 1e-6 * m_area;
}

bool GvSweepTriangulator::Run(std::span<const glm::vec2> points,
                              std::span<const std::int32_t> loopStarts,
                              std::vector<std::int32_t>& triangles, bool stitch) {
    if (!Prepare(points, loopStarts)) return false;
    const std::int32_t n = std::int32_t(points.size());
    const std::size_t loops = loopStarts.size() - 1;

    // A triangulation of n points in `loops` loops has n + 2 loops - 4 triangles: the output is
    // sized for them once and written in place; one more is a failure.
    const std::size_t before = triangles.size();
    const std::size_t expected = std::size_t(n + 2 * std::int32_t(loops) - 4) * 3;
    triangles.resize(before + expected);
    if (stitch && stitchRings && loops == 2 && Band(triangles, before, loopStarts)) return true;

    // Sweep order: higher first, then further left, then lower position. The order of (y, x) is
    // the order of one 64-bit key (the bits of a float, flipped so they sort as unsigned), so the
    // sort compares plain integers.
    m_keys.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const glm::vec2 p = points[std::size_t(i)];
        const std::uint64_t down = std::uint32_t(~SortBits(p.y)), right = SortBits(p.x);
        m_keys[std::size_t(i)] = {(down << 32) | right, i};
    }
    SortByRuns(loopStarts);
    m_order.resize(std::size_t(n));
    m_rank.resize(std::size_t(n));
    for (std::int32_t r = 0; r < n; ++r) {
        const std::int32_t v = m_keys[std::size_t(r)].second;
        m_order[std::size_t(r)] = v;
        m_rank[std::size_t(v)] = r;
    }
    m_out = triangles.data() + before;
    m_outEnd = m_out + expected;
    m_overflow = false;
    m_sum = 0.0;
    const bool ok = Sweep() && Faces() && !m_overflow && m_out == m_outEnd &&
                    std::abs(m_sum - m_area) <= 1e-6 * m_area;
    if (!ok) triangles.resize(before);
    return ok;
}

bool GvSweepTriangulator::Stitch(std::span<const std::int32_t> loopStarts) {
    const glm::dvec2* p = m_p.data();
    // Each loop's first point in sweep order: highest, then furthest left, then first.
    std::int32_t tops[2];
    for (std::size_t k = 0; k < 2; ++k) {
        std::int32_t top = loopStarts[k];
        for (std::int32_t i = top + 1; i < loopStarts[k + 1]; ++i) {
            const glm::dvec2 a = p[i], t = p[top];
            if (a.y > t.y || (a.y == t.y && a.x < t.x)) top = i;
        }
        tops[k] = top;
    }
    glm::dvec2 c(0.0);
    for (std::int32_t i = loopStarts[1]; i < loopStarts[2]; ++i) c += p[i];
    c /= double(loopStarts[2] - loopStarts[1]);
    // Prepare walks a loop backwards by swapping its neighbour lists; a loop of three points or
    // more walked forwards has its second point after its first.
    const bool outerBackwards = m_next[std::size_t(loopStarts[0])] != loopStarts[0] + 1;
    const bool holeBackwards = m_next[std::size_t(loopStarts[1])] != loopStarts[1] + 1;
    return StitchBand(loopStarts, tops, outerBackwards, holeBackwards, c);
}

bool GvSweepTriangulator::StitchBand(std::span<const std::int32_t> loopStarts,
                                     const std::int32_t tops[2], bool outerBackwards,
                                     bool holeBackwards, const glm::dvec2& c) {
    // A rung joins a point of the outer loop to one of the hole; from the rung between the two
    // loops' first points in sweep order each step takes the next point round of one loop (the
    // outer loop forward, counter-clockwise, the hole backward, counter-clockwise too): the one
    // that comes first round the hole's centre of points, or the other one when that triangle
    // would turn the wrong way.
    // When every triangle turns counter-clockwise they cover the ring exactly once: each point
    // lies inside as many of them as the loops wind around it (once around the outer loop,
    // minus once around the hole), so no other test is needed, and a hole that is not inside
    // the outer loop or a loop that crosses itself makes some triangle turn the wrong way.
    // The loops are stepped by position (the outer loop's step and the hole's follow the way the
    // sweep walks them), and the four points of a step are carried over to the next one, which
    // moves one of them on.
    const glm::dvec2* p = m_p.data();
    const std::int32_t oBegin = loopStarts[0], oEnd = loopStarts[1];
    const std::int32_t hBegin = loopStarts[1], hEnd = loopStarts[2];
    const std::int32_t oStep = outerBackwards ? -1 : 1, hStep = holeBackwards ? 1 : -1;
    const std::int32_t oPast = outerBackwards ? oBegin - 1 : oEnd;
    const std::int32_t oWrap = outerBackwards ? oEnd - 1 : oBegin;
    const std::int32_t hPast = holeBackwards ? hEnd : hBegin - 1;
    const std::int32_t hWrap = holeBackwards ? hBegin : hEnd - 1;
    auto nextOuter = [&](std::int32_t i) {
        const std::int32_t j = i + oStep;
        return j == oPast ? oWrap : j;
    };
    auto nextHole = [&](std::int32_t i) {
        const std::int32_t j = i + hStep;
        return j == hPast ? hWrap : j;
    };
    const bool flip = m_flip;
    std::int32_t* out = m_out;
    // Twice the area, halved at the end: halving is exact, so the sum is the sum of the halves.
    double sum = m_sum * 2.0;
    // Triangle a, b, c when it turns counter-clockwise, written wound like the outer loop. The
    // band has exactly one triangle per step and room for exactly that many, so no step runs out
    // of room.
    auto emit = [&](std::int32_t a, Point2 pa, std::int32_t b, Point2 pb, std::int32_t cc,
                    Point2 pc) {
        const double twice = Cross(Sub(pb, pa), Sub(pc, pa));
        if (!(twice > 0.0)) return false;
        sum += twice;
        out[0] = a;
        out[1] = flip ? cc : b;
        out[2] = flip ? b : cc;
        out += 3;
        return true;
    };
    if (m_outEnd - m_out != 3 * std::ptrdiff_t(hEnd - oBegin)) return false;
    std::int32_t o = tops[0], h = tops[1];
    std::int32_t o2 = nextOuter(o), h2 = nextHole(h);
    Point2 po = LoadPoint(p[o]), ph = LoadPoint(p[h]), po2 = LoadPoint(p[o2]),
           ph2 = LoadPoint(p[h2]);
    // The next points seen from the hole's centre.
    const Point2 centre = LoadPoint(c);
    Point2 qo2 = Sub(po2, centre), qh2 = Sub(ph2, centre);
    std::int32_t outerLeft = oEnd - oBegin;
    std::int32_t holeLeft = hEnd - hBegin;
    // Moves one loop's end of the rung on to that loop's next point.
    auto step = [&](std::int32_t& at, std::int32_t& ahead, Point2& pAt, Point2& pAhead,
                    Point2& qAhead, std::int32_t& left, auto next) {
        at = ahead;
        pAt = pAhead;
        ahead = next(ahead);
        pAhead = LoadPoint(p[ahead]);
        qAhead = Sub(pAhead, centre);
        --left;
    };
    auto stepOuter = [&] { step(o, o2, po, po2, qo2, outerLeft, nextOuter); };
    auto stepHole = [&] { step(h, h2, ph, ph2, qh2, holeLeft, nextHole); };
    bool ok = true;
    while (outerLeft > 0 && holeLeft > 0) {
        bool outer = Cross(qo2, qh2) >= 0.0;
        if (outer ? emit(o, po, o2, po2, h, ph) : emit(o, po, h2, ph2, h, ph)) {
        } else if (outer ? emit(o, po, h2, ph2, h, ph) : emit(o, po, o2, po2, h, ph)) {
            outer = !outer;
        } else {
            ok = false;
            break;
        }
        if (outer) {
            stepOuter();
        } else {
            stepHole();
        }
    }
    // One loop is done: the rest of the other closes the band.
    while (ok && outerLeft > 0) {
        ok = emit(o, po, o2, po2, h, ph);
        stepOuter();
    }
    while (ok && holeLeft > 0) {
        ok = emit(o, po, h2, ph2, h, ph);
        stepHole();
    }
    m_out = out;
    m_sum = sum * 0.5;
    return ok;
}

void GvSweepTriangulator::SortByRuns(std::span<const std::int32_t> loopStarts) {
    // Along a loop the keys rise and fall in long runs (a convex loop has two), so the loops are
    // cut into runs, the falling ones turned round, and the runs merged pairwise: n log(runs)
    // instead of n log n. Every (key, position) pair is distinct, so the order is the one a plain
    // sort gives.
    const std::size_t n = m_keys.size();
    m_runs.clear();
    for (std::size_t k = 0; k + 1 < loopStarts.size(); ++k) {
        std::size_t i = std::size_t(loopStarts[k]);
        const std::size_t end = std::size_t(loopStarts[k + 1]);
        while (i < end) {
            std::size_t j = i + 1;
            if (j < end && KeyLess(m_keys[j], m_keys[i])) {
                while (j < end && KeyLess(m_keys[j], m_keys[j - 1])) ++j;
                std::reverse(m_keys.begin() + std::ptrdiff_t(i),
                             m_keys.begin() + std::ptrdiff_t(j));
            } else {
                while (j < end && KeyLess(m_keys[j - 1], m_keys[j])) ++j;
            }
            m_runs.push_back(std::int32_t(i));
            i = j;
        }
    }
    m_runs.push_back(std::int32_t(n));
    m_merged.resize(n);
    while (m_runs.size() > 2) {
        std::size_t out = 0;
        for (std::size_t r = 0; r + 1 < m_runs.size(); r += 2) {
            const auto a = m_keys.begin() + m_runs[r];
            const auto b = m_keys.begin() + m_runs[r + 1];
            const auto c = r + 2 < m_runs.size() ? m_keys.begin() + m_runs[r + 2] : b;
            std::merge(a, b, b, c, m_merged.begin() + m_runs[r], KeyLess);
            m_runs[out++] = m_runs[r];
        }
        m_runs[out++] = std::int32_t(n);
        m_runs.resize(out);
        m_keys.swap(m_merged);
    }
}

[[gnu::always_inline]] inline double GvSweepTriangulator::EdgeX(std::int32_t e,
                                                                std::int32_t v) const {
    const glm::dvec2& a = m_p[std::size_t(e)];
    const glm::dvec2& b = m_p[std::size_t(m_next[std::size_t(e)])];
    const glm::dvec2& q = m_p[std::size_t(v)];
    if (a.y == b.y) return std::clamp(q.x, std::min(a.x, b.x), std::max(a.x, b.x));
    const double t = std::clamp((q.y - a.y) / (b.y - a.y), 0.0, 1.0);
    return a.x + t * (b.x - a.x);
}

[[gnu::always_inline]] inline std::size_t GvSweepTriangulator::FirstNotLeft(
    const std::int32_t* edges, std::size_t count, std::int32_t v) const {
    const double x = m_p[std::size_t(v)].x;
    std::size_t l = 0, h = count;
    while (l < h) {
        const std::size_t mid = (l + h) / 2;
        if (EdgeX(edges[mid], v) < x) {
            l = mid + 1;
        } else {
            h = mid;
        }
    }
    return l;
}

GvSweepTriangulator::Slot GvSweepTriangulator::InsertionSlot(std::int32_t v) const {
    if (m_blockCount == 0) return {0, 0};
    const double x = m_p[std::size_t(v)].x;
    // The status is ordered left to right, so the edges left of v are a prefix of it: first the
    // last block whose first edge lies left of v (block 0 when none of the others does; most cuts
    // keep a handful of edges on the line, all in block 0), then the edges of that block.
    std::size_t lo = 1, hi = m_blockCount;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (EdgeX(m_blocks[mid].front(), v) < x) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const std::size_t b = lo - 1;
    return {b, FirstNotLeft(m_blocks[b].data(), m_blocks[b].size(), v)};
}

std::int32_t GvSweepTriangulator::LeftOf(std::int32_t v) const {
    const Slot at = InsertionSlot(v);
    if (at.index > 0) return m_blocks[at.block][at.index - 1];
    return -1;  // only in block 0 can an edge have nothing left of it
}

void GvSweepTriangulator::Insert(std::int32_t e, std::int32_t v) {
    m_helper[std::size_t(e)] = v;
    if (m_blockCount == 0) {
        if (m_blocks.empty()) m_blocks.emplace_back();
        m_blocks[0].assign(1, e);
        m_blockCount = 1;
        return;
    }
    const Slot at = InsertionSlot(v);
    std::vector<std::int32_t>& block = m_blocks[at.block];
    block.insert(block.begin() + std::ptrdiff_t(at.index), e);
    if (block.size() < 2 * BLOCK) return;
    // A full block gives its upper half to a new block right after it (a spare one, rotated in).
    if (m_blockCount == m_blocks.size()) m_blocks.emplace_back();
    std::rotate(m_blocks.begin() + std::ptrdiff_t(at.block) + 1,
                m_blocks.begin() + std::ptrdiff_t(m_blockCount),
                m_blocks.begin() + std::ptrdiff_t(m_blockCount) + 1);
    ++m_blockCount;
    std::vector<std::int32_t>& full = m_blocks[at.block];
    std::vector<std::int32_t>& upper = m_blocks[at.block + 1];
    upper.assign(full.begin() + std::ptrdiff_t(BLOCK), full.end());
    full.resize(BLOCK);
}

void GvSweepTriangulator::EraseAt(Slot at) {
    std::vector<std::int32_t>& block = m_blocks[at.block];
    block.erase(block.begin() + std::ptrdiff_t(at.index));
    if (!block.empty()) return;
    // An empty block moves behind the used ones, where it waits as a spare.
    std::rotate(m_blocks.begin() + std::ptrdiff_t(at.block),
                m_blocks.begin() + std::ptrdiff_t(at.block) + 1,
                m_blocks.begin() + std::ptrdiff_t(m_blockCount));
    --m_blockCount;
}

GvSweepTriangulator::Slot GvSweepTriangulator::Find(std::int32_t e, std::int32_t v) const {
    if (m_blockCount == 0) return {SIZE_MAX, 0};
    // An edge is in the status at most once, so any slot holding it is the one. A single block
    // (fewer than 2 * BLOCK edges, the usual case) is scanned, which is cheaper than the search.
    if (m_blockCount == 1) {
        const std::vector<std::int32_t>& block = m_blocks[0];
        const auto it = std::find(block.begin(), block.end(), e);
        if (it == block.end()) return {SIZE_MAX, 0};
        return {0, std::size_t(it - block.begin())};
    }
    // The edge ends at v, so it sits where v would go; a neighbour with the same x may come first.
    Slot at = InsertionSlot(v);
    if (at.index == m_blocks[at.block].size() && at.block + 1 < m_blockCount)
        at = {at.block + 1, 0};
    auto before = [&](Slot s) -> Slot {
        if (s.index > 0) return {s.block, s.index - 1};
        if (s.block > 0) return {s.block - 1, m_blocks[s.block - 1].size() - 1};
        return {SIZE_MAX, 0};
    };
    auto after = [&](Slot s) -> Slot {
        if (s.index + 1 < m_blocks[s.block].size()) return {s.block, s.index + 1};
        if (s.block + 1 < m_blockCount) return {s.block + 1, 0};
        return {SIZE_MAX, 0};
    };
    const bool atValid = at.index < m_blocks[at.block].size();
    for (Slot k :
         {atValid ? at : Slot{SIZE_MAX, 0}, before(at), atValid ? after(at) : Slot{SIZE_MAX, 0}}) {
        if (k.block != SIZE_MAX && m_blocks[k.block][k.index] == e) return k;
    }
    for (std::size_t b = 0; b < m_blockCount; ++b) {
        const auto it = std::find(m_blocks[b].begin(), m_blocks[b].end(), e);
        if (it != m_blocks[b].end()) return {b, std::size_t(it - m_blocks[b].begin())};
    }
    return {SIZE_MAX, 0};
}

bool GvSweepTriangulator::Erase(std::int32_t e, std::int32_t v) {
    const Slot at = Find(e, v);
    if (at.block == SIZE_MAX) return false;
    EraseAt(at);
    return true;
}

bool GvSweepTriangulator::Replace(std::int32_t e, std::int32_t v) {
    const Slot at = Find(e, v);
    if (at.block == SIZE_MAX) return false;
    m_blocks[at.block][at.index] = v;
    m_helper[std::size_t(v)] = v;
    return true;
}

[[gnu::always_inline]] inline std::size_t GvSweepTriangulator::FlatSlot(std::int32_t v) const {
    return FirstNotLeft(m_flat, m_flatCount, v);
}

inline std::int32_t GvSweepTriangulator::FlatLeftOf(std::int32_t v) const {
    const std::size_t at = FlatSlot(v);
    return at > 0 ? m_flat[at - 1] : -1;
}

inline void GvSweepTriangulator::FlatInsert(std::int32_t e, std::int32_t v) {
    m_helper[std::size_t(e)] = v;
    if (m_flatCount == 0) {
        m_flat[0] = e;
        m_flatCount = 1;
        return;
    }
    if (m_flatCount + 1 == 2 * BLOCK) {
        // A full block: from here on the status is the blocks, which split it.
        if (m_blocks.empty()) m_blocks.emplace_back();
        m_blocks[0].assign(m_flat, m_flat + m_flatCount);
        m_blockCount = 1;
        m_inFlat = false;
        Insert(e, v);
        return;
    }
    const std::size_t at = FlatSlot(v);
    std::memmove(m_flat + at + 1, m_flat + at, (m_flatCount - at) * sizeof(std::int32_t));
    m_flat[at] = e;
    ++m_flatCount;
}

inline std::int32_t* GvSweepTriangulator::FlatFind(std::int32_t e) {
    std::int32_t* const end = m_flat + m_flatCount;
    std::int32_t* const it = std::find(m_flat, end, e);
    return it == end ? nullptr : it;
}

inline bool GvSweepTriangulator::FlatErase(std::int32_t e) {
    std::int32_t* const it = FlatFind(e);
    if (it == nullptr) return false;
    std::memmove(it, it + 1, std::size_t(m_flat + m_flatCount - (it + 1)) * sizeof(std::int32_t));
    --m_flatCount;
    return true;
}

inline bool GvSweepTriangulator::FlatReplace(std::int32_t e, std::int32_t v) {
    std::int32_t* const it = FlatFind(e);
    if (it == nullptr) return false;
    *it = v;
    m_helper[std::size_t(v)] = v;
    return true;
}

void GvSweepTriangulator::AddDiagonal(std::int32_t a, std::int32_t b) {
    const std::int32_t n = std::int32_t(m_p.size());
    const std::int32_t id = n + std::int32_t(m_diagTo.size());
    m_diagTo.push_back(b);  // id: a -> b
    m_diagTo.push_back(a);  // id + 1: b -> a
    m_diagNext.push_back(m_diagHead[std::size_t(a)]);
    m_diagHead[std::size_t(a)] = id;
    m_diagNext.push_back(m_diagHead[std::size_t(b)]);
    m_diagHead[std::size_t(b)] = id + 1;
}

bool GvSweepTriangulator::Sweep() {
    const std::size_t n = m_p.size();
    m_helper.assign(n, -1);
    m_merge.assign(n, 0);
    m_blockCount = 0;
    m_flatCount = 0;
    m_inFlat = flatStatus;
    m_diagHead.assign(n, -1);
    m_diagNext.clear();
    m_diagTo.clear();
    auto leftOf = [&](std::int32_t v) { return m_inFlat ? FlatLeftOf(v) : LeftOf(v); };
    auto insert = [&](std::int32_t e, std::int32_t v) {
        if (m_inFlat) {
            FlatInsert(e, v);
        } else {
            Insert(e, v);
        }
    };
    auto erase = [&](std::int32_t e, std::int32_t v) {
        return m_inFlat ? FlatErase(e) : Erase(e, v);
    };
    auto replace = [&](std::int32_t e, std::int32_t v) {
        return m_inFlat ? FlatReplace(e, v) : Replace(e, v);
    };
    auto fixUp = [&](std::int32_t e, std::int32_t v) {
        const std::int32_t h = m_helper[std::size_t(e)];
        if (h >= 0 && m_merge[std::size_t(h)]) AddDiagonal(v, h);
    };
    for (std::int32_t v : m_order) {
        const std::int32_t p = m_prev[std::size_t(v)], q = m_next[std::size_t(v)];
        const bool prevAbove = Above(p, v), nextAbove = Above(q, v);
        // Only the points where the boundary turns back (both neighbours on one side) ask.
        auto turnAt = [&] {
            const glm::dvec2& pv = m_p[std::size_t(v)];
            return Cross(pv - m_p[std::size_t(p)], m_p[std::size_t(q)] - pv);
        };
        if (!prevAbove && !nextAbove) {
            const double turn = turnAt();
            if (turn > 0.0) {  // start
                insert(v, v);
            } else if (turn < 0.0) {  // split
                const std::int32_t e = leftOf(v);
                if (e < 0) return false;
                AddDiagonal(v, m_helper[std::size_t(e)]);
                m_helper[std::size_t(e)] = v;
                insert(v, v);
            } else {
                return false;  // a spike
            }
        } else if (prevAbove && nextAbove) {
            const double turn = turnAt();
            if (turn == 0.0) return false;  // a spike
            fixUp(p, v);
            if (!erase(p, v)) return false;
            if (turn < 0.0) {  // merge
                m_merge[std::size_t(v)] = 1;
                const std::int32_t e = leftOf(v);
                if (e < 0) return false;
                fixUp(e, v);
                m_helper[std::size_t(e)] = v;
            }
        } else if (prevAbove) {  // on a left chain: the inside lies to the right
            fixUp(p, v);
            // The edge below v takes the place of the edge above it, which ends at v.
            if (!replace(p, v)) return false;
        } else {  // on a right chain
            const std::int32_t e = leftOf(v);
            if (e < 0) return false;
            fixUp(e, v);
            m_helper[std::size_t(e)] = v;
        }
    }
    return (m_inFlat ? m_flatCount : m_blockCount) == 0;
}

bool GvSweepTriangulator::Faces() {
    // The boundary edges (edge v runs from v to m_next[v]) and both sides of every diagonal cut
    // the polygon into pieces; each piece is walked with its inside on the left, taking at every
    // point the edge that turns most to the left (the first one clockwise from the way back).
    const std::int32_t n = std::int32_t(m_p.size());
    const std::int32_t total = n + std::int32_t(m_diagTo.size());
    m_used.assign(std::size_t(total), 0);
    if (m_face.size() < std::size_t(total)) m_face.resize(std::size_t(total));
    auto to = [&](std::int32_t h) {
        return h < n ? m_next[std::size_t(h)] : m_diagTo[std::size_t(h - n)];
    };
    auto from = [&](std::int32_t h) { return h < n ? h : m_diagTo[std::size_t((h - n) ^ 1)]; };
    for (std::int32_t start = 0; start < total; ++start) {
        if (m_used[std::size_t(start)]) continue;
        m_faceSize = 0;
        std::int32_t h = start;
        do {
            if (m_used[std::size_t(h)] || std::int32_t(m_faceSize) >= total) return false;
            m_used[std::size_t(h)] = 1;
            const std::int32_t u = from(h), v = to(h);
            m_face[m_faceSize++] = u;
            std::int32_t best = v;  // the boundary edge leaving v
            if (m_diagHead[std::size_t(v)] >= 0) {
                const glm::dvec2 back = m_p[std::size_t(u)] - m_p[std::size_t(v)];
                const std::int32_t twin = h < n ? -1 : n + ((h - n) ^ 1);
                double bestAngle = -1.0;
                auto consider = [&](std::int32_t cand) {
                    if (cand == twin) return;
                    const glm::dvec2 d = m_p[std::size_t(to(cand))] - m_p[std::size_t(v)];
                    double a = std::atan2(Cross(back, d), glm::dot(back, d));
                    if (a < 0.0) a += 2.0 * M_PI;
                    if (a > bestAngle) {
                        bestAngle = a;
                        best = cand;
                    }
                };
                consider(v);
                for (std::int32_t d = m_diagHead[std::size_t(v)]; d >= 0;
                     d = m_diagNext[std::size_t(d - n)]) {
                    consider(d);
                }
            }
            h = best;
        } while (h != start);
        if (!Monotone()) return false;
    }
    return true;
}

bool GvSweepTriangulator::Monotone() {
    const std::int32_t* face = m_face.data();
    const std::size_t k = m_faceSize;
    if (k < 3) return false;
    if (k == 3) {
        Emit(face[0], face[1], face[2]);
        return true;
    }
    const std::int32_t* rank = m_rank.data();
    std::size_t top = 0, bottom = 0;
    std::int32_t topRank = rank[face[0]], bottomRank = topRank;
    for (std::size_t i = 1; i < k; ++i) {
        const std::int32_t r = rank[face[i]];
        if (r < topRank) {
            top = i;
            topRank = r;
        }
        if (bottomRank < r) {
            bottom = i;
            bottomRank = r;
        }
    }
    // Both chains merged from top to bottom: the left one forward from the top, the right one
    // backward from it, each up to the bottom. Each must go down all the way (forward from the
    // top the walk goes down the left chain to the bottom, and back up the right one), or the
    // piece is not monotone.
    auto forward = [k](std::size_t i) { return i + 1 == k ? 0 : i + 1; };
    auto backward = [k](std::size_t i) { return i == 0 ? k - 1 : i - 1; };
    if (m_chain.size() < k) {
        m_chain.resize(k);
        m_side.resize(k);
        m_stack.resize(k);
    }
    std::int32_t* chain = m_chain.data();
    std::uint8_t* side = m_side.data();
    chain[0] = face[top];
    side[0] = 1;
    std::size_t l = forward(top), r = backward(top);
    std::int32_t lastLeft = topRank, lastRight = topRank;
    // Each step takes the higher of the two chains' next points; a chain at the bottom ranks last.
    // Written with selects, not branches: the chains take turns unpredictably.
    for (std::size_t count = 1; count + 1 < k; ++count) {
        const std::int32_t fl = face[l], fr = face[r];
        const std::int32_t rl = l != bottom ? rank[fl] : INT32_MAX;
        const std::int32_t rr = r != bottom ? rank[fr] : INT32_MAX;
        const bool takeLeft = rl < rr;
        const std::int32_t at = takeLeft ? rl : rr;
        if (!((takeLeft ? lastLeft : lastRight) < at)) return false;
        lastLeft = takeLeft ? at : lastLeft;
        lastRight = takeLeft ? lastRight : at;
        chain[count] = takeLeft ? fl : fr;
        side[count] = std::uint8_t(takeLeft);
        l = takeLeft ? forward(l) : l;
        r = takeLeft ? r : backward(r);
    }
    const std::size_t count = k - 1;
    if (!(lastLeft < bottomRank) || !(lastRight < bottomRank)) return false;
    chain[count] = face[bottom];
    side[count] = 0;
    std::int32_t* stack = m_stack.data();
    std::size_t depth = 2;  // stack[0, depth)
    stack[0] = 0;
    stack[1] = 1;
    for (std::size_t j = 2; j + 1 < k; ++j) {
        if (side[j] != side[std::size_t(stack[depth - 1])]) {
            for (std::size_t s = 0; s + 1 < depth; ++s) {
                Emit(chain[j], chain[std::size_t(stack[s])], chain[std::size_t(stack[s + 1])]);
            }
            stack[0] = std::int32_t(j - 1);
            stack[1] = std::int32_t(j);
            depth = 2;
            continue;
        }
        std::int32_t last = stack[--depth];
        const glm::dvec2& pu = m_p[std::size_t(chain[j])];
        while (depth > 0) {
            const glm::dvec2& pa = m_p[std::size_t(chain[std::size_t(last)])];
            const glm::dvec2& pb = m_p[std::size_t(chain[std::size_t(stack[depth - 1])])];
            const double turn = Cross(pa - pb, pu - pa);
            // Seen from the inside the chain bends outwards here, so u sees the point above.
            if (!(side[j] ? turn > 0.0 : turn < 0.0)) break;
            Emit(chain[j], chain[std::size_t(last)], chain[std::size_t(stack[depth - 1])]);
            last = stack[--depth];
        }
        stack[depth++] = last;
        stack[depth++] = std::int32_t(j);
    }
    for (std::size_t s = 0; s + 1 < depth; ++s) {
        Emit(chain[k - 1], chain[std::size_t(stack[s])], chain[std::size_t(stack[s + 1])]);
    }
    return true;
}

}  // namespace Gorvane::ObjectSlicer::Polygon
