#pragma once
// A curve of keyframes evaluated with cubic Hermite segments (each key's in and out slopes),
// held flat before the first and after the last key unless a wrap mode repeats it. An infinite
// slope makes its segment a step (the left key's value holds until the next key). Used for line
// and trail widths and by animation clips. In scene files:
// {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0, "inTangent": -1}]}.

#include <vector>

#include "engine/scene/Reflection.h"

namespace Engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    static void Reflect(FieldList& f);
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    /// Smooth start and stop between (t0, v0) and (t1, v1) (flat slopes at both keys).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    static void Reflect(FieldList& f);

    /// The curve's value at `time`; 0 for a curve without keys. Keys need not be given in
    /// order; non-finite keys are ignored.
    float Evaluate(float time) const;
    /// Adds a key (kept sorted by time); returns its index.
    int AddKey(float time, float value);
    /// Adds a key with its slopes (kept sorted by time); -1 for a non-finite time.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    /// Gives every key the slopes of straight lines to its neighbours (keys must be sorted).
    void SetLinearTangents();
    /// Time of the last key (0 without keys).
    float duration() const { return m_keys.empty() ? 0.f : m_keys.back().time; }
    int length() const { return static_cast<int>(m_keys.size()); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys) { m_keys = std::move(keys); }

    std::vector<Keyframe> m_keys;
    /// What the curve does before its first and after its last key.
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;
};

}  // namespace Engine
