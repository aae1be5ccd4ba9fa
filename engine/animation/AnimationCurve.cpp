/*
 * Stores keys in time order and samples them as cubic segments, each shaped by the left key's out
 * slope and the right key's in slope. The editing methods count on sorted keys, whereas Evaluate
 * checks order and finiteness on each call and works on a sorted copy if needed. Times outside the
 * keys are first folded back by Wrap when a wrap mode asks for it, then clamped to the end values.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Keyframe::Reflect(FieldList& f) {
    f.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(FieldList& f) {
    f.Field("keys", &AnimationCurve::m_keys);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so they get a flat slope. From (0, 1) to (2, 5) the slope
    // is 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, 0.f, slope}, {t1, v1, slope, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time has no place in the order that the binary search needs.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) m_keys.erase(m_keys.begin() + index);
}

// A segment whose two slopes both equal its rise over its run is a straight line. The first key's
// in slope and the last key's out slope have no neighbour and are left alone; keys of equal time
// get 0.
void AnimationCurve::SetLinearTangents() {
    const std::size_t n = m_keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const float dt = m_keys[i].time - m_keys[i - 1].time;
            m_keys[i].inTangent = dt > 0.f ? (m_keys[i].value - m_keys[i - 1].value) / dt : 0.f;
        }
        if (i + 1 < n) {
            const float dt = m_keys[i + 1].time - m_keys[i].time;
            m_keys[i].outTangent = dt > 0.f ? (m_keys[i + 1].value - m_keys[i].value) / dt : 0.f;
        }
    }
}

namespace {
// Folds `t` into [start, end]. For a range of 0 to 2, t = 2.5 gives 0.5 when looping and 1.5 in
// ping-pong, where pass 1 runs backwards.
float Wrap(float t, float start, float end, AnimationCurve::WrapMode mode) {
    const float span = end - start;
    // A single key has no span, and fmod by 0 would give NaN.
    if (span <= 0.f) return start;
    float local = std::fmod(t - start, span);
    // fmod keeps the sign of its first argument, so times before the start need one span added.
    if (local < 0.f) local += span;
    if (mode == AnimationCurve::WrapMode::Loop) return start + local;
    // Ping-pong: odd passes run backwards.
    const long pass = static_cast<long>(std::floor((t - start) / span));
    // Compared with 0 because -1 % 2 is -1 in C++: the pass just before the start is odd as well.
    return (pass % 2 == 0) ? start + local : end - local;
}
}  // namespace

// The new key has flat slopes and its neighbours keep theirs, so straight lines need another
// SetLinearTangents call.
int AnimationCurve::AddKey(float time, float value) {
    Keyframe k{time, value, 0.f, 0.f};
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    it = m_keys.insert(it, k);
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    // Usually the keys are sorted and finite and are read in place; otherwise a cleaned copy.
    bool clean = true;
    for (std::size_t i = 0; i < m_keys.size() && clean; ++i) {
        clean = std::isfinite(m_keys[i].time) && std::isfinite(m_keys[i].value) &&
                (i == 0 || m_keys[i - 1].time <= m_keys[i].time);
    }
    std::vector<Keyframe> cleaned;
    if (!clean) {
        for (const Keyframe& k : m_keys) {
            if (std::isfinite(k.time) && std::isfinite(k.value)) cleaned.push_back(k);
        }
        std::stable_sort(cleaned.begin(), cleaned.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    const std::vector<Keyframe>& keys = clean ? m_keys : cleaned;
    if (keys.empty()) return 0.f;
    if (!std::isfinite(time)) return keys.front().value;
    if (time < keys.front().time && preWrapMode != WrapMode::Clamp) {
        time = Wrap(time, keys.front().time, keys.back().time, preWrapMode);
    } else if (time > keys.back().time && postWrapMode != WrapMode::Clamp) {
        time = Wrap(time, keys.front().time, keys.back().time, postWrapMode);
    }
    // Past these two returns, time lies strictly between the first and last key, so the search
    // below always ends on a valid pair.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // a step
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    // The Hermite weights work on t from 0 to 1, so slopes per unit of time are scaled by dt. For
    // keys (0, 0) and (2, 4) with slopes of 2, time 1 gives t = 0.5, m0 = m1 = 4 and the result 2.
    const float m0 = std::isfinite(a.outTangent) ? a.outTangent * dt : 0.f;
    const float m1 = std::isfinite(b.inTangent) ? b.inTangent * dt : 0.f;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * m1;
}

}  // namespace Engine
