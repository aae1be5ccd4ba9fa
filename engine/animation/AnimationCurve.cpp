#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Non-finite times cannot be ordered; such keys are dropped.
    for (const Keyframe& k : keys) {
        if (std::isfinite(k.time) && std::isfinite(k.value)) AddKey(k);
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
    c.SetLinearTangents();
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = m_keys.insert(it, key);
    }
    return static_cast<int>(it - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) m_keys.erase(m_keys.begin() + index);
}

void AnimationCurve::SetLinearTangents() {
    const std::size_t n = m_keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const Keyframe& a = m_keys[i - 1];
            const float dt = m_keys[i].time - a.time;
            m_keys[i].inTangent = dt > 0.f ? (m_keys[i].value - a.value) / dt : 0.f;
        }
        if (i + 1 < n) {
            const Keyframe& b = m_keys[i + 1];
            const float dt = b.time - m_keys[i].time;
            m_keys[i].outTangent = dt > 0.f ? (b.value - m_keys[i].value) / dt : 0.f;
        }
    }
}

namespace {
float Wrap(float t, float start, float end, AnimationCurve::WrapMode mode) {
    const float span = end - start;
    if (span <= 0.f) return start;
    float local = std::fmod(t - start, span);
    if (local < 0.f) local += span;
    if (mode == AnimationCurve::WrapMode::Loop) return start + local;
    // Ping-pong: odd passes run backwards.
    const long pass = static_cast<long>(std::floor((t - start) / span));
    return (pass % 2 == 0) ? start + local : end - local;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.f;
    if (m_keys.size() == 1 || !std::isfinite(time)) return m_keys.front().value;
    const float start = m_keys.front().time;
    const float end = m_keys.back().time;
    if (time < start) {
        if (preWrapMode == WrapMode::Clamp) return m_keys.front().value;
        time = Wrap(time, start, end, preWrapMode);
    } else if (time > end) {
        if (postWrapMode == WrapMode::Clamp) return m_keys.back().value;
        time = Wrap(time, start, end, postWrapMode);
    }
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == m_keys.begin()) return m_keys.front().value;
    if (it == m_keys.end()) return m_keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
