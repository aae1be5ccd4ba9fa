#pragma once
// A sliceable enemy: cut by knives or clicks a limited number of times, with blood effects, and
// turned into a ragdoll by its first cut. Each cut's time goes into a shared text line.

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "slicing/character/GvSliceableCharacterBase.h"
#include "slicing/character/IDeadable.h"
#include "slicing/game/IGvSliceableNoRepeat.h"

namespace Gorvane::CharacterSlicerSamples {

class CharacterSlicerSampleFast final : public CharacterSlicer::GvSliceableCharacterBase,
                                        public ObjectSlicer::IGvSliceableNoRepeat,
                                        public IDeadable {
public:
    static void Reflect(Engine::FieldList& f);

    using GvSliceableCharacterBase::Slice;
    void Slice(const ObjectSlicer::GvPlane& plane, std::int32_t sliceId,
               ObjectSlicer::GvSliceCallback callBack) override;
    bool IsDead() const override { return m_isDead; }

    /// Names and cut times (ms) of every cut so far, one per line.
    static inline std::string drawText;

    int _maxSliceCount = 3;
    Engine::Ref<Engine::GameObject> _bloodTemplate;
    glm::vec3 _bloodDirection{0.f, 1.f, 0.f};
    bool _convertToRagdoll = true;
    bool _alignPrefSize = false;
    float delayBetweenSlices = 1.f;
    bool m_isDead = false;

protected:
    std::optional<ObjectSlicer::GvSliceTryData> PrepareData(
        const ObjectSlicer::GvPlane& plane) override;
    void OnSliceFinished(const ObjectSlicer::GvSliceTryResult& result) override;

private:
    /// When the cut was asked for.
    struct Timing {
        std::chrono::steady_clock::time_point start;
    };
    std::int32_t _sliceId = 0;
    float _lastSliceTime = std::numeric_limits<float>::lowest();
};

}  // namespace Gorvane::CharacterSlicerSamples
