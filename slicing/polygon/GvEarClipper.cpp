#include "slicing/polygon/GvEarClipper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Gorvane::ObjectSlicer::Polygon {
namespace {
inline float Edge(const glm::vec2& x, const glm::vec2& y, const glm::vec2& q) {
    return (y.x - x.x) * (q.y - x.y) - (y.y - x.y) * (q.x - x.x);
}
inline bool InsideStrict(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                         const glm::vec2& c) {
    const float e1 = Edge(a, b, q), e2 = Edge(b, c, q), e3 = Edge(c, a, q);
    return (e1 > 0 && e2 > 0 && e3 > 0) || (e1 < 0 && e2 < 0 && e3 < 0);
}
inline bool InsideInclusive(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                            const glm::vec2& c) {
    const float e1 = Edge(a, b, q), e2 = Edge(b, c, q), e3 = Edge(c, a, q);
    return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
}
}  // namespace

bool GvEarClipper::PointInTriangleStrict(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                                         const glm::vec2& c) {
    return InsideStrict(q, a, b, c);
}

bool GvEarClipper::PointInTriangleInclusive(const glm::vec2& q, const glm::vec2& a,
                                            const glm::vec2& b, const glm::vec2& c) {
    return InsideInclusive(q, a, b, c);
}

void GvEarClipper::BuildGrid() {
    const int n = int(m_points.size());
    glm::vec2 lo = m_points[0], hi = m_points[0];
    for (const glm::vec2& p : m_points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 extent = hi - lo;
    const float longest = std::max(extent.x, extent.y);
    // Ears of a well-shaped triangle never reach past this margin through rounding.
    m_margin = longest * 1e-3f + 1e-30f;
    const float cells = std::max(1.0f, float(n) * 0.5f);
    float aspect = (extent.y > 0 && extent.x > 0) ? extent.x / extent.y : 1.0f;
    aspect = std::clamp(aspect, 1.0f / cells, cells);
    m_gx = std::clamp(int(std::sqrt(cells * aspect)), 1, 1024);
    m_gy = std::clamp(int(cells / float(m_gx)), 1, 1024);
    if (extent.x <= 0) m_gx = 1;
    if (extent.y <= 0) m_gy = 1;
    m_min = lo;
    m_cellSize = glm::vec2(extent.x > 0 ? extent.x / float(m_gx) : 1.0f,
                           extent.y > 0 ? extent.y / float(m_gy) : 1.0f);
    m_invCellSize = 1.0f / m_cellSize;
    const int cellCount = m_gx * m_gy;
    m_cellStart.assign(std::size_t(cellCount) + 1, 0);
    m_cellOf.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const glm::vec2 rel = (m_points[i] - m_min) / m_cellSize;
        const int cx = std::clamp(int(rel.x), 0, m_gx - 1);
        const int cy = std::clamp(int(rel.y), 0, m_gy - 1);
        m_cellOf[i] = cy * m_gx + cx;
        ++m_cellStart[std::size_t(m_cellOf[i]) + 1];
    }
    for (int c = 0; c < cellCount; ++c) m_cellStart[c + 1] += m_cellStart[c];
    m_cellItems.resize(std::size_t(n));
    // Fill by walking a cursor copy: reuse m_prev temporarily as the per-cell cursor would need a
    // second array, so place items from the back instead.
    for (int i = n - 1; i >= 0; --i) m_cellItems[--m_cellStart[std::size_t(m_cellOf[i]) + 1]] = i;
    // m_cellStart[c+1] now points at the first item of cell c: shift back into place.
    for (int c = 0; c < cellCount; ++c) m_cellStart[c] = m_cellStart[c + 1];
    m_cellStart[cellCount] = n;
    // Cut points leave their cell (swapped behind its live part), so the ears that grow large
    // late in the walk do not scan the points already cut away under them.
    m_cellEnd.assign(m_cellStart.begin() + 1, m_cellStart.end());
    m_slot.resize(std::size_t(n));
    for (int k = 0; k < n; ++k) m_slot[std::size_t(m_cellItems[std::size_t(k)])] = k;
}

void GvEarClipper::LeaveGrid(int i) {
    const int cell = m_cellOf[std::size_t(i)];
    const int last = --m_cellEnd[std::size_t(cell)];
    const int at = m_slot[std::size_t(i)];
    const std::int32_t other = m_cellItems[std::size_t(last)];
    m_cellItems[std::size_t(at)] = other;
    m_slot[std::size_t(other)] = at;
    m_cellItems[std::size_t(last)] = i;
    m_slot[std::size_t(i)] = last;
}

int GvEarClipper::PointInside(int i1, int i2, int i3) const {
    const glm::vec2 &a = m_points[i1], &b = m_points[i2], &c = m_points[i3];
    const bool poly = m_mode == EarMode::Poly;
    const std::int32_t k1 = m_ids[i1], k2 = m_ids[i2], k3 = m_ids[i3];
    auto test = [&](int p) {
        if (!m_alive[p]) return false;
        if (poly) {
            const std::int32_t k = m_ids[p];
            if (k == k1 || k == k2 || k == k3) return false;
            return InsideInclusive(m_points[p], a, b, c);
        }
        if (p == i1 || p == i2 || p == i3) return false;
        return InsideStrict(m_points[p], a, b, c);
    };
    // Only points near the ear can be inside it, so the grid cells under the ear's box (with a
    // margin for rounding) are searched. An exactly flat ear is the exception for the inclusive
    // test: it holds all along the line through the ear, so that line's cells are searched.
    const glm::vec2 ab = b - a, ac = c - a;
    const float area2 = ab.x * ac.y - ab.y * ac.x;
    glm::vec2 lo = glm::min(a, glm::min(b, c)) - m_margin;
    glm::vec2 hi = glm::max(a, glm::max(b, c)) + m_margin;
    if (poly && area2 == 0.0f) {
        const glm::vec2 gridHi = m_min + m_cellSize * glm::vec2(float(m_gx), float(m_gy));
        if (ab.y == 0.0f && ac.y == 0.0f) {
            lo.x = m_min.x - m_margin;
            hi.x = gridHi.x + m_margin;
        } else if (ab.x == 0.0f && ac.x == 0.0f) {
            lo.y = m_min.y - m_margin;
            hi.y = gridHi.y + m_margin;
        } else if (ab == glm::vec2(0.0f) && ac == glm::vec2(0.0f)) {
            // All three corners coincide: every point passes, so the first other one refuses.
            for (int p = 0, n = int(m_points.size()); p < n; ++p) {
                if (test(p)) return p;
            }
            return -1;
        }
        // A slanted flat ear: along its line only rounding decides, so its box is searched like
        // any other ear's.
    }
    const glm::vec2 rlo = (lo - m_min) * m_invCellSize, rhi = (hi - m_min) * m_invCellSize;
    const int x0 = std::clamp(int(std::floor(rlo.x)), 0, m_gx - 1);
    const int x1 = std::clamp(int(std::floor(rhi.x)), 0, m_gx - 1);
    const int y0 = std::clamp(int(std::floor(rlo.y)), 0, m_gy - 1);
    const int y1 = std::clamp(int(std::floor(rhi.y)), 0, m_gy - 1);
    // Clipping rows pays only for an ear over several rows and columns; a box of a row or two is
    // scanned whole.
    const bool lineSearch =
        (poly && area2 == 0.0f && (ab.x == 0.0f || ab.y == 0.0f)) || y1 - y0 < 2 || x1 - x0 < 2;
    for (int y = y0; y <= y1; ++y) {
        int xa = x0, xb = x1;
        if (!lineSearch) {
            // Only the cells of this row that the ear (with its margin) overlaps: the x range of
            // the ear's edges clipped to the row's band. A long, thin ear across the polygon then
            // costs its own cells, not its whole box.
            const float band0 = m_min.y + float(y) * m_cellSize.y - m_margin;
            const float band1 = m_min.y + float(y + 1) * m_cellSize.y + m_margin;
            float lox = FLT_MAX, hix = -FLT_MAX;
            const glm::vec2* corner[3] = {&a, &b, &c};
            for (int e = 0; e < 3; ++e) {
                glm::vec2 p = *corner[e], q = *corner[(e + 1) % 3];
                if (p.y > q.y) std::swap(p, q);
                if (q.y < band0 || p.y > band1) continue;
                const float dy = q.y - p.y;
                float t0 = 0.0f, t1 = 1.0f;
                if (dy > 0.0f) {
                    t0 = std::max(0.0f, (band0 - p.y) / dy);
                    t1 = std::min(1.0f, (band1 - p.y) / dy);
                }
                const float xs = p.x + (q.x - p.x) * t0, xe = p.x + (q.x - p.x) * t1;
                lox = std::min(lox, std::min(xs, xe));
                hix = std::max(hix, std::max(xs, xe));
            }
            if (!(lox <= hix)) continue;
            xa = std::clamp(int(std::floor((lox - m_margin - m_min.x) * m_invCellSize.x)), x0, x1);
            xb = std::clamp(int(std::floor((hix + m_margin - m_min.x) * m_invCellSize.x)), x0, x1);
        }
        for (int x = xa; x <= xb; ++x) {
            const int cell = y * m_gx + x;
            for (int k = m_cellStart[cell], end = m_cellEnd[cell]; k < end; ++k) {
                if (test(m_cellItems[k])) return m_cellItems[k];
            }
        }
    }
    return -1;
}

bool GvEarClipper::Allowed(int i1, int i2, int i3) const {
    // The corner test is cheap and both tests must pass, so it goes first.
    if (!Corner(i1, i2, i3)) return false;
    if (m_convex) return true;
    // An ear refused because a point lay inside stays refused while its corners and that point
    // stay: the walk comes back to it every lap, and the search is skipped then.
    const Witness& w = m_witness[std::size_t(i1)];
    if (w.i2 == i2 && w.i3 == i3 && w.point >= 0 && m_alive[std::size_t(w.point)]) return false;
    const int inside = PointInside(i1, i2, i3);
    if (inside >= 0) m_witness[std::size_t(i1)] = {i2, i3, inside};
    return inside < 0;
}

int GvEarClipper::TurnDirection(std::span<const glm::vec2> points) const {
    // A corner whose point lies within a millionth of the polygon's size of the line through its
    // neighbours counts for either direction: cut points along a flat face lie on a line up to
    // rounding, which gives such corners either sign.
    const std::size_t n = points.size();
    if (n < 3) return 0;
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float tolerance = 1e-6f * glm::length(hi - lo);
    // Points that (nearly) repeat the one before make corners that say nothing about the turn
    // there, so the corners are taken over the points that move on from the previous one.
    std::vector<glm::vec2>& kept = m_turnScratch;
    kept.clear();
    for (const glm::vec2& p : points) {
        if (kept.empty() || glm::distance(p, kept.back()) > tolerance) kept.push_back(p);
    }
    while (kept.size() > 1 && glm::distance(kept.back(), kept.front()) <= tolerance)
        kept.pop_back();
    const std::size_t m = kept.size();
    if (m < 3) return 0;
    bool right = true, left = true, turned = false;
    for (std::size_t i = 0; i < m && (right || left); ++i) {
        const std::size_t i2 = i + 1 == m ? 0 : i + 1, i3 = i2 + 1 == m ? 0 : i2 + 1;
        const glm::vec2& p1 = kept[i];
        const glm::vec2& p2 = kept[i2];
        const glm::vec2& p3 = kept[i3];
        const glm::vec2 u = p3 - p2, v = p1 - p2, w = p3 - p1;
        const float c = u.x * v.y - u.y * v.x;
        if (c * c <= tolerance * tolerance * glm::dot(w, w)) continue;
        turned = true;
        right = right && c < 0;
        left = left && c > 0;
    }
    if (!turned) return 0;
    return right ? -1 : (left ? 1 : 0);
}

bool GvEarClipper::SingleLap(std::span<const glm::vec2> points) {
    const std::size_t n = points.size();
    int changesX = 0, changesY = 0;
    float lastX = 0, lastY = 0;
    // Start from the last edge so the count closes the ring.
    for (std::size_t i = 0; i <= n; ++i) {
        const std::size_t a = i == n ? 0 : i, b = a + 1 == n ? 0 : a + 1;
        const glm::vec2 d = points[b] - points[a];
        if (d.x != 0) {
            if (lastX != 0 && (d.x > 0) != (lastX > 0) && i > 0) ++changesX;
            lastX = d.x;
        }
        if (d.y != 0) {
            if (lastY != 0 && (d.y > 0) != (lastY > 0) && i > 0) ++changesY;
            lastY = d.y;
        }
    }
    return changesX <= 2 && changesY <= 2;
}

int GvEarClipper::NextCandidateLater(int from) const {
    const int words = int(m_candidate.size());
    auto firstInWordsFrom = [&](int w) -> int {
        if (w >= words) return -1;
        // Rest of the summary word holding w, then whole summary words.
        int s = w >> 6;
        std::uint64_t bits = m_summary[std::size_t(s)] & (~std::uint64_t(0) << (w & 63));
        for (;;) {
            if (bits != 0) {
                const int word = (s << 6) + __builtin_ctzll(bits);
                return (word << 6) + __builtin_ctzll(m_candidate[std::size_t(word)]);
            }
            if (++s >= int(m_summary.size())) return -1;
            bits = m_summary[std::size_t(s)];
        }
    };
    const int later = firstInWordsFrom((from >> 6) + 1);
    if (later >= 0) return later;
    return firstInWordsFrom(0);
}

void GvEarClipper::Run(std::span<const glm::vec2> points, std::span<const std::int32_t> vertexIds,
                       EarMode mode, std::vector<std::int32_t>& triangles, std::size_t maxTriangles,
                       bool convex) {
    const int n = int(points.size());
    if (n < 3 || maxTriangles == 0) return;
    m_points = points;
    m_ids = vertexIds;
    m_mode = mode;
    m_convex = convex;
    m_next.resize(std::size_t(n));
    m_prev.resize(std::size_t(n));
    m_alive.assign(std::size_t(n), 1);
    for (int i = 0; i < n; ++i) {
        m_next[i] = i + 1 == n ? 0 : i + 1;
        m_prev[i] = i == 0 ? n - 1 : i - 1;
    }
    // A convex walk never finds a point inside an ear, so it keeps no witnesses, refusals or grid.
    if (!convex) {
        m_witness.assign(std::size_t(n), Witness{});
        m_refusedHead.assign(std::size_t(n), -1);
        m_refusedNext.clear();
        m_refusedEar.clear();
        BuildGrid();
    }
    m_candidate.assign((std::size_t(n) + 63) >> 6, ~std::uint64_t(0));
    if (n & 63) m_candidate.back() = (std::uint64_t(1) << (n & 63)) - 1;
    m_summary.assign((m_candidate.size() + 63) >> 6, ~std::uint64_t(0));
    if (m_candidate.size() & 63)
        m_summary.back() = (std::uint64_t(1) << (m_candidate.size() & 63)) - 1;
    m_known.assign(std::size_t(n), 0);
    m_isEar.assign(std::size_t(n), 0);
    // At most n - 2 ears: the list is sized for them once and cut to what was made.
    const std::size_t base = triangles.size();
    triangles.resize(base + 3 * std::min(std::size_t(n - 2), maxTriangles));
    std::int32_t* out = triangles.data() + base;
    const std::size_t made =
        convex ? Walk<true>(out, maxTriangles) : Walk<false>(out, maxTriangles);
    triangles.resize(base + 3 * made);
}

template <bool CONVEX>
std::size_t GvEarClipper::Walk(std::int32_t* out, std::size_t maxTriangles) {
    // The plain walk tries the corner at each point in turn, cuts it when it is an ear and goes on
    // from the corner's far point, and gives up after a whole lap of refusals. Only removals change
    // the ring, so the walk always meets the points in ascending position (cyclically), and an
    // answer changes only when the corner's own points change or a point that lay inside it goes.
    // So each point's answer is kept, and the walk jumps straight to the next point whose answer is
    // yes or not known yet: the same ears in the same order, each corner tested a few times
    // instead of once per lap.
    //   m_known: the point's answer is known (m_isEar holds it). Candidates: not known, or an ear.
    const int n = int(m_points.size());
    const bool left = m_mode == EarMode::LoopLeft;
    std::size_t made = 0;
    int size = n, node = 0;
    while (size > 2) {
        node = NextCandidateFrom(node);
        if (node < 0) break;  // a whole lap of refusals
        const int i1 = node, i2 = m_next[i1], i3 = m_next[i2];
        if (!m_known[std::size_t(i1)]) {
            const bool ear = CONVEX ? Corner(i1, i2, i3) : Allowed(i1, i2, i3);
            m_known[std::size_t(i1)] = 1;
            m_isEar[std::size_t(i1)] = ear;
            if (!ear) {
                ClearCandidate(i1);
                if (!CONVEX) {
                    const Witness& w = m_witness[std::size_t(i1)];
                    if (w.i2 == i2 && w.i3 == i3 && w.point >= 0) {
                        // Ask again when the point inside goes.
                        m_refusedEar.push_back(i1);
                        m_refusedNext.push_back(m_refusedHead[std::size_t(w.point)]);
                        m_refusedHead[std::size_t(w.point)] = std::int32_t(m_refusedEar.size()) - 1;
                    }
                }
                node = i1 + 1 == n ? 0 : i1 + 1;
                continue;
            }
        }
        out[0] = i1;
        out[1] = left ? i3 : i2;
        out[2] = left ? i2 : i3;
        out += 3;
        m_alive[i2] = 0;
        ClearCandidate(i2);
        if (!CONVEX) LeaveGrid(i2);
        m_next[i1] = i3;
        m_prev[i3] = i1;
        --size;
        if (++made == maxTriangles) break;
        // The corners that held i2 changed; corners that i2 lay inside may be ears now.
        for (int c : {i1, m_prev[i1]}) {
            m_known[std::size_t(c)] = 0;
            MarkCandidate(c);
        }
        if (!CONVEX) {
            for (std::int32_t k = m_refusedHead[std::size_t(i2)]; k >= 0;
                 k = m_refusedNext[std::size_t(k)]) {
                const int c = m_refusedEar[std::size_t(k)];
                if (m_alive[std::size_t(c)] && m_known[std::size_t(c)]) {
                    m_known[std::size_t(c)] = 0;
                    MarkCandidate(c);
                }
            }
        }
        node = i3;
    }
    return made;
}

}  // namespace Gorvane::ObjectSlicer::Polygon
