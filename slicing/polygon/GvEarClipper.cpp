#include "slicing/polygon/GvEarClipper.h"

#include <algorithm>
#include <cmath>

namespace Gorvane::ObjectSlicer::Polygon {
namespace {
inline float Edge(const glm::vec2& x, const glm::vec2& y, const glm::vec2& q) {
    return (y.x - x.x) * (q.y - x.y) - (y.y - x.y) * (q.x - x.x);
}
}  // namespace

bool GvEarClipper::PointInTriangleStrict(const glm::vec2& q, const glm::vec2& a, const glm::vec2& b,
                                         const glm::vec2& c) {
    const float e1 = Edge(a, b, q), e2 = Edge(b, c, q), e3 = Edge(c, a, q);
    return (e1 > 0 && e2 > 0 && e3 > 0) || (e1 < 0 && e2 < 0 && e3 < 0);
}

bool GvEarClipper::PointInTriangleInclusive(const glm::vec2& q, const glm::vec2& a,
                                            const glm::vec2& b, const glm::vec2& c) {
    const float e1 = Edge(a, b, q), e2 = Edge(b, c, q), e3 = Edge(c, a, q);
    return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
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
}

bool GvEarClipper::AnyPointInside(int i1, int i2, int i3) const {
    const glm::vec2 &a = m_points[i1], &b = m_points[i2], &c = m_points[i3];
    const bool poly = m_mode == EarMode::Poly;
    const std::int32_t k1 = m_ids[i1], k2 = m_ids[i2], k3 = m_ids[i3];
    auto test = [&](int p) {
        if (!m_alive[p]) return false;
        if (poly) {
            const std::int32_t k = m_ids[p];
            if (k == k1 || k == k2 || k == k3) return false;
            return PointInTriangleInclusive(m_points[p], a, b, c);
        }
        if (p == i1 || p == i2 || p == i3) return false;
        return PointInTriangleStrict(m_points[p], a, b, c);
    };
    // A (nearly) flat ear: the inclusive test holds along the whole line through it and rounding
    // decides far away, so look at every point.
    const glm::vec2 ab = b - a, ac = c - a, bc = c - b;
    const float area2 = std::abs(ab.x * ac.y - ab.y * ac.x);
    const float longest2 = std::max({glm::dot(ab, ab), glm::dot(ac, ac), glm::dot(bc, bc)});
    if (!(area2 > longest2 * 1e-3f)) {
        for (int p = 0, n = int(m_points.size()); p < n; ++p) {
            if (test(p)) return true;
        }
        return false;
    }
    const glm::vec2 lo = glm::min(a, glm::min(b, c)) - m_margin;
    const glm::vec2 hi = glm::max(a, glm::max(b, c)) + m_margin;
    const glm::vec2 rlo = (lo - m_min) / m_cellSize, rhi = (hi - m_min) / m_cellSize;
    const int x0 = std::clamp(int(std::floor(rlo.x)), 0, m_gx - 1);
    const int x1 = std::clamp(int(std::floor(rhi.x)), 0, m_gx - 1);
    const int y0 = std::clamp(int(std::floor(rlo.y)), 0, m_gy - 1);
    const int y1 = std::clamp(int(std::floor(rhi.y)), 0, m_gy - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int cell = y * m_gx + x;
            for (int k = m_cellStart[cell], end = m_cellStart[cell + 1]; k < end; ++k) {
                if (test(m_cellItems[k])) return true;
            }
        }
    }
    return false;
}

bool GvEarClipper::Allowed(int i1, int i2, int i3) const {
    // The corner test is cheap and both tests must pass, so it goes first.
    const glm::vec2 u = m_points[i3] - m_points[i2];
    const glm::vec2 v = m_points[i1] - m_points[i2];
    const float c = u.x * v.y - u.y * v.x;
    switch (m_mode) {
        case EarMode::LoopRight:
            if (!(c < 0)) return false;
            break;
        case EarMode::LoopLeft:
            if (!(c >= 0)) return false;
            break;
        case EarMode::Poly:
            if (!(c < 0.00001f)) return false;
            break;
    }
    return !AnyPointInside(i1, i2, i3);
}

void GvEarClipper::Run(std::span<const glm::vec2> points, std::span<const std::int32_t> vertexIds,
                       EarMode mode, std::vector<std::int32_t>& triangles) {
    const int n = int(points.size());
    if (n < 3) return;
    m_points = points;
    m_ids = vertexIds;
    m_mode = mode;
    m_next.resize(std::size_t(n));
    m_prev.resize(std::size_t(n));
    m_alive.assign(std::size_t(n), 1);
    for (int i = 0; i < n; ++i) {
        m_next[i] = i + 1 == n ? 0 : i + 1;
        m_prev[i] = i == 0 ? n - 1 : i - 1;
    }
    BuildGrid();
    int size = n, node = 0, refusals = 0;
    while (refusals <= size && size > 2) {
        const int i1 = node, i2 = m_next[i1], i3 = m_next[i2];
        if (Allowed(i1, i2, i3)) {
            if (mode == EarMode::LoopLeft) {
                triangles.insert(triangles.end(), {i1, i3, i2});
            } else {
                triangles.insert(triangles.end(), {i1, i2, i3});
            }
            m_alive[i2] = 0;
            m_next[i1] = i3;
            m_prev[i3] = i1;
            --size;
            refusals = 0;
            node = i3;
        } else {
            ++refusals;
            node = m_next[node];
        }
    }
}

}  // namespace Gorvane::ObjectSlicer::Polygon
