#include "slicing/polygon/GvPoly.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "slicing/GvCompaction.h"
#include "slicing/SliceErrors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gorvane::ObjectSlicer::Polygon {
namespace {
constexpr float TWO_PI = 6.2831855f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The sum of the cross products (b - a) x (c - a) of the triangles that are finite: twice the
/// face's vector area. `checked` off: every triangle's is added, which is the same sum when all of
/// them are finite (and a sum that is not finite otherwise: an infinite or NaN term stays in it).
template <bool checked>
glm::vec3 SumOfCrosses(const glm::vec3* V, const std::int32_t* tris, std::size_t count) {
#if defined(__SSE2__)
    // Four lanes at a time, each lane rounded as glm's cross product and sums round it: lane i
    // of u * rotate(v) - rotate(u) * v is component i + 2 (mod 3) of u x v, with the products
    // taken in glm's order up to commuting, which is exact. x - x is 0 for a finite x.
    auto load = [](const glm::vec3& p) {
        double xyBits;  // x and y in one 8-byte load (a vec3 is only 4-byte aligned)
        std::memcpy(&xyBits, &p.x, sizeof xyBits);
        return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xyBits)), _mm_load_ss(&p.z));
    };
    __m128 sum = _mm_setzero_ps();  // (z, x, y) of the sum
    const __m128 zero = _mm_setzero_ps();
    for (std::size_t t = 0; t + 2 < count; t += 3) {
        const __m128 a = load(V[tris[t]]);
        const __m128 u = _mm_sub_ps(load(V[tris[t + 1]]), a);
        const __m128 v = _mm_sub_ps(load(V[tris[t + 2]]), a);
        const __m128 uYzx = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 vYzx = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 f = _mm_sub_ps(_mm_mul_ps(u, vYzx), _mm_mul_ps(uYzx, v));
        if (!checked || (_mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(f, f), zero)) & 7) == 7)
            sum = _mm_add_ps(sum, f);
    }
    alignas(16) float out[4];
    _mm_store_ps(out, sum);
    return glm::vec3(out[1], out[2], out[0]);
#else
    glm::vec3 faceSum(0.0f);
    for (std::size_t t = 0; t + 2 < count; t += 3) {
        const glm::vec3 f = glm::cross(V[tris[t + 1]] - V[tris[t]], V[tris[t + 2]] - V[tris[t]]);
        if (!checked || Finite(f)) faceSum += f;
    }
    return faceSum;
#endif
}

/// The sum of the cross products of the triangles that are finite, without a test per triangle
/// when they all are (the usual case).
glm::vec3 FaceSum(const glm::vec3* V, const std::int32_t* tris, std::size_t count) {
    const glm::vec3 all = SumOfCrosses<false>(V, tris, count);
    return Finite(all) ? all : SumOfCrosses<true>(V, tris, count);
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

namespace {
constexpr int LEAF = 8;
inline float BoxDistance2(const glm::vec2& p, const glm::vec2& lo, const glm::vec2& hi) {
    const glm::vec2 d = glm::max(glm::vec2(0.0f), glm::max(lo - p, p - hi));
    return glm::dot(d, d);
}
}  // namespace

void GvPoly::BuildTree() {
    m_tree.clear();
    if (m_outer.empty()) return;
    // Nodes split their range at the median of the wider side; a node's children follow it.
    m_treeStack.clear();
    m_tree.push_back({});
    m_treeStack.push_back({0, 0, std::int32_t(m_outer.size())});
    while (!m_treeStack.empty()) {
        const auto [node, begin, end] = m_treeStack.back();
        m_treeStack.pop_back();
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        for (std::int32_t i = begin; i < end; ++i) {
            lo = glm::min(lo, m_outer[std::size_t(i)].p);
            hi = glm::max(hi, m_outer[std::size_t(i)].p);
        }
        TreeNode& t = m_tree[std::size_t(node)];
        t.lo = lo;
        t.hi = hi;
        t.begin = begin;
        t.end = end;
        t.left = -1;
        if (end - begin <= LEAF) continue;
        const int axis = hi.x - lo.x >= hi.y - lo.y ? 0 : 1;
        const std::int32_t mid = begin + (end - begin) / 2;
        std::nth_element(
            m_outer.begin() + begin, m_outer.begin() + mid, m_outer.begin() + end,
            [axis](const OuterPoint& a, const OuterPoint& b) { return a.p[axis] < b.p[axis]; });
        const std::int32_t left = std::int32_t(m_tree.size());
        m_tree.push_back({});
        m_tree.push_back({});
        m_tree[std::size_t(node)].left = left;
        m_treeStack.push_back({left, begin, mid});
        m_treeStack.push_back({left + 1, mid, end});
    }
}

float GvPoly::Nearest(const glm::vec2& p, float best) {
    m_treeVisit.clear();
    if (!m_tree.empty()) m_treeVisit.push_back(0);
    while (!m_treeVisit.empty()) {
        const TreeNode& t = m_tree[std::size_t(m_treeVisit.back())];
        m_treeVisit.pop_back();
        if (BoxDistance2(p, t.lo, t.hi) >= best) continue;
        if (t.left < 0) {
            for (std::int32_t i = t.begin; i < t.end; ++i) {
                const glm::vec2 d = p - m_outer[std::size_t(i)].p;
                best = std::min(best, glm::dot(d, d));
            }
            continue;
        }
        // The nearer child last, so it is searched first and shrinks the bound for the other.
        const TreeNode& a = m_tree[std::size_t(t.left)];
        const TreeNode& b = m_tree[std::size_t(t.left + 1)];
        const bool aFirst = BoxDistance2(p, a.lo, a.hi) <= BoxDistance2(p, b.lo, b.hi);
        m_treeVisit.push_back(aFirst ? t.left + 1 : t.left);
        m_treeVisit.push_back(aFirst ? t.left : t.left + 1);
    }
    return best;
}

void GvPoly::Gather(LoopNode<LoopIndex>* h, std::int32_t ih, std::int32_t holeSize, float r2) {
    const glm::vec2 p = h->value.vector2d;
    m_treeVisit.clear();
    if (!m_tree.empty()) m_treeVisit.push_back(0);
    while (!m_treeVisit.empty()) {
        const TreeNode& t = m_tree[std::size_t(m_treeVisit.back())];
        m_treeVisit.pop_back();
        if (BoxDistance2(p, t.lo, t.hi) > r2) continue;
        if (t.left < 0) {
            for (std::int32_t i = t.begin; i < t.end; ++i) {
                const OuterPoint& o = m_outer[std::size_t(i)];
                const glm::vec2 d2 = p - o.p;
                const float d = glm::dot(d2, d2);
                if (d <= r2) m_pairs.push_back({d, o.io * holeSize + ih, o.node, h});
            }
            continue;
        }
        m_treeVisit.push_back(t.left);
        m_treeVisit.push_back(t.left + 1);
    }
}

void GvPoly::CombineLoops(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                          LoopPool<LoopIndex>& pool) {
    if (inners.empty()) {
        // Nothing to bridge: the walk is the outer loop itself.
        _loopPoints.resize(outer.polyVertices2D.size());
        LoopNode<std::int32_t>* node = outer.edgeLoop->first;
        for (std::size_t i = 0; i < _loopPoints.size(); ++i, node = node->next)
            _loopPoints[i] = LoopIndex{&outer, node, outer.polyVertices2D[i]};
        return;
    }
    LoopIndexCollection outerItems = GetIndexCollection(outer, pool);
    LinkedLoop<LoopIndex>* O = outerItems.items;
    m_loops.clear();
    m_loops.push_back(&outer);
    m_loops.insert(m_loops.end(), inners.begin(), inners.end());
    for (GvPolyLoop* hole : inners) {
        LinkedLoop<LoopIndex>* H = GetIndexCollection(*hole, pool).items;
        // The bridge is the closest outer-hole pair (the first such pair in walk order on a tie)
        // whose hole point lies inside the outer point's corner and whose segment crosses no
        // loop edge. Pairs are visited closest first, gathered within a search radius that grows
        // until a valid pair turns up: every pair closer than the radius is among those gathered,
        // so the first valid one is the one the full scan would pick. The radius starts at the
        // closest pair's distance, and both that distance and the gathering come from a k-d tree
        // over the outer points, so a hole costs about its size times log of the outer size.
        m_outer.clear();
        {
            LoopNode<LoopIndex>* o = O->first;
            for (int io = 0; io < O->size; ++io, o = o->next)
                m_outer.push_back({o->value.vector2d, io, o});
        }
        BuildTree();
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        {
            LoopNode<LoopIndex>* h = H->first;
            for (int ih = 0; ih < H->size; ++ih, h = h->next) {
                lo = glm::min(lo, h->value.vector2d);
                hi = glm::max(hi, h->value.vector2d);
            }
            if (!m_tree.empty()) {
                lo = glm::min(lo, m_tree[0].lo);
                hi = glm::max(hi, m_tree[0].hi);
            }
        }
        const float reach = glm::length(hi - lo);
        float nearest = FLT_MAX;
        {
            LoopNode<LoopIndex>* h = H->first;
            for (int ih = 0; ih < H->size; ++ih, h = h->next)
                nearest = Nearest(h->value.vector2d, nearest);
        }
        float radius = std::max(std::sqrt(nearest) * 1.001f, reach * 1e-6f);
        if (!(radius > 0.0f) || !std::isfinite(radius)) radius = std::max(reach, FLT_MIN);
        LoopNode<LoopIndex>* bestO = nullptr;
        LoopNode<LoopIndex>* bestH = nullptr;
        auto later = [](const BridgePair& x, const BridgePair& y) {
            return x.d != y.d ? x.d > y.d : x.order > y.order;
        };
        for (bool last = false; bestO == nullptr && !last; radius *= 2.0f) {
            last = !(radius < reach);
            const float r2 = last ? FLT_MAX : radius * radius;
            m_pairs.clear();
            LoopNode<LoopIndex>* h = H->first;
            for (int ih = 0; ih < H->size; ++ih, h = h->next) Gather(h, ih, H->size, r2);
            std::make_heap(m_pairs.begin(), m_pairs.end(), later);
            while (!m_pairs.empty()) {
                std::pop_heap(m_pairs.begin(), m_pairs.end(), later);
                const BridgePair pair = m_pairs.back();
                m_pairs.pop_back();
                if (!(pair.d < FLT_MAX)) break;
                LoopNode<LoopIndex>* o = pair.o;
                LoopNode<LoopIndex>* hn = pair.h;
                const glm::vec2 op = o->value.vector2d;
                const glm::vec2 toPrev = o->previous->value.vector2d - op;
                const glm::vec2 toNext = o->next->value.vector2d - op;
                const glm::vec2 d2 = hn->value.vector2d - op;
                const float aP = std::atan2(toPrev.y, toPrev.x);
                float aN = std::atan2(toNext.y, toNext.x);
                float aH = std::atan2(d2.y, d2.x);
                if (aH < aP) aH += TWO_PI;
                if (aN < aP) aN += TWO_PI;
                if (!(aP < aH && aH < aN)) continue;
                if (HaveLineSegmentsIntersection(m_loops, o->value, hn->value)) continue;
                bestO = o;
                bestH = hn;
                break;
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

namespace {
/// +1 when `q` lies inside the closed walk `loop` (crossings of a ray towards +x), -1 when it lies
/// outside, 0 when it lies within `reach` of one of its edges, where the crossings cannot tell.
int SideOfLoop(const glm::vec2& q, std::span<const glm::vec2> loop, double reach) {
    bool inside = false;
    const glm::dvec2 p(q);
    const double reach2 = reach * reach;
    // An edge wholly above or below p by more than twice the reach (plus room for the rounding of
    // the distance, a trillionth of the largest |y|) is neither within reach of p nor crossed by
    // the ray, so it is passed over without the division.
    double scale = std::abs(p.y);
    for (const glm::vec2& v : loop) scale = std::max(scale, double(std::abs(v.y)));
    const double clear = 2.0 * reach + 1e-12 * scale;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const glm::dvec2 a(loop[i]), b(loop[j]);
        if (std::min(a.y, b.y) - p.y > clear || p.y - std::max(a.y, b.y) > clear) continue;
        const glm::dvec2 ab = b - a, ap = p - a;
        const double len2 = glm::dot(ab, ab);
        const double t = len2 > 0.0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
        const glm::dvec2 off = ap - ab * t;
        if (glm::dot(off, off) <= reach2) return 0;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + ab.x * (p.y - a.y) / ab.y) inside = !inside;
    }
    return inside ? 1 : -1;
}

/// Whether the loop `hole` lies inside the loop `around` (which it does not cross): the side of
/// its first point that lies clear of `around`'s edges. A hole whose every point touches
/// `around` counts as inside.
bool LoopInside(std::span<const glm::vec2> hole, std::span<const glm::vec2> around, double reach) {
    for (const glm::vec2& q : hole) {
        const int side = SideOfLoop(q, around, reach);
        if (side != 0) return side > 0;
    }
    return true;
}

/// A millionth of the size of the loop's bounding box.
double Reach(std::span<const glm::vec2> loop) {
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (const glm::vec2& p : loop) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return 1e-6 * double(glm::length(hi - lo));
}

double TwiceArea(std::span<const glm::vec2> loop) {
    double twice = 0.0;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const glm::dvec2 a(loop[j]), b(loop[i]);
        twice += a.x * b.y - a.y * b.x;
    }
    return twice;
}
}  // namespace

bool GvPoly::SplitTouchingLoops(GvPolyLoop& outer) {
    // Loops that touch at a point (the same position twice: a loop pinched at a vertex of the
    // solid, or a hole that reaches the outer loop) hold several faces, or a face whose boundary
    // passes a point twice, which the ear clipper cannot take apart. Every edge has the face on
    // its right (outer loops walk clockwise, holes counter-clockwise), so the faces are the walks
    // that, at each shared position, leave by the first edge counter-clockwise from the way they
    // came in. Shared positions are found by sorting the points; each is kept once per walk.
    m_flat.clear();
    m_flatNext.clear();
    auto add = [&](GvPolyLoop& loop) {
        const std::int32_t begin = std::int32_t(m_flat.size());
        LoopNode<std::int32_t>* node = loop.edgeLoop->first;
        for (std::size_t i = 0; i < loop.polyVertices2D.size(); ++i, node = node->next) {
            m_flat.push_back({loop.polyVertices2D[i], node});
            m_flatNext.push_back(std::int32_t(m_flat.size()));
        }
        m_flatNext.back() = begin;
    };
    add(outer);
    for (GvPolyLoop* hole : m_inside) add(*hole);
    const std::int32_t n = std::int32_t(m_flat.size());
    m_flatPrev.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) m_flatPrev[std::size_t(m_flatNext[std::size_t(i)])] = i;
    m_byPosition.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) m_byPosition[std::size_t(i)] = i;
    auto less = [&](std::int32_t a, std::int32_t b) {
        const glm::vec2 p = m_flat[std::size_t(a)].p, q = m_flat[std::size_t(b)].p;
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    };
    std::sort(m_byPosition.begin(), m_byPosition.end(), less);
    m_flatOut.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) m_flatOut[std::size_t(i)] = i;
    bool shared = false;
    for (std::int32_t g = 0; g < n;) {
        std::int32_t end = g + 1;
        while (end < n && !less(m_byPosition[std::size_t(g)], m_byPosition[std::size_t(end)]))
            ++end;
        if (end - g > 1) {
            const glm::dvec2 at(m_flat[std::size_t(m_byPosition[std::size_t(g)])].p);
            for (std::int32_t a = g; a < end; ++a) {
                // A point repeating its neighbour is no touch; such a walk is left as it is.
                const std::int32_t i = m_byPosition[std::size_t(a)];
                if (m_flat[std::size_t(m_flatNext[std::size_t(i)])].p == m_flat[std::size_t(i)].p)
                    return false;
            }
            shared = true;
            m_taken.assign(std::size_t(end - g), 0);
            for (std::int32_t a = g; a < end; ++a) {
                const std::int32_t in = m_byPosition[std::size_t(a)];
                const glm::dvec2 back =
                    glm::dvec2(m_flat[std::size_t(m_flatPrev[std::size_t(in)])].p) - at;
                const double backAngle = std::atan2(back.y, back.x);
                double best = 10.0;
                std::int32_t pick = -1;
                for (std::int32_t b = g; b < end; ++b) {
                    const std::int32_t out = m_byPosition[std::size_t(b)];
                    const glm::dvec2 ahead =
                        glm::dvec2(m_flat[std::size_t(m_flatNext[std::size_t(out)])].p) - at;
                    double turn = std::atan2(ahead.y, ahead.x) - backAngle;
                    while (turn <= 0.0) turn += 2.0 * M_PI;
                    while (turn > 2.0 * M_PI) turn -= 2.0 * M_PI;
                    if (turn < best) {
                        best = turn;
                        pick = b;
                    }
                }
                if (pick < 0 || m_taken[std::size_t(pick - g)]) return false;  // crossing loops
                m_taken[std::size_t(pick - g)] = 1;
                m_flatOut[std::size_t(in)] = m_byPosition[std::size_t(pick)];
            }
        }
        g = end;
    }
    if (!shared) return false;
    // The walks: from a point on along its edge, then out of the next point the way chosen there.
    m_lobeInts.Reset();
    m_lobes.clear();
    m_lobeUsed = 0;
    m_visited.assign(std::size_t(n), 0);
    for (std::int32_t start = 0; start < n; ++start) {
        if (m_visited[std::size_t(start)]) continue;
        if (m_lobeUsed == m_lobes.size()) m_lobes.emplace_back();
        GvPolyLoop& lobe = m_lobes[m_lobeUsed++];
        lobe.edgeLoop = m_lobeInts.NewList();
        lobe.polyVertices2D.clear();
        std::int32_t cur = start;
        do {
            if (m_visited[std::size_t(cur)]) return false;  // not a permutation: leave it
            m_visited[std::size_t(cur)] = 1;
            lobe.edgeLoop->AddLast(m_flat[std::size_t(cur)].node->value);
            lobe.polyVertices2D.push_back(m_flat[std::size_t(cur)].p);
            cur = m_flatOut[std::size_t(m_flatNext[std::size_t(cur)])];
        } while (cur != start);
        const double twice = lobe.polyVertices2D.size() >= 3 ? TwiceArea(lobe.polyVertices2D) : 0.0;
        lobe.Created = std::isfinite(twice) && twice != 0.0;
        lobe.OuterLoop = lobe.Created && twice < 0.0;
        lobe.SetNotConvex();
    }
    return true;
}

void GvPoly::AppendFace() {
    const std::int32_t base = std::int32_t(m_facePoints.size());
    m_facePoints.insert(m_facePoints.end(), _loopPoints.begin(), _loopPoints.end());
    for (std::int32_t t : _newTriangles) m_faceTriangles.push_back(base + t);
}

void GvPoly::EarClip(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                     LoopPool<LoopIndex>& pool, GvEarClipper& clipper, GvSliceProfile* profile) {
    {
        GvPhaseTimer timer(profile, GvSlicePhase::Bridging);
        CombineLoops(outer, inners, pool);
    }
    GvPhaseTimer timer(profile, GvSlicePhase::EarClipping);
    m_points.resize(_loopPoints.size());
    m_ids.resize(_loopPoints.size());
    for (std::size_t i = 0; i < _loopPoints.size(); ++i) {
        m_points[i] = _loopPoints[i].vector2d;
        m_ids[i] = _loopPoints[i].VertexIndex();
    }
    // A strictly convex outer loop with no hole bridged in has nothing inside any ear.
    const bool convex = _loopPoints.size() == outer.polyVertices2D.size() && outer.Convex(clipper);
    _newTriangles.clear();
    clipper.Run(m_points, m_ids, EarMode::Poly, _newTriangles, SIZE_MAX, convex);
}

void GvPoly::SelectHoles(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners) {
    // The holes of this face are those inside the outer loop but not inside another such hole
    // (that one belongs to a face nested in the hole).
    // A hole point on (or a rounding away from) the outer loop, where the hole touches it, says
    // nothing about the side, so the test goes on to the first point clear of the loop.
    m_inside.clear();
    m_reach = Reach(outer.polyVertices2D);
    for (GvPolyLoop* hole : inners) {
        if (hole->polyVertices2D.size() >= 3 &&
            LoopInside(hole->polyVertices2D, outer.polyVertices2D, m_reach))
            m_inside.push_back(hole);
    }
    std::size_t kept = 0;
    for (GvPolyLoop* hole : m_inside) {
        bool nested = false;
        for (GvPolyLoop* other : m_inside) {
            if (other != hole && LoopInside(hole->polyVertices2D, other->polyVertices2D, m_reach)) {
                nested = true;
                break;
            }
        }
        if (!nested) m_inside[kept++] = hole;
    }
    m_inside.resize(kept);
}

bool GvPoly::Sweep(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners) {
    auto gather = [&] {
        std::size_t total = outer.polyVertices2D.size();
        for (GvPolyLoop* hole : m_inside) total += hole->polyVertices2D.size();
        _loopPoints.resize(total);
        m_points.resize(total);
        m_vertexOf.resize(total);
        m_starts.clear();
        std::size_t at = 0;
        std::int32_t top = -1;
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        auto add = [&](GvPolyLoop& loop) {
            m_starts.push_back(std::int32_t(at));
            LoopNode<std::int32_t>* node = loop.edgeLoop->first;
            const glm::vec2* from = loop.polyVertices2D.data();
            for (std::size_t i = 0; i < loop.polyVertices2D.size(); ++i, ++at, node = node->next) {
                const glm::vec2 p = from[i];
                const std::int32_t vertex = node->value;
                _loopPoints[at] = LoopIndex{&loop, node, p};
                m_points[at] = p;
                m_vertexOf[at] = vertex;
                top = std::max(top, vertex);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        };
        add(outer);
        for (GvPolyLoop* hole : m_inside) add(*hole);
        m_starts.push_back(std::int32_t(at));
        m_gatheredTop = top;
        m_gatheredLo = lo;
        m_gatheredHi = hi;
    };
    // A single hole is stitched to the outer loop before anything asks whether it lies inside:
    // a stitch that stands covers the ring between them once, which it cannot do for a hole
    // outside the outer loop.
    // The stitch writes over the last face's triangles in place (a cap face of the same size, as
    // the other half's is, needs no new entries); the sweep appends to none.
    bool stitched = false;
    if (inners.size() == 1 && inners[0]->polyVertices2D.size() >= 3) {
        m_inside.assign(1, inners[0]);
        gather();
        if (m_sweep.Stitch(m_points, m_starts, _newTriangles, false)) return true;
        stitched = true;
    }
    SelectHoles(outer, inners);
    gather();
    _newTriangles.clear();
    return m_sweep.Run(m_points, m_starts, _newTriangles, !stitched);
}

void GvPoly::Build(GvPolyLoop& outer, std::span<GvPolyLoop* const> inners,
                   LoopPool<LoopIndex>& pool, GvEarClipper& clipper, GvSliceProfile* profile) {
    // _newTriangles is set by each way below (the sweep, the ear clipper, the touching loops'
    // faces), not cleared here: the sweep's stitch reuses its entries.
    Created = false;
    m_swept = false;
    // A strictly convex outer loop without holes is ear-clipped in one lap with no inside tests,
    // which no sweep beats.
    if (sweep && !(inners.empty() && outer.Convex(clipper))) {
        GvPhaseTimer timer(profile, GvSlicePhase::EarClipping);
        if (Sweep(outer, inners)) {
            Created = !_newTriangles.empty();
            m_swept = true;
            return;
        }
    }
    SelectHoles(outer, inners);
    // A strictly convex outer loop cannot touch itself.
    if (!(m_inside.empty() && outer.Convex(clipper)) && SplitTouchingLoops(outer)) {
        // Each face the touching loops hold, with the holes inside it, one after another.
        m_facePoints.clear();
        m_faceTriangles.clear();
        m_lobeFaceHoles.clear();
        for (std::size_t f = 0; f < m_lobeUsed; ++f) {
            GvPolyLoop& face = m_lobes[f];
            if (!face.OuterLoop) continue;
            m_lobeFaceHoles.clear();
            for (std::size_t h = 0; h < m_lobeUsed; ++h) {
                GvPolyLoop& hole = m_lobes[h];
                if (hole.Created && !hole.OuterLoop &&
                    LoopInside(hole.polyVertices2D, face.polyVertices2D, m_reach))
                    m_lobeFaceHoles.push_back(&hole);
            }
            EarClip(face, m_lobeFaceHoles, pool, clipper, profile);
            AppendFace();
        }
        _loopPoints.swap(m_facePoints);
        _newTriangles.swap(m_faceTriangles);
    } else {
        EarClip(outer, inners, pool, clipper, profile);
    }
    Created = !_newTriangles.empty();
}

void GvPoly::OptimizeData(std::vector<LoopIndex>& newLoopIndexers,
                          std::vector<std::int32_t>& triangles) {
    const std::span<const LoopIndex> points = MergedPoints(newLoopIndexers, triangles);
    if (points.data() != newLoopIndexers.data())
        newLoopIndexers.assign(points.begin(), points.end());
}

std::span<const LoopIndex> GvPoly::MergedPoints(std::vector<LoopIndex>& newLoopIndexers,
                                                std::vector<std::int32_t>& triangles) {
    // Every entry takes the position of the first entry naming the same vertex: a table by vertex
    // index whose slots count as empty unless stamped by this call, so nothing is cleared.
    const std::size_t m = _newTriangles.size();
    const std::size_t n = _loopPoints.size();
    std::int32_t top = m_gatheredTop;
    if (!m_swept) {
        m_vertexOf.resize(n);
        top = -1;
        for (std::size_t i = 0; i < n; ++i) {
            m_vertexOf[i] = _loopPoints[i].VertexIndex();
            top = std::max(top, m_vertexOf[i]);
        }
    }
    std::int32_t* const vertexOf = m_vertexOf.data();
    const std::size_t slots = std::size_t(top + 1);
    if (m_firstStamp.size() < slots) {
        m_firstStamp.resize(slots, 0);
        m_firstAt.resize(slots);
    }
    if (++m_stamp == 0) {
        std::fill(m_firstStamp.begin(), m_firstStamp.end(), 0u);
        m_stamp = 1;
    }
    // Most faces (every swept one) name each vertex once and use every position: then each entry
    // keeps its position and the numbering is the identity.
    std::uint32_t* const stamp = m_firstStamp.data();
    bool repeats = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t vertex = std::size_t(vertexOf[i]);
        if (stamp[vertex] == m_stamp) {
            repeats = true;
            break;
        }
        stamp[vertex] = m_stamp;
    }
    if (!repeats) {
        // A swept face uses every position: each of its pieces is a walk that passes every point
        // it holds, and each piece's triangles take in all of its points.
        std::size_t used = n;
        if (!m_swept) {
            m_remap.assign(n, 0);
            std::int32_t* const mark = m_remap.data();
            used = 0;
            for (std::int32_t p : _newTriangles) {
                used += std::size_t(mark[p] == 0);
                mark[p] = 1;
            }
        }
        if (used == n) {
            triangles.assign(_newTriangles.begin(), _newTriangles.end());
            return _loopPoints;
        }
    }
    if (++m_stamp == 0) {
        std::fill(m_firstStamp.begin(), m_firstStamp.end(), 0u);
        m_stamp = 1;
    }
    triangles.resize(m);
    for (std::size_t e = 0; e < m; ++e) {
        const std::int32_t pos = _newTriangles[e];
        const std::size_t vertex = std::size_t(vertexOf[pos]);
        if (m_firstStamp[vertex] != m_stamp) {
            m_firstStamp[vertex] = m_stamp;
            m_firstAt[vertex] = pos;
        }
        triangles[e] = m_firstAt[vertex];
    }
    // Number the referenced positions in ascending order.
    m_remap.assign(n, -1);
    for (std::int32_t p : triangles) m_remap[std::size_t(p)] = 0;
    newLoopIndexers.clear();
    newLoopIndexers.reserve(n);
    for (std::size_t p = 0; p < n; ++p) {
        if (m_remap[p] < 0) continue;
        m_remap[p] = std::int32_t(newLoopIndexers.size());
        newLoopIndexers.push_back(_loopPoints[p]);
    }
    for (std::int32_t& p : triangles) p = m_remap[std::size_t(p)];
    return newLoopIndexers;
}

PolyMeshData GvPoly::GetMeshData(const IGvCapVertexSource& half) {
    PolyMeshData mesh;
    GetMeshData(half, mesh);
    return mesh;
}

void GvPoly::GetMeshData(const IGvCapVertexSource& half, PolyMeshData& mesh) {
    if (!Created) throw InvalidOperationError("You cannot get mesh if Created == False");
    const std::span<const LoopIndex> points = MergedPoints(m_points3, mesh.triangles);
    const std::size_t n = points.size();
    // A swept face that keeps its points as gathered (every one) has their vertex indices, 2D
    // points and box filed already.
    const bool gathered = m_swept && points.data() == _loopPoints.data();
    mesh.vertices.clear();
    if (gathered) {
        half.AppendLocalPositionsOf(m_vertexOf, mesh.vertices);
    } else {
        mesh.vertices.resize(n);
        half.LocalPositions(points, mesh.vertices.data());
    }
    const auto& V = mesh.vertices;
    const auto& tris = mesh.triangles;

    // Normals: the face is flat, so every point takes the face's normal. Summing unit-edge cross
    // products per point instead lets a sliver (its cross product is rounding noise) or a tiny
    // triangle at a crossing that snapped onto a nearby vertex (up to 0.0001 off the plane) tilt
    // its points' normals, so the face normal weighs each triangle by its area; degenerate
    // triangles add nothing, and nothing is ever NaN.
    const glm::vec3 faceSum = FaceSum(V.data(), tris.data(), tris.size());
    const float faceLen = glm::length(faceSum);
    const glm::vec3 faceNormal =
        faceLen > 0.0f && std::isfinite(faceLen) ? faceSum / faceLen : glm::vec3(0.0f, 0.0f, 1.0f);
    mesh.normals.assign(n, faceNormal);

    // Square planar mapping: the longer side of the bounding box spans 0 to 1, the shorter one is
    // centred.
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    if (gathered) {
        lo = m_gatheredLo;
        hi = m_gatheredHi;
    } else {
        for (const LoopIndex& p : points) {
            lo = glm::min(lo, p.vector2d);
            hi = glm::max(hi, p.vector2d);
        }
    }
    const float w = hi.x - lo.x, h = hi.y - lo.y, size = std::max(w, h);
    const glm::vec2 origin(lo.x + (w - size) / 2, lo.y + (h - size) / 2);
    mesh.uv.clear();
    if (!(size > 0.0f)) {
        mesh.uv.resize(n);
    } else if (gathered) {
        const glm::vec2* const from = m_points.data();
        Compaction::AppendMade(mesh.uv, n,
                               [=](std::ptrdiff_t i) { return (from[i] - origin) / size; });
    } else {
        const LoopIndex* const from = points.data();
        Compaction::AppendMade(
            mesh.uv, n, [=](std::ptrdiff_t i) { return (from[i].vector2d - origin) / size; });
    }

    if (half.HasTangents()) {
        MakeTangents(mesh);
    } else {
        mesh.tangents.clear();
    }

    if (half.BoneWeightOf(points.empty() ? 0 : points[0].VertexIndex()) != nullptr) {
        mesh.boneWeights.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            mesh.boneWeights[i] = *half.BoneWeightOf(points[i].VertexIndex());
    } else {
        mesh.boneWeights.clear();
    }
}

void GvPoly::GetMirroredMeshData(const PolyMeshData& twin, std::span<const glm::vec3> world,
                                 const glm::vec3& normal, bool tangents, PolyMeshData& mesh) {
    const std::size_t n = twin.vertices.size();
    mesh.vertices.assign(twin.vertices.begin(), twin.vertices.end());
    mesh.triangles.resize(twin.triangles.size());
    for (std::size_t t = 0; t + 2 < twin.triangles.size(); t += 3) {
        mesh.triangles[t] = twin.triangles[t];
        mesh.triangles[t + 1] = twin.triangles[t + 2];
        mesh.triangles[t + 2] = twin.triangles[t + 1];
    }
    // Wound the other way, the area-weighted face sum is the twin's negated exactly.
    mesh.normals.assign(n, n > 0 ? -twin.normals[0] : glm::vec3(0.0f));
    // The planar mapping as seen from this side: the projection the face's loops would have had.
    const glm::mat3 m = glm::mat3_cast(GvPolyLoop::ProjectionRotation(normal));
    const float m00 = m[0][0], m10 = m[1][0], m20 = m[2][0];
    const float m01 = m[0][1], m11 = m[1][1], m21 = m[2][1];
    std::vector<glm::vec2>& flat = m_mirrored;
    flat.resize(n);
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (std::size_t i = 0; i < n && i < world.size(); ++i) {
        const glm::vec3& w = world[i];
        const glm::vec2 p(m00 * w.x + m10 * w.y + m20 * w.z, m01 * w.x + m11 * w.y + m21 * w.z);
        flat[i] = p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float w = hi.x - lo.x, h = hi.y - lo.y, size = std::max(w, h);
    const glm::vec2 origin(lo.x + (w - size) / 2, lo.y + (h - size) / 2);
    mesh.uv.clear();
    if (!(size > 0.0f) || world.size() < n) {
        mesh.uv.resize(n);
    } else {
        const glm::vec2* const from = flat.data();
        Compaction::AppendMade(mesh.uv, n,
                               [=](std::ptrdiff_t i) { return (from[i] - origin) / size; });
    }
    if (tangents) {
        MakeTangents(mesh);
    } else {
        mesh.tangents.clear();
    }
    mesh.boneWeights.assign(twin.boneWeights.begin(), twin.boneWeights.end());
}

void GvPoly::MakeTangents(PolyMeshData& mesh) {
    const std::size_t n = mesh.vertices.size();
    const auto& V = mesh.vertices;
    const auto& tris = mesh.triangles;
    {
        std::vector<glm::vec3>& tan1 = m_tan1;
        std::vector<glm::vec3>& tan2 = m_tan2;
        tan1.assign(n, glm::vec3(0.0f));
        tan2.assign(n, glm::vec3(0.0f));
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
}

}  // namespace Gorvane::ObjectSlicer::Polygon
