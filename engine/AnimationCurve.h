#pragma once
// A curve of keyframes evaluated with cubic Hermite segments (each key's in and out slopes),
// held flat before the first and after the last key. Used for line and trail widths. In scene
// files: {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0, "inTangent": -1}]}.

#include <vector>

#include "engine/Reflection.h"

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
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    static void Reflect(FieldList& f);

    /// The curve's value at `time`; 0 for a curve without keys. Keys need not be given in
    /// order; non-finite keys are ignored.
    float Evaluate(float time) const;
    /// Adds a key (kept sorted by time); returns its index.
    int AddKey(float time, float value);
    int length() const { return static_cast<int>(m_keys.size()); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys) { m_keys = std::move(keys); }

    std::vector<Keyframe> m_keys;
};

}  // namespace Engine
