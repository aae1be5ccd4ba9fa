#include "slicing/GvMeshDataEditor.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "slicing/GvCompaction.h"
#include "slicing/GvPositionHash.h"
#include "slicing/SliceErrors.h"
#include "slicing/polygon/GvPolyLoop.h"

namespace Gorvane::ObjectSlicer {
namespace {
/// Unit vector, or zero for a vector of length 0.00001 or less.
[[gnu::always_inline]] inline glm::vec3 Unit(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

// The straight-line clean-up's vector arithmetic: a position in four lanes (the last one zero)
// where SSE2 is there, else glm; the same operations and sums, in the same order, as glm's.
#if defined(__SSE2__)
using CleanVec = __m128;
[[gnu::always_inline]] inline CleanVec ToCleanVec(const glm::vec3& p) {
    // x and y in one load, z in another: a lane-wise set would go through the stack.
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&p.z));
}
[[gnu::always_inline]] inline CleanVec Minus(CleanVec a, CleanVec b) {
    return _mm_sub_ps(a, b);
}
/// glm::dot(d, d): (x * x + y * y) + z * z.
[[gnu::always_inline]] inline float SquaredLength(CleanVec d) {
    const __m128 sq = _mm_mul_ps(d, d);
    const float y = _mm_cvtss_f32(_mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1)));
    return (_mm_cvtss_f32(sq) + y) + _mm_cvtss_f32(_mm_movehl_ps(sq, sq));
}
[[gnu::always_inline]] inline CleanVec Divided(CleanVec v, float len) {
    return _mm_div_ps(v, _mm_set1_ps(len));
}
#else
using CleanVec = glm::vec3;
inline CleanVec ToCleanVec(const glm::vec3& p) {
    return p;
}
inline CleanVec Minus(CleanVec a, CleanVec b) {
    return a - b;
}
inline float SquaredLength(CleanVec d) {
    return glm::dot(d, d);
}
inline CleanVec Divided(CleanVec v, float len) {
    return v / len;
}
#endif
/// SamePosition's limit of the squared distance.
constexpr float SAME_POSITION_LIMIT = 9.99999944e-11f;
/// Unit(v) of CleanVec.
[[gnu::always_inline]] inline CleanVec UnitOf(CleanVec v) {
    const float len = std::sqrt(SquaredLength(v));
    return len > 0.00001f ? Divided(v, len) : CleanVec{};
}

/// A half's positions by vertex, through pointers held in locals: the source's, then the added
/// ones. Hands out references, so that a position is read where it lies, not copied first.
struct PositionsOf {
    const glm::vec3* source;
    const glm::vec3* added;
    std::int32_t sourceCount;
    [[gnu::always_inline]] const glm::vec3& operator()(std::int32_t v) const {
        return v < sourceCount ? source[v] : added[v - sourceCount];
    }
};

template <class T>
T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

/// The lists' values, flat: list c is points[starts[c], starts[c + 1]).
void Flatten(const std::vector<LinkedLoop<std::int32_t>*>& lists, std::vector<std::int32_t>& points,
             std::vector<std::int32_t>& starts) {
    points.clear();
    starts.clear();
    for (const LinkedLoop<std::int32_t>* list : lists) {
        starts.push_back(std::int32_t(points.size()));
        const LoopNode<std::int32_t>* node = list->first;
        for (int k = 0; k < list->size; ++k, node = node->next) points.push_back(node->value);
    }
    starts.push_back(std::int32_t(points.size()));
}

/// The walk of GvMeshDataEditor::ChainByIndex over filed edges: chain c's points go to
/// points[starts[c], starts[c + 1]); returns the chains made. With `Single` no vertex has two
/// edges leaving or two reaching it, and the vertex heads alone name an end's one edge. `front`
/// holds a chain's points added at its start (room for every edge). The pointers name distinct
/// arrays, so that the compiler keeps the heads and marks in registers across the point stores.
template <bool Single>
std::int32_t ChainEdges(const IndexVector* __restrict edges, std::int32_t e,
                        const GvSliceWorkspace::ChainVertex* __restrict vertices,
                        GvSliceWorkspace::ChainEdge* __restrict links,
                        std::int32_t* __restrict points, std::int32_t* __restrict starts,
                        std::int32_t* __restrict front) {
    // Every chain end is an end of an edge, so its vertex carries this cut's stamp: no stamp test.
    // The edge in `head`'s list of `vertex` nearest in walk order from walkFrom, if nearer than
    // bestDistance.
    auto nearest = [&](auto head, auto next, std::int32_t vertex, std::int32_t walkFrom,
                       std::int32_t& best, std::int32_t& bestDistance) {
        for (std::int32_t c = vertices[vertex].*head; c >= 0; c = links[c].*next) {
            if (!links[c].alive) continue;
            // Steps of the walk from walkFrom (both within 0 ... e) to c, without a division.
            const std::int32_t dist = c >= walkFrom ? c - walkFrom : c - walkFrom + e;
            if (dist < bestDistance) {
                bestDistance = dist;
                best = c;
            }
        }
    };
    using CV = GvSliceWorkspace::ChainVertex;
    using CE = GvSliceWorkspace::ChainEdge;
    std::int32_t* out = points;
    std::int32_t chains = 0;
    std::int32_t remaining = e, lowest = 0;
    while (remaining > 0) {
        while (!links[lowest].alive) ++lowest;
        const std::int32_t e0 = lowest++;  // taken: the next chain starts after it
        links[e0].alive = 0;
        --remaining;
        // The chain grows at both ends: points added at its start wait in `front` (in the order
        // added, so backwards), those added at its end go straight after the first edge.
        std::int32_t fronts = 0;
        std::int32_t* const start = out;
        starts[chains++] = std::int32_t(start - points);
        std::int32_t first = edges[e0].From, last = edges[e0].To;
        *out++ = first;
        *out++ = last;
        if constexpr (Single) {
            // An open run comes out the same whichever end grows first: follow it backwards to
            // its start, then forwards to its end, writing it in order. Only a closed loop, where
            // the order decides where it closes, needs the walk below; the edges taken so far go
            // back for it.
            bool closed = false;
            for (std::int32_t at = first;;) {
                const std::int32_t f = vertices[at].toHead;
                if (f < 0 || !links[f].alive) break;
                if (edges[f].From == last) {
                    closed = true;
                    break;
                }
                links[f].alive = 0;
                --remaining;
                at = edges[f].From;
                front[fronts++] = at;
            }
            if (!closed) {
                out = start;
                for (std::int32_t k = fronts - 1; k >= 0; --k) *out++ = front[k];
                *out++ = first;
                *out++ = last;
                for (;;) {
                    const std::int32_t b = vertices[last].fromHead;
                    if (b < 0 || !links[b].alive) break;
                    links[b].alive = 0;
                    --remaining;
                    last = edges[b].To;
                    *out++ = last;
                }
                continue;
            }
            for (std::int32_t k = 0, at = first; k < fronts; at = front[k++]) {
                links[vertices[at].toHead].alive = 1;
                ++remaining;
            }
            fronts = 0;
        }
        std::int32_t walkFrom = e0 + 1;
        while (remaining > 0) {
            std::int32_t best = -1;
            if constexpr (Single) {
                // The one edge reaching the start and the one leaving the end; on a tie (one
                // edge closing a loop) the start takes it, as the lists' look-up does.
                const std::int32_t f = vertices[first].toHead, b = vertices[last].fromHead;
                const bool fa = f >= 0 && links[f].alive, ba = b >= 0 && links[b].alive;
                if (fa && ba) {
                    const std::int32_t df = f >= walkFrom ? f - walkFrom : f - walkFrom + e;
                    const std::int32_t db = b >= walkFrom ? b - walkFrom : b - walkFrom + e;
                    best = df <= db ? f : b;
                } else {
                    best = fa ? f : (ba ? b : -1);
                }
            } else {
                std::int32_t bestDistance = INT_MAX;
                nearest(&CV::toHead, &CE::toNext, first, walkFrom, best, bestDistance);
                nearest(&CV::fromHead, &CE::fromNext, last, walkFrom, best, bestDistance);
            }
            if (best < 0) break;
            // As TryAttachEdgeToList: the start first.
            const IndexVector edge = edges[best];
            if (edge.To == first) {
                first = edge.From;
                front[fronts++] = first;
            } else {
                last = edge.To;
                *out++ = last;
            }
            links[best].alive = 0;
            --remaining;
            walkFrom = best + 1;
        }
        if (fronts > 0) {
            // Short chains are the common case: a plain loop, backwards, beats a library call.
            for (std::int32_t* p = out - 1; p >= start; --p) p[fronts] = *p;
            for (std::int32_t k = 0; k < fronts; ++k) start[k] = front[fronts - 1 - k];
            out += fronts;
        }
    }
    starts[chains] = std::int32_t(out - points);
    return chains;
}

}  // namespace

GvMeshDataEditor::GvMeshDataEditor(const GvMeshData& source, std::span<const glm::vec3> sourceWorld,
                                   const GvPlane& planeLocal, const IGvSliceAdapter& adapter,
                                   GvHalfBuffers& half, GvSliceWorkspace& workspace,
                                   const float* sourceDistances)
    : Materials(source.Materials),
      m_src(source),
      m_world(sourceWorld),
      m_distances(sourceDistances),
      m_plane(planeLocal),
      m_adapter(adapter),
      m_half(half),
      m_ws(workspace),
      m_srcCount(source.VertexCount()),
      m_added(&half) {
    m_half.Reset();
    m_half.cache.Clear(std::size_t(m_srcCount));
    m_nextVertex = m_srcCount;
    m_extraChannels = source.Colors || source.Colors32 || source.UV2 || source.UV3 || source.UV4 ||
                      source.Tangents || source.BoneWeights;
}

const GvBoneWeight* GvMeshDataEditor::BoneWeightOf(std::int32_t v) const {
    if (!m_src.BoneWeights) return nullptr;
    return v < m_srcCount ? &(*m_src.BoneWeights)[std::size_t(v)]
                          : &Added().boneWeights[std::size_t(v - m_srcCount)];
}

namespace {
/// The largest squared length whose square root is SNAP_DISTANCE or less (a test checks it). The
/// square root is correctly rounded and never decreases, so comparing squared lengths with it
/// answers exactly as comparing lengths with SNAP_DISTANCE, without the root.
constexpr float SQUARED_SNAP_LIMIT = 0x1.5798eep-27f;
static_assert(GvMeshDataEditor::SNAP_DISTANCE == 0.0001f, "SQUARED_SNAP_LIMIT belongs to 0.0001");
}  // namespace

bool GvMeshDataEditor::WithinSnapDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;  // as glm::distance(a, b) forms it
    return glm::dot(d, d) <= SQUARED_SNAP_LIMIT;
}

namespace {
/// SlerpNormal.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    if (a == b) return a;  // flat faces: nothing turns and the length stays
    const float la = glm::length(a), lb = glm::length(b);
    const float len = la + (lb - la) * t;
    if (!(la > 0.0f) || !(lb > 0.0f)) return Lerp(a, b, t);
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    // In floats the angle is below 1e-4 only for a cosine of exactly 1 (the next cosine below 1
    // is 3.5e-4 away) and above 3.14149 only for exactly -1, so neither needs the arc cosine.
    glm::vec3 dir;
    if (c >= 1.0f) {
        dir = Lerp(a / la, b / lb, t);
    } else if (c <= -1.0f) {
        // Opposite directions: turn about any axis perpendicular to the first.
        const glm::vec3 ua = a / la;
        const glm::vec3 ref = std::abs(ua.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 axis = glm::normalize(glm::cross(ua, ref));
        const float phi = std::acos(c) * t;
        dir = ua * std::cos(phi) + glm::cross(axis, ua) * std::sin(phi);
    } else {
        // Weights sin((1 - t)a) and sin(ta), one sincos for both; their common divisor sin(a)
        // and the unit lengths fold into the normalisation below.
        const float angle = std::acos(c);
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - c * c));
        float sinT, cosT;
        ::sincosf(t * angle, &sinT, &cosT);
        const float sinRest = sinA * cosT - c * sinT;
        dir = a * (sinRest / la) + b * (sinT / lb);
    }
    const float dl = glm::length(dir);
    return dl > 0.0f ? dir * (len / dl) : dir * len;
}
}  // namespace

glm::vec3 GvMeshDataEditor::SlerpNormal(const glm::vec3& a, const glm::vec3& b, float t) {
    return Slerp(a, b, t);
}

glm::u8vec4 GvMeshDataEditor::LerpColor32(const glm::u8vec4& a, const glm::u8vec4& b, float t) {
    glm::u8vec4 out;
    for (int k = 0; k < 4; ++k) {
        const float v = float(a[k]) + (float(b[k]) - float(a[k])) * t;
        out[k] = std::uint8_t(std::clamp(v, 0.0f, 255.0f));  // truncates towards zero
    }
    return out;
}

GvBoneWeight GvMeshDataEditor::MergeBoneWeights(const GvBoneWeight& a, const GvBoneWeight& b,
                                                float t) {
    // Bone -> weight, in the order the bones enter; at most eight distinct bones.
    std::int32_t bones[8];
    float weights[8];
    int count = 0;
    auto add = [&](std::int32_t bone, float w) {
        for (int i = 0; i < count; ++i) {
            if (bones[i] == bone) {
                weights[i] += w;
                return;
            }
        }
        bones[count] = bone;
        weights[count] = w;
        ++count;
    };
    for (int s = 0; s < 4; ++s) {
        if (a.weight[s] != 0.0f) add(a.boneIndex[s], (1.0f - t) * a.weight[s]);
    }
    for (int s = 0; s < 4; ++s) {
        if (b.weight[s] != 0.0f) add(b.boneIndex[s], t * b.weight[s]);
    }
    // The first four non-zero entries in entry order (not the four heaviest).
    int kept = 0;
    std::int32_t keptBone[4];
    float keptWeight[4];
    for (int i = 0; i < count && kept < 4; ++i) {
        if (weights[i] != 0.0f) {
            keptBone[kept] = bones[i];
            keptWeight[kept] = weights[i];
            ++kept;
        }
    }
    // Stable insertion sort by descending weight.
    for (int i = 1; i < kept; ++i) {
        for (int j = i; j > 0 && keptWeight[j] > keptWeight[j - 1]; --j) {
            std::swap(keptWeight[j], keptWeight[j - 1]);
            std::swap(keptBone[j], keptBone[j - 1]);
        }
    }
    float sum = 0.0f;
    for (int i = 0; i < kept; ++i) sum += keptWeight[i];
    GvBoneWeight out;
    if (kept == 0 || !(sum != 0.0f) || !std::isfinite(sum)) return out;
    for (int i = 0; i < kept; ++i) {
        out.boneIndex[i] = keptBone[i];
        out.weight[i] = keptWeight[i] / sum;
    }
    return out;
}

std::int32_t GvMeshDataEditor::GetIndexFor(std::int32_t from, std::int32_t to) {
    GvCrossing crossing;
    PrepareCrossing(from, to, crossing);
    return TakeCrossing(from, to, crossing);
}

namespace {
// The crossing arithmetic on a position in lanes 0-2 of a register (lane 3 zero) where SSE2 is
// there, else on glm vectors: every lane does the float operation the glm code does, and the dot
// products add in glm's order ((x + y) + z), so the results are the same bits either way, with a
// third of the instructions on SSE2.
#if defined(__SSE2__)
using Lanes = __m128;
[[gnu::always_inline]] inline Lanes Load3(const glm::vec3& v) {
    const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.x)));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}
[[gnu::always_inline]] inline Lanes Load2(const glm::vec2& v) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.x)));
}
[[gnu::always_inline]] inline glm::vec3 Vec3(Lanes v) {
    return glm::vec3(_mm_cvtss_f32(v), _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))),
                     _mm_cvtss_f32(_mm_movehl_ps(v, v)));
}
[[gnu::always_inline]] inline glm::vec2 Vec2(Lanes v) {
    return glm::vec2(_mm_cvtss_f32(v),
                     _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))));
}
[[gnu::always_inline]] inline float Dot3(Lanes a, Lanes b) {
    const __m128 m = _mm_mul_ps(a, b);
    const __m128 y = _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, y), _mm_movehl_ps(m, m)));
}
[[gnu::always_inline]] inline Lanes AddScaled(Lanes a, Lanes b, float t) {
    return _mm_add_ps(a, _mm_mul_ps(b, _mm_set1_ps(t)));
}
[[gnu::always_inline]] inline bool SameLanes(Lanes a, Lanes b) {
    return (_mm_movemask_ps(_mm_cmpeq_ps(a, b)) & 7) == 7;
}
/// Lerp on lanes: a + (b - a) * t.
[[gnu::always_inline]] inline Lanes LerpLanes(Lanes a, Lanes b, float t) {
    return AddScaled(a, Minus(b, a), t);
}
#else
using Lanes = glm::vec3;
inline const glm::vec3& Load3(const glm::vec3& v) {
    return v;
}
inline const glm::vec2& Load2(const glm::vec2& v) {
    return v;
}
inline glm::vec3 Vec3(const glm::vec3& v) {
    return v;
}
inline glm::vec2 Vec2(const glm::vec2& v) {
    return v;
}
inline float Dot3(const Lanes& a, const Lanes& b) {
    return glm::dot(a, b);
}
inline Lanes AddScaled(const Lanes& a, const Lanes& b, float t) {
    return a + b * t;
}
inline bool SameLanes(const Lanes& a, const Lanes& b) {
    return a == b;
}
template <class V>
inline V LerpLanes(const V& a, const V& b, float t) {
    return Lerp(a, b, t);
}
#endif
/// WithinSnapDistance(x, p) on lanes.
[[gnu::always_inline]] inline bool WithinSnapLanes(const Lanes& x, const Lanes& p) {
    const Lanes d = Minus(p, x);
    return Dot3(d, d) <= SQUARED_SNAP_LIMIT;
}
/// CalcGetRatio of the edge p1 -> p2 whose ends lie at plane distances d1 and d2: one division
/// (measuring along the edge instead takes a square root and three, all on the crossing's
/// critical path). For ends on opposite sides it never leaves 0 ... 1 (|d1| <= |d1 - d2|); ends
/// at one distance give 0.
[[gnu::always_inline]] inline float CrossingFraction(float d1, float d2, const Lanes& p1,
                                                     const Lanes& p2, Lanes& enter) {
    const float span = d1 - d2;
    const float t = span != 0.0f ? d1 / span : 0.0f;
    enter = AddScaled(p1, Minus(p2, p1), t);
    return t;
}
/// GvPlane::GetDistanceToPoint on lanes.
[[gnu::always_inline]] inline float DistanceLanes(const GvPlane& plane, const Lanes& p) {
    return Dot3(Load3(plane.normal), p) + plane.distance;
}
}  // namespace

float GvMeshDataEditor::CalcGetRatio(const GvPlane& plane, const glm::vec3& p1, const glm::vec3& p2,
                                     glm::vec3& enter) {
    Lanes x;
    const Lanes l1 = Load3(p1), l2 = Load3(p2);
    const float t = CrossingFraction(DistanceLanes(plane, l1), DistanceLanes(plane, l2), l1, l2, x);
    enter = Vec3(x);
    return t;
}

void GvMeshDataEditor::PrepareCrossing(std::int32_t from, std::int32_t to, GvCrossing& out) const {
    out.index = m_half.cache.Find(IndexVector(from, to));
    if (out.index >= 0) return;
    const Lanes p1 = Load3(m_world[std::size_t(from)]), p2 = Load3(m_world[std::size_t(to)]);
    const float d1 = m_distances != nullptr ? m_distances[from] : DistanceLanes(m_plane, p1);
    const float d2 = m_distances != nullptr ? m_distances[to] : DistanceLanes(m_plane, p2);
    Lanes x;
    const float ratio = CrossingFraction(d1, d2, p1, p2, x);
    if (WithinSnapLanes(x, p1)) {
        out.index = from;
    } else if (WithinSnapLanes(x, p2)) {
        out.index = to;
    } else {
        out.t = std::clamp(ratio, 0.0f, 1.0f);
        if (m_src.Normals) {
            // Equal normals (flat faces) stay as they are: Slerp's first test, without the call.
            const glm::vec3& a = (*m_src.Normals)[std::size_t(from)];
            const glm::vec3& b = (*m_src.Normals)[std::size_t(to)];
            const Lanes na = Load3(a);
            out.normal = SameLanes(na, Load3(b)) ? Vec3(na) : Slerp(a, b, out.t);
        }
    }
}

std::int32_t GvMeshDataEditor::TakeCrossing(std::int32_t from, std::int32_t to,
                                            const GvCrossing& crossing) {
    if (crossing.index >= 0) return crossing.index;
    if (m_added != &m_half) [[unlikely]]
        OwnAddedVertices();
    const std::int32_t k = m_nextVertex++;
    m_half.cache.InsertAbsent(IndexVector(from, to), k);
    const float t = crossing.t;
    const std::size_t f = std::size_t(from), o = std::size_t(to);
    m_half.positions.push_back(
        Vec3(LerpLanes(Load3(m_src.Vertices[f]), Load3(m_src.Vertices[o]), t)));
    if (m_src.Normals) m_half.normals.push_back(crossing.normal);
    if (m_src.UV) {
        m_half.uv[0].push_back(Vec2(LerpLanes(Load2((*m_src.UV)[f]), Load2((*m_src.UV)[o]), t)));
    }
    if (m_extraChannels) TakeExtraChannels(f, o, t);
    return k;
}

namespace {
template <class T>
void AppendTail(std::vector<T>& to, const std::vector<T>& from, std::size_t have) {
    to.insert(to.end(), from.begin() + std::ptrdiff_t(have), from.end());
}
}  // namespace

void GvMeshDataEditor::TakeAddedVertices(GvMeshDataEditor& other) {
    m_twin = &other;
    other.m_twin = this;
    // Read where the other half keeps them instead of copied: the copy cost a block copy of every
    // channel, and the two halves' look-ups and compaction then read the same memory.
    if (m_added == &m_half && m_half.positions.empty()) m_added = &other.m_half;
    if (m_added != &other.m_half) {
        // Vertices of its own first (a caller mixing both ways of splitting): copied, as before.
        OwnAddedVertices();
        const std::size_t have = m_half.positions.size();
        const GvHalfBuffers& h = other.m_half;
        AppendTail(m_half.positions, h.positions, have);
        if (m_src.Normals) AppendTail(m_half.normals, h.normals, have);
        if (m_src.UV) AppendTail(m_half.uv[0], h.uv[0], have);
        if (m_extraChannels) {
            if (m_src.Colors) AppendTail(m_half.colors, h.colors, have);
            if (m_src.Colors32) AppendTail(m_half.colors32, h.colors32, have);
            if (m_src.UV2) AppendTail(m_half.uv[1], h.uv[1], have);
            if (m_src.UV3) AppendTail(m_half.uv[2], h.uv[2], have);
            if (m_src.UV4) AppendTail(m_half.uv[3], h.uv[3], have);
            if (m_src.Tangents) AppendTail(m_half.tangents, h.tangents, have);
            if (m_src.BoneWeights) AppendTail(m_half.boneWeights, h.boneWeights, have);
        }
    }
    m_nextVertex = other.m_nextVertex;
}

void GvMeshDataEditor::OwnAddedVertices() {
    if (m_added == &m_half) return;
    const GvHalfBuffers& h = *m_added;
    m_half.positions = h.positions;
    m_half.normals = h.normals;
    m_half.uv[0] = h.uv[0];
    m_half.colors = h.colors;
    m_half.colors32 = h.colors32;
    m_half.uv[1] = h.uv[1];
    m_half.uv[2] = h.uv[2];
    m_half.uv[3] = h.uv[3];
    m_half.tangents = h.tangents;
    m_half.boneWeights = h.boneWeights;
    m_added = &m_half;
}

void GvMeshDataEditor::TakeExtraChannels(std::size_t f, std::size_t o, float t) {
    if (m_src.Colors) m_half.colors.push_back(Lerp((*m_src.Colors)[f], (*m_src.Colors)[o], t));
    if (m_src.Colors32) {
        m_half.colors32.push_back(LerpColor32((*m_src.Colors32)[f], (*m_src.Colors32)[o], t));
    }
    if (m_src.UV2) m_half.uv[1].push_back(Lerp((*m_src.UV2)[f], (*m_src.UV2)[o], t));
    if (m_src.UV3) m_half.uv[2].push_back(Lerp((*m_src.UV3)[f], (*m_src.UV3)[o], t));
    if (m_src.UV4) m_half.uv[3].push_back(Lerp((*m_src.UV4)[f], (*m_src.UV4)[o], t));
    if (m_src.Tangents)
        m_half.tangents.push_back(Lerp((*m_src.Tangents)[f], (*m_src.Tangents)[o], t));
    if (m_src.BoneWeights) {
        m_half.boneWeights.push_back(
            MergeBoneWeights((*m_src.BoneWeights)[f], (*m_src.BoneWeights)[o], t));
    }
}

void GvMeshDataEditor::EmitOne(GvMeshDataEditor& editor, std::int32_t inV, std::int32_t a,
                               std::int32_t b, std::vector<GvTriangle>& list) {
    if (a != inV && b != inV) list.emplace_back(inV, a, b);
    if (a == b) return;
    editor.CapEdges().emplace_back(b, a);
}

void GvMeshDataEditor::EmitTwo(GvMeshDataEditor& editor, std::int32_t outV, std::int32_t inA,
                               std::int32_t inB, std::int32_t a, std::int32_t b,
                               std::vector<GvTriangle>& list) {
    if (a == outV && b == outV) {
        list.emplace_back(inB, outV, inA);  // both crossings snapped onto the far vertex
    } else {
        // With only one crossing snapped, the whole triangle would run its edge past the other
        // crossing vertex, which the neighbour across that edge uses: a crack. Split instead.
        if (a != inA) list.emplace_back(inA, b, a);
        if (b != inB) list.emplace_back(inB, b, inA);
    }
    if (a == b) return;
    editor.CapEdges().emplace_back(a, b);
}

// Flattened: the crossings' look-ups, arithmetic and channel writes inline into one body.
[[gnu::flatten]] void GvMeshDataEditor::SplitCrossing(GvMeshDataEditor& editorNeg,
                                                      GvMeshDataEditor& editorPos,
                                                      std::int32_t lone, std::int32_t a,
                                                      std::int32_t b, bool loneNegative,
                                                      std::vector<GvTriangle>& negList,
                                                      std::vector<GvTriangle>& posList) {
    // Each crossing edge is worked out once, by the negative half (its plane, from its end), and
    // both halves take the same vertex under the same number: their cut edges then meet at the
    // same points, bit for bit. The halves make their vertices in the order of
    // GvTriangle::CalculateOneTr and CalculateTwoTr for the negative half.
    GvMeshDataEditor& one = loneNegative ? editorNeg : editorPos;
    GvMeshDataEditor& two = loneNegative ? editorPos : editorNeg;
    std::vector<GvTriangle>& oneList = loneNegative ? negList : posList;
    std::vector<GvTriangle>& twoList = loneNegative ? posList : negList;
    // The ends of the edges to a and to b on the negative and positive sides.
    const std::int32_t negA = loneNegative ? lone : a, posA = loneNegative ? a : lone;
    const std::int32_t negB = loneNegative ? lone : b, posB = loneNegative ? b : lone;
    std::int32_t atA, atB;
    if (a == b) [[unlikely]] {
        // A degenerate triangle meets one edge twice: one crossing serves both.
        GvCrossing crossing;
        editorNeg.PrepareCrossing(negA, posA, crossing);
        atA = atB = editorNeg.TakeCrossing(negA, posA, crossing);
    } else {
        // Both crossings are worked out before either is taken, so that their long chains of
        // square roots, divisions and arc cosines overlap.
        GvCrossing crossingA, crossingB;
        editorNeg.PrepareCrossing(negB, posB, crossingB);
        editorNeg.PrepareCrossing(negA, posA, crossingA);
        if (loneNegative) {
            atB = editorNeg.TakeCrossing(negB, posB, crossingB);
            atA = editorNeg.TakeCrossing(negA, posA, crossingA);
        } else {
            atA = editorNeg.TakeCrossing(negA, posA, crossingA);
            atB = editorNeg.TakeCrossing(negB, posB, crossingB);
        }
    }
    EmitOne(one, lone, atA, atB, oneList);
    EmitTwo(two, lone, a, b, atA, atB, twoList);
}

// Flattened too: the whole list goes through one body, without a call per triangle.
[[gnu::flatten]] void GvMeshDataEditor::SplitCrossingTriangles(
    GvMeshDataEditor& editorNeg, GvMeshDataEditor& editorPos, std::span<const GvTriangle> crossing,
    const std::uint8_t* flags, std::vector<GvTriangle>& negList, std::vector<GvTriangle>& posList) {
    for (const GvTriangle& t : crossing) {
        std::int32_t lone, a, b;
        bool loneNegative;
        if (!t.Lone(flags[t.i1] != 0, flags[t.i2] != 0, flags[t.i3] != 0, lone, a, b,
                    loneNegative)) {
            throw InvalidOperationError();
        }
        SplitCrossing(editorNeg, editorPos, lone, a, b, loneNegative, negList, posList);
    }
    editorPos.TakeAddedVertices(editorNeg);
}

void GvMeshDataEditor::BeginSubMeshes(std::size_t count) {
    if (m_half.subMeshes.size() < count + 1) m_half.subMeshes.resize(count + 1);
    for (std::size_t s = 0; s < count; ++s) m_half.subMeshes[s].clear();
    m_half.subMeshCount = count;
    m_half.remap.assign(std::size_t(m_srcCount), -1);
    m_markedSubMeshes = 0;
}

void GvMeshDataEditor::AppendSplitTriangles(std::size_t s, const std::vector<GvTriangle>& split) {
    GvIndexList& list = m_half.subMeshes[s];
    const std::size_t base = list.size();
    list.resize(base + split.size() * 3);
    m_half.remap.resize(std::size_t(VertexCount()), -1);
    std::int32_t* mark = m_half.remap.data();
    std::int32_t* out = list.data() + base;
    for (const GvTriangle& tr : split) {
        out[0] = tr.i1;
        out[1] = tr.i2;
        out[2] = tr.i3;
        mark[tr.i1] = mark[tr.i2] = mark[tr.i3] = 0;
        out += 3;
    }
    m_markedSubMeshes = s + 1;
}

void GvMeshDataEditor::GetEdgeLoopsByIndex(std::vector<LinkedLoop<std::int32_t>*>& chains) {
    chains.clear();
    if (m_half.capEdges.empty()) return;
    ChainsByIndex();
    const std::int32_t* points = m_half.chainPoints.data();
    const std::vector<std::int32_t>& starts = m_half.chainStarts;
    m_ws.intPool.NewLists(points, starts.data(), starts.size() - 1, chains);
}

void GvMeshDataEditor::ChainsByIndex() {
    // The cap chains the same cut edges as the optimiser did before it: the chains made then
    // are kept (the optimiser only reads them), and taken again while the edges are the same.
    const std::vector<IndexVector>& edges = m_half.capEdges;
    const auto& chained = m_half.chainedEdges;
    static_assert(sizeof(IndexVector) == sizeof(chained[0]));
    // No edges: the chains are made anew (at no cost), as the lists may hold an earlier cut's.
    if (edges.empty() || chained.size() != edges.size() ||
        std::memcmp(chained.data(), edges.data(), edges.size() * sizeof(IndexVector)) != 0) {
        if (!ChainsFromTwin()) ChainByIndex();
    }
}

bool GvMeshDataEditor::ChainsFromTwin() {
    // The halves of a cut share their cut points, and each crossing gives them one cut edge each,
    // the other way round, in the same order. With no vertex having two edges leaving or two
    // reaching it, the walk then meets the same edges in the same order in both halves, and an
    // open run comes out the same, back to front. A closed loop may close elsewhere: not taken.
    const GvHalfBuffers& twin = &m_half == &m_ws.neg ? m_ws.pos : m_ws.neg;
    const std::vector<IndexVector>& edges = m_half.capEdges;
    const std::size_t e = edges.size();
    if (!twin.chainsSingle || twin.chainedEdges.size() != e || e == 0) return false;
    // Written as they are checked: on a refusal ChainByIndex writes the lists anew.
    const std::uint64_t* const other = twin.chainedEdges.data();
    m_half.chainedEdges.resize(e);
    std::uint64_t* const chained = m_half.chainedEdges.data();
    for (std::size_t i = 0; i < e; ++i) {
        // An edge's two ends are the two halves of its bytes: reversed, they swap.
        std::uint64_t bits;
        std::memcpy(&bits, &edges[i], sizeof(bits));
        if (std::rotl(bits, 32) != other[i]) return false;
        chained[i] = bits;
    }
    const std::int32_t* const from = twin.chainPoints.data();
    const std::int32_t* const starts = twin.chainStarts.data();
    const std::size_t chains = twin.chainStarts.size() - 1;
    m_half.chainPoints.resize(twin.chainPoints.size());
    m_half.chainStarts.resize(chains + 1);
    std::int32_t* const to = m_half.chainPoints.data();
    std::int32_t* const toStarts = m_half.chainStarts.data();
    for (std::size_t c = 0; c < chains; ++c) {
        const std::int32_t begin = starts[c], end = starts[c + 1];
        if (from[begin] == from[end - 1]) return false;
        toStarts[c] = begin;
        if (end - begin == 3) {  // most chains of faces with their own vertices
            to[begin] = from[begin + 2];
            to[begin + 1] = from[begin + 1];
            to[begin + 2] = from[begin];
            continue;
        }
        for (std::int32_t k = begin, back = end - 1; k < end; ++k, --back) to[k] = from[back];
    }
    toStarts[chains] = starts[chains];
    m_half.chainsSingle = true;
    return true;
}

void GvMeshDataEditor::ChainByIndex() {
    // The pending edges are walked round and round, each one offered to the growing chain; an
    // accepted edge is removed and the walk goes on after it, and a whole lap of refusals ends the
    // chain. Instead of walking, look up the edges that can attach to either end of the chain and
    // take the first of them in walk order: the same edge the walk would reach first.
    const std::vector<IndexVector>& edges = m_half.capEdges;
    std::vector<std::int32_t>& points = m_half.chainPoints;
    std::vector<std::int32_t>& starts = m_half.chainStarts;
    const std::int32_t e = std::int32_t(edges.size());
    // Every chain holds its edges and one point more: at most twice the edges, one start per
    // chain and the end. Written through pointers, cut to length at the end.
    points.resize(std::size_t(e) * 2);
    starts.resize(std::size_t(e) + 1);
    const std::size_t vertexCount = std::size_t(VertexCount());
    if (m_ws.chainVertices.size() < vertexCount)
        m_ws.chainVertices.resize(vertexCount, {0, -1, -1});
    auto nextStamp = [&] {
        if (++m_ws.stamp == 0) {
            for (GvSliceWorkspace::ChainVertex& cv : m_ws.chainVertices) cv.stamp = 0;
            m_ws.stamp = 1;
        }
        return m_ws.stamp;
    };
    std::uint32_t stamp = nextStamp();
    GvSliceWorkspace::ChainVertex* vertices = m_ws.chainVertices.data();
    m_ws.chainEdges.resize(std::size_t(e));
    GvSliceWorkspace::ChainEdge* links = m_ws.chainEdges.data();
    // Most cuts leave at most one edge leaving and one reaching each vertex (a closed surface
    // with shared vertices, or split vertices): then an end of a chain has at most one edge to
    // take and the heads are all the look-up needs. A second edge at a vertex files the lists.
    // The heads found before filing stay negative (none) at every vertex exactly while no
    // vertex has a second edge: their AND keeps the sign bit, without a test per edge. The edges
    // are copied for ChainsByIndex on the way.
    m_half.chainedEdges.resize(std::size_t(e));
    std::uint64_t* const chained = m_half.chainedEdges.data();
    std::int32_t before = -1;
    for (std::int32_t i = e - 1; i >= 0; --i) {
        const IndexVector edge = edges[std::size_t(i)];
        std::memcpy(chained + i, &edge, sizeof(edge));
        GvSliceWorkspace::ChainVertex& from = vertices[edge.From];
        if (from.stamp != stamp) {
            from.stamp = stamp;
            from.toHead = -1;
        } else {
            before &= from.fromHead;
        }
        from.fromHead = i;
        GvSliceWorkspace::ChainVertex& to = vertices[edge.To];
        if (to.stamp != stamp) {
            to.stamp = stamp;
            to.fromHead = -1;
        } else {
            before &= to.toHead;
        }
        to.toHead = i;
        links[i].alive = 1;
    }
    const bool single = before < 0;
    if (!single) {
        // vertex -> edges leaving / reaching it, each list in edge order (built back to front).
        stamp = nextStamp();
        for (std::int32_t i = e - 1; i >= 0; --i) {
            const IndexVector& edge = edges[std::size_t(i)];
            GvSliceWorkspace::ChainVertex& from = vertices[edge.From];
            if (from.stamp != stamp) from = {stamp, -1, -1};
            links[i].fromNext = from.fromHead;
            from.fromHead = i;
            GvSliceWorkspace::ChainVertex& to = vertices[edge.To];
            if (to.stamp != stamp) to = {stamp, -1, -1};
            links[i].toNext = to.toHead;
            to.toHead = i;
        }
    }
    m_ws.chainFront.resize(std::size_t(e));
    m_half.chainsSingle = single;
    const std::int32_t chains =
        single ? ChainEdges<true>(edges.data(), e, vertices, links, points.data(), starts.data(),
                                  m_ws.chainFront.data())
               : ChainEdges<false>(edges.data(), e, vertices, links, points.data(), starts.data(),
                                   m_ws.chainFront.data());
    points.resize(std::size_t(starts[std::size_t(chains)]));
    starts.resize(std::size_t(chains) + 1);
}

void GvMeshDataEditor::EdgeLoops_JoinBySameValue(std::vector<LinkedLoop<std::int32_t>*>& chains) {
    if (chains.size() < 2) return;
    // The lists as flat chains, joined, and handed out as lists again.
    std::vector<std::int32_t>& points = m_ws.joinInput;
    std::vector<std::int32_t>& starts = m_ws.joinInputStarts;
    Flatten(chains, points, starts);
    JoinBySameValue(points, starts);
    MakeJoinedLists(chains);
}

void GvMeshDataEditor::MakeJoinedLists(std::vector<LinkedLoop<std::int32_t>*>& loops) {
    loops.clear();
    const std::vector<std::int32_t>& starts = m_ws.joinStarts;
    m_ws.intPool.NewLists(m_ws.joinPoints.data(), starts.data(), starts.size() - 1, loops);
}

void GvMeshDataEditor::JoinBySameValue(const std::vector<std::int32_t>& chainPoints,
                                       const std::vector<std::int32_t>& chainStarts) {
    // Every chain X is compared with the chains after it; the first one whose start sits on X's end
    // (or whose end sits on X's start) is joined to X and the comparison starts again. Chains after
    // X never change before their own turn, so their ends are filed by position once. X's ends are
    // always ends that were filed (its own, then those of the chains it took), so a look-up asks
    // about a filed end, whose cells are known.
    //
    // The chains stay where they are: a join links chain Y's stretch of points into X's sequence
    // of stretches, and dropping a joined point moves a stretch's start; the joined chains are
    // written out at the end, stretch by stretch.
    const std::int32_t c = std::int32_t(chainStarts.size()) - 1;
    std::vector<std::int32_t>& joined = m_ws.joinPoints;
    std::vector<std::int32_t>& joinedStarts = m_ws.joinStarts;
    joinedStarts.clear();
    if (c <= 0) {
        joined.clear();
        joinedStarts.push_back(0);
        return;
    }
    // The points stay in chainPoints: a join changes only the index of a stretch's last point
    // (the one that keeps the used index of two), which the stretch holds.
    const std::int32_t* const value = chainPoints.data();
    m_ws.joinStretches.resize(std::size_t(c));
    GvSliceWorkspace::JoinStretch* stretch = m_ws.joinStretches.data();
    GvPositionHash& ends = m_ws.chainEnds;
    ends.Reset(std::size_t(c) * 2);
    m_ws.chainEndVertex.resize(std::size_t(c) * 2);
    std::int32_t* endVertex = m_ws.chainEndVertex.data();
    // The lasts are filed first; then each start, before it is filed, looks among them for
    // those at its position. While every start meets at most one last and every last at most
    // one start, that partner is the only chain a look-up for the end can name, and the joins
    // read it instead of asking the hash; an end that meets two sends every look-up to the hash.
    // Sized, not filled: the loop below sets every chain's two.
    m_ws.chainPartner.resize(std::size_t(c) * 2);
    std::int32_t* partner = m_ws.chainPartner.data();
    const PositionsOf at{m_src.Vertices.data(), Added().positions.data(), m_srcCount};
    const std::int32_t* const startOf = chainStarts.data();
    // The lasts' buckets are asked for ahead (see Prefetch); the starts then meet them warm.
    constexpr std::int32_t AHEAD = GvPositionHash::PREFETCH_AHEAD;
    for (std::int32_t j = 0; j < c; ++j) {
        if (j + AHEAD < c) ends.Prefetch(at(value[startOf[j + AHEAD + 1] - 1]));
        const std::int32_t begin = startOf[j];
        const std::int32_t end = startOf[j + 1];
        const std::int32_t last = value[end - 1];
        stretch[j] = {begin, end, -1, j, last};
        endVertex[2 * j] = value[begin];
        endVertex[2 * j + 1] = last;
        partner[2 * j] = partner[2 * j + 1] = -1;
        ends.Add(at(last), 2 * j + 1);
    }
    bool paired = true;
    for (std::int32_t e = 0; e < 2 * c; e += 2) {
        const glm::vec3& first = at(endVertex[e]);
        GvPositionHash::Cells cells;
        if (!GvPositionHash::LocateSame(first, cells)) continue;
        if (!paired) {
            ends.Add(first, e, cells);
            continue;
        }
        ends.LookThenAdd(first, e, cells, [&](std::int32_t other, const glm::vec3& at) {
            if (!(other & 1) || !SamePosition(first, at)) return;
            // Either of them met one before (both are -1 only when neither did).
            if ((partner[e] & partner[other]) >= 0) paired = false;
            partner[e] = other;
            partner[other] = e;
        });
    }
    // endAt[2j] and endAt[2j + 1]: where chain j starts and ends, as filed; right for as long as
    // the chain has not had its turn or been joined. Only the hash's look-ups read them.
    GvSliceWorkspace::ChainEnd* endAt = nullptr;
    if (!paired) {
        m_ws.chainEndAt.resize(std::size_t(c) * 2);
        endAt = m_ws.chainEndAt.data();
        for (std::int32_t e = 0; e < 2 * c; ++e) {
            endAt[e].at = LocalPosition(endVertex[e]);
            endAt[e].filed = GvPositionHash::LocateSame(endAt[e].at, endAt[e].cells);
        }
    }
    auto& alive = m_ws.chainAlive;
    alive.assign(std::size_t(c), 1);
    std::uint8_t* live = alive.data();
    // The first live chain after i whose start (isLast 0) or end (isLast 1) sits on end q.
    auto search = [&](std::int32_t i, std::int32_t q, std::int32_t isLast)
        __attribute__((always_inline)) {
        std::int32_t best = INT_MAX;
        if (paired) {
            // q's partner is of the kind asked for: q is a last when a start is asked for.
            const std::int32_t other = partner[q];
            if (other < 0) return best;
            const std::int32_t j = other >> 1;
            return j > i && live[j] ? j : best;
        }
        const GvSliceWorkspace::ChainEnd& asked = endAt[q];
        if (!asked.filed) return best;
        // A live chain after i has not changed since its ends were filed, so the filed
        // position is its end's. The same position lies within the cells' reach.
        ends.ForCellsOf(asked.at, asked.cells, [&](std::int32_t end, const glm::vec3& at) {
            const std::int32_t j = end >> 1;
            if ((end & 1) != isLast || j <= i || j >= best || !live[j]) return;
            if (SamePosition(asked.at, at)) best = j;
        });
        return best;
    };
    // UsedBySurface through locals: the stretches' stores would make it read the marks again.
    const std::int32_t* const usedMark = m_half.remap.data();
    const std::size_t marked = m_half.remap.size();
    auto keep = [&](std::int32_t& kept, std::int32_t dropped) {
        const bool keptUsed = std::size_t(kept) < marked && usedMark[kept] >= 0;
        if (!keptUsed && std::size_t(dropped) < marked && usedMark[dropped] >= 0) kept = dropped;
    };
    // A stretch's first point as joins keep it: its last one when that is all it has.
    auto firstOf = [&](const GvSliceWorkspace::JoinStretch& st) {
        return st.begin == st.end - 1 ? st.last : value[st.begin];
    };
    for (std::int32_t i = 0; i < c; ++i) {
        if (!live[i]) continue;
        // X: its stretches from `head` on, along `next`, to `tail`.
        std::int32_t head = i, tail = i;
        std::int32_t xLast = 2 * i + 1, xFirst = 2 * i;  // the filed ends X's ends sit on
        // A join moves one end of X; the other end's answer stays right unless it named the
        // chain just joined (the only chain after i that changes), so only the moved end is
        // looked up again.
        std::int32_t onLast = search(i, xLast, 0);    // Y's first on X's last
        std::int32_t onFirst = search(i, xFirst, 1);  // Y's last on X's first
        for (;;) {
            const std::int32_t best = std::min(onLast, onFirst);
            if (best == INT_MAX) break;
            GvSliceWorkspace::JoinStretch& y = stretch[best];
            live[best] = 0;
            // Y's start sits on X's last exactly when the look-up from X's last names Y: both
            // answers are the first live chain that fits.
            if (onLast == best) {
                // X then Y, without Y's first point (X's last one keeps the used index).
                // Y has not been joined yet: its points are as they were.
                keep(stretch[tail].last, value[y.begin]);
                if (++y.begin < y.end) {
                    stretch[tail].next = best;
                    tail = best;
                }
                xLast = 2 * best + 1;  // Y's end is X's now
                onLast = search(i, xLast, 0);
                if (onFirst == best) onFirst = search(i, xFirst, 1);
            } else {
                // Y then X, without X's first point (Y's last one keeps the used index).
                keep(y.last, firstOf(stretch[head]));
                GvSliceWorkspace::JoinStretch& h = stretch[head];
                if (++h.begin == h.end) {
                    // X was a single point: Y alone is left.
                    head = h.next >= 0 ? h.next : best;
                    if (h.next < 0) tail = best;
                }
                y.next = head == best ? -1 : head;
                head = best;
                xFirst = 2 * best;  // Y's start is X's now
                onFirst = search(i, xFirst, 1);
                if (onLast == best) onLast = search(i, xLast, 0);
            }
        }
        stretch[i].chain = head;  // where chain i's joined sequence begins
    }
    // Joins only drop points: the joined chains fit in as many as there were.
    // Sized, not cleared: a list as long as the last cut's is neither filled nor moved.
    joined.resize(chainPoints.size());
    std::int32_t* const out = joined.data();
    std::int32_t n = 0;
    for (std::int32_t j = 0; j < c; ++j) {
        if (!live[j]) continue;
        joinedStarts.push_back(n);
        for (std::int32_t k = stretch[j].chain; k >= 0; k = stretch[k].next) {
            const GvSliceWorkspace::JoinStretch& st = stretch[k];
            if (st.begin == st.end) continue;
            for (std::int32_t v = st.begin; v < st.end - 1; ++v) out[n++] = value[v];
            out[n++] = st.last;
        }
    }
    // Not cut to n: the next cut would fill the rest again; the lists end where the starts say.
    joinedStarts.push_back(n);
}

void GvMeshDataEditor::KeepSurfaceVertex(LoopNode<std::int32_t>& kept,
                                         const LoopNode<std::int32_t>& dropped) const {
    // Split vertices (faceted or UV-seamed meshes) give one position several indices, and a cut
    // edge may end on a copy that no triangle of the half uses (its triangle snapped away) while
    // the neighbour's copy is used. The point keeps the used index, so the straight-line clean-up
    // still sees that the surface has a vertex there and keeps it in the cap, or the cap's edge
    // would pass by the surface's vertex and leave the seam open.
    if (!UsedBySurface(kept.value) && UsedBySurface(dropped.value)) kept.value = dropped.value;
}

bool GvMeshDataEditor::UsedBySurface(std::int32_t v) const {
    return std::size_t(v) < m_half.remap.size() && m_half.remap[std::size_t(v)] >= 0;
}

void GvMeshDataEditor::MarkUsedVertices() {
    // Marks (0) every vertex that a triangle uses, -1 the others; the compaction goes on from these
    // marks, so the lists are read once for both.
    std::vector<std::int32_t>& marks = m_half.remap;
    if (m_markedSubMeshes == 0) {
        marks.assign(std::size_t(VertexCount()), -1);
    } else {
        marks.resize(std::size_t(VertexCount()), -1);
    }
    std::int32_t* mark = marks.data();
    for (std::size_t s = m_markedSubMeshes; s < m_half.subMeshCount; ++s) {
        for (std::int32_t v : m_half.subMeshes[s]) mark[v] = 0;
    }
    m_markedSubMeshes = m_half.subMeshCount;
}

bool GvMeshDataEditor::PositionUsedBySurface(std::int32_t v) {
    return UsedBySurface(v) || UsedAtPositionOf(v);
}

bool GvMeshDataEditor::UsedAtPositionOf(std::int32_t v) {
    // Split vertices (faceted or UV-seamed meshes) give one position several indices: a cut point
    // may carry a copy that no triangle of the half uses (its own triangle lay along the cut or
    // snapped away) while a neighbour's copy at the same place is used.
    if (!m_usedNearPlaneBuilt) FileUsedNearPlane();
    const glm::vec3& p = LocalPositionRef(v);
    // Only the same position counts: the narrower look-up of it.
    GvPositionHash::Cells cells;
    if (!GvPositionHash::LocateSame(p, cells)) return false;
    bool found = false;
    if (!m_chainEndsFiled) {
        m_ws.usedNearPlane.ForCellsOf(p, cells, [&](std::int32_t, const glm::vec3& at) {
            if (!found && SamePosition(p, at)) found = true;
        });
        return found;
    }
    // The chain ends filed by the join (the used added vertices among them count), and the
    // used vertices that FileUsedNearPlane filed there too (items ~vertex).
    const std::int32_t* endVertex = m_ws.chainEndVertex.data();
    m_ws.chainEnds.ForCellsOf(p, cells, [&](std::int32_t item, const glm::vec3& at) {
        if (found) return;
        if (item >= 0) {
            const std::int32_t u = endVertex[item];
            if (u < m_srcCount || !UsedBySurface(u)) return;
        }
        if (SamePosition(p, at)) found = true;
    });
    return found;
}

void GvMeshDataEditor::FileUsedNearPlane() {
    m_usedNearPlaneBuilt = true;
    const std::int32_t total = VertexCount();
    const std::int32_t added = std::min(total, std::int32_t(m_half.remap.size())) - m_srcCount;
    const std::int32_t* mark = m_half.remap.data() + m_srcCount;
    const glm::vec3* at = Added().positions.data();
    if (!m_chainEndsFiled) {
        GvPositionHash& used = m_ws.usedNearPlane;
        used.Reset(m_ws.nearPlane.size() + std::size_t(total - m_srcCount));
        for (std::int32_t s : m_ws.nearPlane) {
            if (UsedBySurface(s)) used.Add(LocalPosition(s), s);
        }
        // The added vertices, through plain pointers: the marks cover every vertex here (the
        // clean-up marked them all).
        for (std::int32_t k = 0; k < added; ++k) {
            if (mark[k] >= 0) used.Add(at[k], m_srcCount + k);
        }
        return;
    }
    // Many chains: the used vertices go into the join's hash of chain ends, so that a question
    // reads one hash. The ends themselves are there already (the used added ones count).
    GvPositionHash& used = m_ws.chainEnds;
    used.Reserve(m_ws.nearPlane.size() + std::size_t(std::max(added, 0)));
    for (std::int32_t s : m_ws.nearPlane) {
        if (UsedBySurface(s)) used.Add(LocalPosition(s), ~s);
    }
    std::vector<std::uint32_t>& endMarks = m_ws.chainEndMarks;
    if (endMarks.size() < std::size_t(total)) endMarks.resize(std::size_t(total), 0);
    if (++m_ws.chainEndStamp == 0) {
        std::fill(endMarks.begin(), endMarks.end(), 0u);
        m_ws.chainEndStamp = 1;
    }
    const std::uint32_t stamp = m_ws.chainEndStamp;
    for (const std::int32_t u : m_ws.chainEndVertex) endMarks[std::size_t(u)] = stamp;
    const std::uint32_t* end = endMarks.data() + m_srcCount;
    // The vertices to file are picked first and filed after, asking for their buckets ahead
    // (see Prefetch).
    std::vector<std::int32_t>& toFile = m_ws.toFile;
    toFile.resize(std::size_t(std::max(added, 0)));
    std::int32_t* const pick = toFile.data();
    std::int32_t picked = 0;
    std::int32_t k = 0;
#if defined(__SSE2__)
    // Four marks at a time: most added vertices are either unused or at a chain end.
    const __m128i stamps = _mm_set1_epi32(std::int32_t(stamp));
    const __m128i none = _mm_set1_epi32(-1);
    for (; k + 4 <= added; k += 4) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mark + k));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end + k));
        const __m128i file = _mm_andnot_si128(_mm_cmpeq_epi32(e, stamps), _mm_cmpgt_epi32(m, none));
        for (int bits = _mm_movemask_ps(_mm_castsi128_ps(file)); bits != 0; bits &= bits - 1)
            pick[picked++] = k + __builtin_ctz(unsigned(bits));
    }
#endif
    for (; k < added; ++k) {
        if (mark[k] >= 0 && end[k] != stamp) pick[picked++] = k;
    }
    constexpr std::int32_t AHEAD = GvPositionHash::PREFETCH_AHEAD;
    for (std::int32_t i = 0; i < picked; ++i) {
        if (i + AHEAD < picked) used.Prefetch(at[pick[i + AHEAD]]);
        used.Add(at[pick[i]], ~(m_srcCount + pick[i]));
    }
}

void GvMeshDataEditor::GetEdgeLoops(std::vector<LinkedLoop<std::int32_t>*>& loops) {
    MarkUsedVertices();
    if (LoopsFromTwin(loops)) return;
    m_usedNearPlaneBuilt = false;
    ChainsByIndex();
    JoinBySameValue(m_half.chainPoints, m_half.chainStarts);
    // The join filed the chain ends (when there were two chains or more); the used-position
    // test reads them there instead of filing them again, when they are many (a second look-up
    // per question costs more than filing a few).
    m_chainEndsFiled = m_half.chainStarts.size() > 32;
    MakeJoinedLists(loops);
    const PositionsOf at{m_src.Vertices.data(), Added().positions.data(), m_srcCount};
    std::size_t kept = 0;
    for (LinkedLoop<std::int32_t>* chain : loops) {
        if (chain->size >= 2) {
            CleanVec a = ToCleanVec(at(chain->last->value));
            CleanVec b = ToCleanVec(at(chain->last->previous->value));
            // Unit(a - b), kept from the step before while a and b move along together.
            CleanVec along = UnitOf(Minus(a, b));
            const int count = chain->size;
            LoopNode<std::int32_t>* node = chain->first;
            for (int k = 0; k < count && chain->size > 0; ++k) {
                LoopNode<std::int32_t>* next = node->next;
                const CleanVec p = ToCleanVec(at(node->value));
                const CleanVec fromA = Minus(p, a);
                if (SquaredLength(fromA) < SAME_POSITION_LIMIT) {  // SamePosition(p, a)
                    if (SameLanes(p, a)) {
                        KeepSurfaceVertex(*node->previous, *node);
                        node->Remove();  // a repeated point
                    } else {
                        // Two points a little apart (a sliver left by an earlier cut): the
                        // earlier one goes, after the point before it was judged against it, so
                        // that the point after the pair is judged against its own neighbour too.
                        // Kept the other way, the straight-line test would measure that point
                        // from the wrong place and keep a point the surface no longer has.
                        KeepSurfaceVertex(*node, *node->previous);
                        node->previous->Remove();
                        a = p;
                        along = UnitOf(Minus(a, b));
                    }
                } else {
                    const CleanVec onward = UnitOf(fromA);
                    const CleanVec turn = Minus(along, onward);
                    // A point on a straight line goes only when no triangle of the half uses it
                    // any more (the optimiser merged it away): a point that the surface keeps must
                    // stay in the cap too, or the seam between them would crack. With split
                    // vertices another index at the same position may be the one in use.
                    if (SquaredLength(turn) < 0.00001f &&
                        !PositionUsedBySurface(node->previous->value)) {
                        node->previous->Remove();  // the point at a lies on a straight line
                        a = p;
                        along = UnitOf(Minus(a, b));
                    } else {
                        b = a;
                        a = p;
                        along = onward;
                    }
                }
                node = next;
            }
        }
        if (chain->size >= 3) loops[kept++] = chain;
    }
    loops.resize(kept);
    if (m_twin == nullptr || m_twin->m_half.capLoopsKept) return;
    // Kept for the other half, which would otherwise chain, join and clean the same edges again.
    Flatten(loops, m_half.capLoopPoints, m_half.capLoopStarts);
    m_half.capLoopsKept = true;
}

bool GvMeshDataEditor::SameUseAsTwin() const {
    // A loop point is an added vertex or a source vertex a crossing snapped onto, and the clean-up
    // asks about those and about the other vertices near the plane. Marks are 0 for used, -1 not.
    const std::vector<std::int32_t>& own = m_half.remap;
    const std::vector<std::int32_t>& other = m_twin->m_half.remap;
    const std::size_t total = std::size_t(VertexCount());
    if (own.size() < total || other.size() < total) return false;
    const std::int32_t* const a = own.data();
    const std::int32_t* const b = other.data();
    // The sign bits differ exactly where one half uses a vertex the other does not.
    std::int32_t differ = 0;
    for (std::size_t v = std::size_t(m_srcCount); v < total; ++v) differ |= a[v] ^ b[v];
    for (const std::int32_t s : m_ws.nearPlane) differ |= a[s] ^ b[s];
    for (const IndexVector& edge : m_half.capEdges) {
        if (edge.From < m_srcCount) differ |= a[edge.From] ^ b[edge.From];
        if (edge.To < m_srcCount) differ |= a[edge.To] ^ b[edge.To];
    }
    return differ >= 0;
}

bool GvMeshDataEditor::TwinLoopsFit() {
    // The halves of a cut have the same cut edges the other way round. When their triangles also
    // use the same of the points near the plane, the other half's loops keep every point this
    // half's surface has on the cut and drop only points on a straight line that neither uses:
    // reversed, they close this half's seam as well as its own would.
    if (m_twin == nullptr || !m_twin->m_half.capLoopsKept) return false;
    const std::vector<IndexVector>& edges = m_half.capEdges;
    const std::vector<IndexVector>& otherEdges = m_twin->m_half.capEdges;
    const std::size_t e = edges.size();
    if (otherEdges.size() != e) return false;
    for (std::size_t i = 0; i < e; ++i) {
        if (edges[i].From != otherEdges[i].To || edges[i].To != otherEdges[i].From) return false;
    }
    MarkUsedVertices();
    return SameUseAsTwin();
}

bool GvMeshDataEditor::LoopsFromTwin(std::vector<LinkedLoop<std::int32_t>*>& loops) {
    if (!TwinLoopsFit()) return false;
    const std::vector<std::int32_t>& from = m_twin->m_half.capLoopPoints;
    const std::vector<std::int32_t>& starts = m_twin->m_half.capLoopStarts;
    std::vector<std::int32_t>& points = m_ws.joinInput;
    points.resize(from.size());
    const std::size_t count = starts.size() - 1;
    for (std::size_t c = 0; c < count; ++c) {
        const std::int32_t begin = starts[c], end = starts[c + 1];
        for (std::int32_t k = begin, back = end - 1; k < end; ++k, --back)
            points[std::size_t(k)] = from[std::size_t(back)];
    }
    loops.clear();
    m_ws.intPool.NewLists(points.data(), starts.data(), count, loops);
    return true;
}

void GvMeshDataEditor::LoopWorldPositions(const LinkedLoop<std::int32_t>& loop,
                                          std::vector<glm::vec3>& out) {
    // Most points of a long cap loop (all of them, unless the cut snapped onto source vertices)
    // were added by the cut: every point's local position goes through the adapter in one call,
    // straight into `out`, and the few source vertices then take the world position the vertex
    // pass gave them. The buffers only grow (growing fills them).
    const std::size_t n = std::size_t(loop.size);
    out.resize(n);
    if (m_ws.loopAddedLocal.size() < n) {
        m_ws.loopAddedLocal.resize(n);
        m_ws.loopAddedAt.resize(2 * n);
    }
    glm::vec3* const local = m_ws.loopAddedLocal.data();
    std::int32_t* const at = m_ws.loopAddedAt.data();
    const glm::vec3* const sourceLocal = m_src.Vertices.data();
    const glm::vec3* const added = Added().positions.data();
    const std::int32_t sourceCount = m_srcCount;
    std::size_t sources = 0;
    const LoopNode<std::int32_t>* node = loop.first;
    for (std::size_t i = 0; i < n; ++i, node = node->next) {
        const std::int32_t v = node->value;
        if (v < sourceCount) {
            local[i] = sourceLocal[v];
            at[2 * sources] = std::int32_t(i);
            at[2 * sources++ + 1] = v;
        } else {
            local[i] = added[v - sourceCount];
        }
    }
    if (n == 0) return;
    glm::vec3* const world = out.data();
    m_adapter.TransformPoints(std::span<const glm::vec3>(local, n), world);
    const glm::vec3* const sourceWorld = m_world.data();
    for (std::size_t k = 0; k < sources; ++k) world[at[2 * k]] = sourceWorld[at[2 * k + 1]];
}

std::vector<Polygon::PolyMeshData> GvMeshDataEditor::CapSlice(
    GvMaterialId capMaterial, const std::vector<Polygon::PolyMeshData>* twinCaps) {
    std::vector<Polygon::PolyMeshData> result;
    m_ws.intPool.Reset();
    m_ws.indexPool.Reset();
    if (m_half.capEdges.empty()) return result;  // nothing was cut: nothing to close
    GvSliceProfile* profile = &m_ws.profile;
    std::vector<LinkedLoop<std::int32_t>*>& loops = m_ws.chains;
    bool twinFaces = false;
    {
        GvPhaseTimer timer(profile, GvSlicePhase::Chaining);
        // The twin's loops make the twin's faces: taken from this side, without the loops as lists
        // or triangulating them again.
        twinFaces = twinCaps != nullptr && !twinCaps->empty() && TwinLoopsFit();
        if (!twinFaces) GetEdgeLoops(loops);
    }
    if (twinFaces) {
        GvPhaseTimer timer(profile, GvSlicePhase::CapMesh);
        result.resize(twinCaps->size());
        for (std::size_t f = 0; f < result.size(); ++f) {
            const Polygon::PolyMeshData& twin = (*twinCaps)[f];
            m_ws.loopWorld.resize(twin.vertices.size());
            m_adapter.TransformPoints(twin.vertices, m_ws.loopWorld.data());
            m_ws.poly.GetMirroredMeshData(twin, m_ws.loopWorld, m_plane.normal, HasTangents(),
                                          result[f]);
        }
        FinishCaps(result, capMaterial);
        return result;
    }
    if (loops.empty()) return result;
    m_ws.outers.clear();
    m_ws.holes.clear();
    if (m_ws.polyLoops.size() < loops.size()) m_ws.polyLoops.resize(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        LinkedLoop<std::int32_t>* loop = loops[l];
        LoopWorldPositions(*loop, m_ws.loopWorld);
        Polygon::GvPolyLoop& polyLoop = m_ws.polyLoops[l];
        GvPhaseTimer timer(profile, GvSlicePhase::EarClipping);
        polyLoop.Build(loop, m_ws.loopWorld, m_plane.normal, m_ws.clipper);
        if (!polyLoop.Created) continue;
        (polyLoop.OuterLoop ? m_ws.outers : m_ws.holes).push_back(&polyLoop);
    }
    result.reserve(m_ws.outers.size());
    for (Polygon::GvPolyLoop* outer : m_ws.outers) {
        m_ws.poly.Build(*outer, m_ws.holes, m_ws.indexPool, m_ws.clipper, profile);
        GvPhaseTimer timer(profile, GvSlicePhase::CapMesh);
        if (m_ws.poly.Created) result.push_back(m_ws.poly.GetMeshData(*this));
    }
    if (result.empty()) return result;
    GvPhaseTimer timer(profile, GvSlicePhase::CapMesh);
    FinishCaps(result, capMaterial);
    return result;
}

void GvMeshDataEditor::FinishCaps(const std::vector<Polygon::PolyMeshData>& result,
                                  GvMaterialId capMaterial) {
    AddMeshes(result);
    if (Materials) {
        // One material per submesh, the cap's last: a shorter list is padded with none and a longer
        // one cut, so the cap material always lands on the cap submesh.
        auto list = std::make_shared<std::vector<GvMaterialId>>(m_half.subMeshCount);
        const std::size_t own = m_half.subMeshCount - 1;
        for (std::size_t i = 0; i < own && i < Materials->size(); ++i) (*list)[i] = (*Materials)[i];
        list->back() = capMaterial;
        Materials = std::move(list);
    }
}

void GvMeshDataEditor::AddMeshes(const std::vector<Polygon::PolyMeshData>& caps) {
    // A face's triangles use each of its points (GetMeshData numbers only those), so none of them
    // is dropped and BuildResult writes them straight from the faces into the result. The cap
    // submesh's list here stays empty.
    if (m_half.subMeshes.size() < m_half.subMeshCount + 1) {
        m_half.subMeshes.resize(m_half.subMeshCount + 1);
    }
    m_half.subMeshes[m_half.subMeshCount].clear();
    ++m_half.subMeshCount;
    m_capSubMesh = !caps.empty();
}

namespace {
using namespace Compaction;

template <class T>
using CapChannel = std::type_identity_t<std::vector<T> Polygon::PolyMeshData::*>;

/// Appends each face's values of one channel, or zeros where the face gives none. The values are
/// inserted from plain pointers, which makes one block copy of them.
template <class T>
void AppendCaps(std::vector<T>& out, const std::vector<Polygon::PolyMeshData>& caps,
                CapChannel<T> capValues) {
    for (const Polygon::PolyMeshData& cap : caps) {
        const std::size_t count = cap.vertices.size();
        const std::vector<T>* values = capValues ? &(cap.*capValues) : nullptr;
        if (values != nullptr && !values->empty()) {
            out.insert(out.end(), values->data(), values->data() + count);
        } else {
            out.resize(out.size() + count, T{});
        }
    }
}

/// One channel of the result: `size` entries, the kept ones and then, for faces written straight
/// into the result, each face's values (zero where the face gives none).
template <class T>
void GatherChannel(std::vector<T>& out, const T* source, const std::vector<T>& added,
                   const GatherPlan& plan, std::size_t size,
                   const std::vector<Polygon::PolyMeshData>& caps, CapChannel<T> capValues) {
    out.reserve(size);
    GatherKept(out, source, added.data(), plan);
    AppendCaps(out, caps, capValues);
}
}  // namespace

void GvMeshDataEditor::BuildResult(GvMeshData& out, std::vector<Polygon::PolyMeshData>& caps) {
    GvPhaseTimer timer(&m_ws.profile, GvSlicePhase::Compaction);
    // The marks become the result's numbers and the faces index the result: the kept loops no
    // longer fit the other half.
    m_half.capLoopsKept = false;
    // Empty submeshes go, with their materials (a missing material counts as none). The cap
    // submesh, written from `caps`, has no list of its own here.
    std::vector<GvIndexList>& lists = m_half.subMeshes;
    const std::size_t count = m_half.subMeshCount;
    const std::size_t capSubMesh = m_capSubMesh ? count - 1 : count;
    std::size_t capVertices = 0, capIndices = 0;
    for (const Polygon::PolyMeshData& cap : caps) {
        capVertices += cap.vertices.size();
        capIndices += cap.triangles.size();
    }
    auto empty = [&](std::size_t s) {
        return s == capSubMesh ? capIndices == 0 : lists[s].empty();
    };
    std::size_t keptCount = 0;
    for (std::size_t s = 0; s < count; ++s) keptCount += empty(s) ? 0 : 1;
    if (keptCount != count && Materials) {
        auto kept = std::make_shared<std::vector<GvMaterialId>>();
        kept->reserve(keptCount);
        for (std::size_t s = 0; s < count; ++s) {
            if (empty(s)) continue;
            kept->push_back(s < Materials->size() ? (*Materials)[s] : GvMaterialId{});
        }
        Materials = std::move(kept);
    }

    // Used vertices keep their order: used source vertices, the used added ones, then the cap
    // faces' points, all of which are used.
    const std::int32_t total = VertexCount();
    MarkUsedVertices();
    std::int32_t* mark = m_half.remap.data();
    m_half.kept.resize(std::size_t(total));
    const GatherPlan plan = PlanGather(mark, m_srcCount, total, m_half.kept.data(), m_half.runs);
    const std::int32_t keptAll = std::int32_t(plan.source + plan.added);
    const std::size_t size = std::size_t(keptAll) + capVertices;

    out = GvMeshData();
    using Poly = Polygon::PolyMeshData;
    auto channel = [&](auto& dst, const auto& src, const auto& added, auto capValues) {
        if (!src) return;
        dst.emplace();
        GatherChannel(*dst, src->data(), added, plan, size, caps, capValues);
        if (dst->empty()) dst.reset();  // an absent channel is never an empty list
    };
    const GvHalfBuffers& a = Added();
    GatherChannel(out.Vertices, m_src.Vertices.data(), a.positions, plan, size, caps,
                  &Poly::vertices);
    channel(out.Normals, m_src.Normals, a.normals, &Poly::normals);
    channel(out.UV, m_src.UV, a.uv[0], &Poly::uv);
    channel(out.Colors, m_src.Colors, a.colors, nullptr);
    channel(out.Colors32, m_src.Colors32, a.colors32, nullptr);
    channel(out.UV2, m_src.UV2, a.uv[1], nullptr);
    channel(out.UV3, m_src.UV3, a.uv[2], nullptr);
    channel(out.UV4, m_src.UV4, a.uv[3], nullptr);
    channel(out.Tangents, m_src.Tangents, a.tangents, &Poly::tangents);
    channel(out.BoneWeights, m_src.BoneWeights, a.boneWeights, &Poly::boneWeights);
    out.Bindposes = m_src.Bindposes;
    out.Materials = Materials;
    out.SubMeshes.reserve(keptCount);
    for (std::size_t s = 0; s < count; ++s) {
        if (empty(s)) continue;
        if (s == capSubMesh) {
            // The faces' points follow the kept vertices, face by face.
            std::vector<std::int32_t>& list = out.SubMeshes.emplace_back();
            list.reserve(capIndices);
            std::int32_t base = keptAll;
            for (Polygon::PolyMeshData& cap : caps) {
                AddToEach(cap.triangles.data(), cap.triangles.size(), base);
                list.insert(list.end(), cap.triangles.begin(), cap.triangles.end());
                base += std::int32_t(cap.vertices.size());
            }
            continue;
        }
        const MadeIterator<Pick<std::int32_t>> first{{mark, lists[s].data()}, 0};
        out.SubMeshes.emplace_back(first, first + std::ptrdiff_t(lists[s].size()));
    }
}

}  // namespace Gorvane::ObjectSlicer
