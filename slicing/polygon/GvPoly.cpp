#include "slicing/polygon/GvPoly.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer::Polygon {
namespace {
constexpr float TWO_PI = 6.2831855f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Unit vector, or zero for a vector of length 0.00001 or less.
glm::vec3 Unit(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

/// Any unit vector perpendicular to `n` (n is a unit vector).
glm::vec3 AnyPerpendicular(const glm::vec3& n) {
    const glm::vec3 axis = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, n));
}
}  // namespace

LoopIndexCollection GvPoly::GetIndexCollection(GvPolyLoop& loop, LoopPool<LoopIndex>& pool) {
    LoopIndexCollection c;
    c.loop = &loop;
    c.items = pool.NewList();
    LoopNode<std::int32_t>* node = loop.edgeLoop->first;
    for (std::size_t i = 0; i < loop.polyVertices2D.size(); ++i, node = node->next) {
        c.items->AddLast(LoopIndex{&loop, node, loop.polyVertices2D[i]});
    }
    return c;
}

bool GvPoly::HaveLineSegmentsIntersection(std::span<GvPolyLoop* const> loops, const LoopIndex& l1,
                                          const LoopIndex& l2) {
    const std::int32_t k1 = l1.VertexIndex(), k2 = l2.VertexIndex();
    const glm::vec2 a = l2.vector2d - l1.vector2d;
    const glm::vec2 o = l1.vector2d;
    for (const GvPolyLoop* loop : loops) {
        const auto& pts = loop->polyVertices2D;
        const std::size_t n = pts.size();
        if (n == 0) continue;
        // Start with the closing edge from the last point to the first.
        LoopNode<std::int32_t>* pNode = loop->edgeLoop->last;
        LoopNode<std::int32_t>* qNode = loop->edgeLoop->first;
        std::size_t pi = n - 1;
        for (std::size_t qi = 0; qi < n; ++qi) {
            const std::int32_t kp = pNode->value, kq = qNode->value;
            if (kp != k1 && kp != k2 && kq != k1 && kq != k2) {
                const glm::vec2 p = pts[pi];
                const glm::vec2 b = pts[qi] - p;
                const float den = a.y * b.x - a.x * b.y;
                if (den != 0.0f) {
                    const float s = ((o.x - p.x) * b.y - (o.y - p.y) * b.x) / den;
                    const float u = (a.y * (o.x - p.x) - a.x * (o.y - p.y)) / den;
                    if (s >= 0 && s <= 1 && u >= 0 && u <= 1) return true;
                }
            }
            pNode = qNode;
            qNode = qNode->next;
            pi = qi;
        }
    }
    return false;
}

void GvPoly::CombineLoops(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                          LoopPool<LoopIndex>& pool) {
    LoopIndexCollection outerItems = GetIndexCollection(outer, pool);
    LinkedLoop<LoopIndex>* O = outerItems.items;
    m_loops.clear();
    m_loops.push_back(&outer);
    m_loops.insert(m_loops.end(), inners.begin(), inners.end());
    for (GvPolyLoop* hole : inners) {
        LinkedLoop<LoopIndex>* H = GetIndexCollection(*hole, pool).items;
        float best = FLT_MAX;
        LoopNode<LoopIndex>* bestO = nullptr;
        LoopNode<LoopIndex>* bestH = nullptr;
        LoopNode<LoopIndex>* o = O->first;
        for (int io = 0; io < O->size; ++io, o = o->next) {
            const glm::vec2 op = o->value.vector2d;
            const glm::vec2 toPrev = o->previous->value.vector2d - op;
            const glm::vec2 toNext = o->next->value.vector2d - op;
            const float aP = std::atan2(toPrev.y, toPrev.x);
            float aN = std::atan2(toNext.y, toNext.x);
            if (aN < aP) aN += TWO_PI;
            LoopNode<LoopIndex>* h = H->first;
            for (int ih = 0; ih < H->size; ++ih, h = h->next) {
                const glm::vec2 d2 = h->value.vector2d - op;
                const float d = glm::dot(d2, d2);
                if (!(d < best)) continue;
                // Corner test before the edge test: both must pass and the corner is cheaper.
                float aH = std::atan2(d2.y, d2.x);
                if (aH < aP) aH += TWO_PI;
                if (!(aP < aH && aH < aN)) continue;
                if (HaveLineSegmentsIntersection(m_loops, o->value, h->value)) continue;
                best = d;
                bestO = o;
                bestH = h;
            }
        }
        if (bestO == nullptr) continue;  // no outer point sees this hole: the face covers it
        O->InsertAfter(bestO, bestO->value);
        O->InsertAfter(bestO, bestH->value);
        O->InsertAfter(bestO, bestH, bestH->previous);
    }
    _loopPoints.clear();
    LoopNode<LoopIndex>* n = O->first;
    for (int i = 0; i < O->size; ++i, n = n->next) _loopPoints.push_back(n->value);
}

void GvPoly::Build(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                   LoopPool<LoopIndex>& pool, GvEarClipper& clipper) {
    _newTriangles.clear();
    CombineLoops(outer, inners, pool);
    m_points.resize(_loopPoints.size());
    m_ids.resize(_loopPoints.size());
    for (std::size_t i = 0; i < _loopPoints.size(); ++i) {
        m_points[i] = _loopPoints[i].vector2d;
        m_ids[i] = _loopPoints[i].VertexIndex();
    }
    clipper.Run(m_points, m_ids, EarMode::Poly, _newTriangles);
    Created = !_newTriangles.empty();
}

void GvPoly::OptimizeData(std::vector<LoopIndex>& newLoopIndexers,
                          std::vector<std::int32_t>& triangles) {
    // Every entry takes the position of the first entry naming the same vertex.
    const std::size_t m = _newTriangles.size();
    m_order.resize(m);
    for (std::size_t e = 0; e < m; ++e) {
        m_order[e] = {_loopPoints[std::size_t(_newTriangles[e])].VertexIndex(), std::int32_t(e)};
    }
    std::sort(m_order.begin(), m_order.end());
    triangles.resize(m);
    for (std::size_t g = 0; g < m;) {
        std::size_t end = g;
        const std::int32_t firstPos = _newTriangles[std::size_t(m_order[g].second)];
        while (end < m && m_order[end].first == m_order[g].first) {
            triangles[std::size_t(m_order[end].second)] = firstPos;
            ++end;
        }
        g = end;
    }
    // Number the referenced positions in ascending order.
    m_remap.assign(_loopPoints.size(), -1);
    for (std::int32_t p : triangles) m_remap[std::size_t(p)] = 0;
    newLoopIndexers.clear();
    for (std::size_t p = 0; p < _loopPoints.size(); ++p) {
        if (m_remap[p] < 0) continue;
        m_remap[p] = std::int32_t(newLoopIndexers.size());
        newLoopIndexers.push_back(_loopPoints[p]);
    }
    for (std::int32_t& p : triangles) p = m_remap[std::size_t(p)];
}

PolyMeshData GvPoly::GetMeshData(const IGvCapVertexSource& half) {
    if (!Created) throw InvalidOperationError("You cannot get mesh if Created == False");
    std::vector<LoopIndex> points;
    PolyMeshData mesh;
    OptimizeData(points, mesh.triangles);
    const std::size_t n = points.size();
    mesh.vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        mesh.vertices[i] = half.LocalPosition(points[i].VertexIndex());
    const auto& V = mesh.vertices;
    const auto& tris = mesh.triangles;

    // Normals: the face is flat, so every point takes the face's normal, the normalised sum of the
    // triangles' corner cross products. Summing per point instead lets a sliver (its cross product
    // is rounding noise) tilt its points' normals; degenerate triangles add nothing, so nothing is
    // ever NaN.
    glm::vec3 faceSum(0.0f);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const std::size_t a = std::size_t(tris[t]), b = std::size_t(tris[t + 1]),
                          c = std::size_t(tris[t + 2]);
        const glm::vec3 f = glm::cross(Unit(V[b] - V[a]), Unit(V[c] - V[a]));
        if (!(glm::dot(f, f) > 1e-6f) || !Finite(f)) continue;
        faceSum += f;
    }
    const float faceLen = glm::length(faceSum);
    const glm::vec3 faceNormal = faceLen > 0.0f ? faceSum / faceLen : glm::vec3(0.0f, 0.0f, 1.0f);
    mesh.normals.assign(n, faceNormal);

    // Square planar mapping: the longer side of the bounding box spans 0 to 1, the shorter one is
    // centred.
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (const LoopIndex& p : points) {
        lo = glm::min(lo, p.vector2d);
        hi = glm::max(hi, p.vector2d);
    }
    const float w = hi.x - lo.x, h = hi.y - lo.y, size = std::max(w, h);
    const glm::vec2 origin(lo.x + (w - size) / 2, lo.y + (h - size) / 2);
    mesh.uv.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        mesh.uv[i] = size > 0.0f ? (points[i].vector2d - origin) / size : glm::vec2(0.0f);
    }

    if (half.HasTangents()) {
        std::vector<glm::vec3> tan1(n, glm::vec3(0.0f)), tan2(n, glm::vec3(0.0f));
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::size_t a = std::size_t(tris[t]), b = std::size_t(tris[t + 1]),
                              c = std::size_t(tris[t + 2]);
            const glm::vec3 e1 = V[b] - V[a], e2 = V[c] - V[a];
            const glm::vec2 d1 = mesh.uv[b] - mesh.uv[a], d2 = mesh.uv[c] - mesh.uv[a];
            const float den = d1.x * d2.y - d1.y * d2.x;
            const float r = 1.0f / den;
            if (!std::isfinite(r)) continue;  // no texture area: no direction to give
            const glm::vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            const glm::vec3 tdir = (e1 * d2.x - e2 * d1.x) * r;
            if (!Finite(sdir) || !Finite(tdir)) continue;
            tan1[a] += sdir;
            tan1[b] += sdir;
            tan1[c] += sdir;
            tan2[a] += tdir;
            tan2[b] += tdir;
            tan2[c] += tdir;
        }
        mesh.tangents.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& nrm = mesh.normals[i];
            const glm::vec3 t = tan1[i];
            glm::vec3 xyz = t - nrm * glm::dot(nrm, t);
            const float len = glm::length(xyz);
            xyz = len > 0.0f && std::isfinite(len) ? xyz / len : AnyPerpendicular(nrm);
            const float wsign = glm::dot(glm::cross(nrm, t), tan2[i]) < 0.0f ? -1.0f : 1.0f;
            mesh.tangents[i] = glm::vec4(xyz, wsign);
        }
    }

    if (half.BoneWeightOf(points.empty() ? 0 : points[0].VertexIndex()) != nullptr) {
        mesh.boneWeights.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            mesh.boneWeights[i] = *half.BoneWeightOf(points[i].VertexIndex());
    }
    return mesh;
}

}  // namespace Gorvane::ObjectSlicer::Polygon
