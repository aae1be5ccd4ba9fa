#pragma once
// A curve of keyframes evaluated at a time: cubic Hermite segments between keys, using each
// key's in and out tangents (value change per second). An infinite tangent makes the segment a
// step (the left key's value holds until the next key). Outside the keys the curve holds its
// first or last value, or repeats when the wrap mode says so.

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve {
public:
    enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Smooth start and stop between (t0, v0) and (t1, v1) (zero tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Inserts a key in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }
    void RemoveKey(int index);
    /// Gives every key the tangents of straight lines to its neighbours.
    void SetLinearTangents();
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    /// Time of the last key (0 without keys).
    float duration() const { return m_keys.empty() ? 0.f : m_keys.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace Engine
