/*
 * Limits how often a character can be cut and carries its state over to the halves. Slice filters
 * requests by time, id and pending work before the base class starts the cut; PrepareData refuses
 * once the count is used up and stamps the start time. OnSliceFinished then adds blood, frees the
 * bodies on the first cut, copies the counters to both halves and logs the duration.
 */
#include "slicing/character/CharacterSlicerSampleFast.h"

#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "slicing/character/CharacterComponentManagerFast.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/optional/GvSmoothDepenetration.h"

ENGINE_REGISTER_COMPONENT(Gorvane::CharacterSlicerSamples::CharacterSlicerSampleFast,
                          "CharacterSlicerSampleFast");

namespace Gorvane::CharacterSlicerSamples {

using namespace Gorvane::ObjectSlicer;

void CharacterSlicerSampleFast::Reflect(Engine::FieldList& f) {
    GvSliceableBase::Reflect(f);
    f.Field("_maxSliceCount", &CharacterSlicerSampleFast::_maxSliceCount)
        .Field("_bloodTemplate", &CharacterSlicerSampleFast::_bloodTemplate)
        .Field("_bloodDirection", &CharacterSlicerSampleFast::_bloodDirection)
        .Field("_convertToRagdoll", &CharacterSlicerSampleFast::_convertToRagdoll)
        .Field("_alignPrefSize", &CharacterSlicerSampleFast::_alignPrefSize)
        .Field("delayBetweenSlices", &CharacterSlicerSampleFast::delayBetweenSlices)
        .Field("IsDead", &CharacterSlicerSampleFast::m_isDead);
}

void CharacterSlicerSampleFast::Slice(const GvPlane& plane, std::int32_t sliceId,
                                      GvSliceCallback callBack) {
    const float now = static_cast<float>(Engine::Time::Elapsed());
    // Requests with id 0 are held back by the delay, the others only by a repeated id. With a
    // delay of 1 and the last cut at 5.0, id 0 is refused at 5.6 because 6.0 > 5.6, while id 7
    // passes unless it was also the last id.
    if (sliceId == 0 && _lastSliceTime + delayBetweenSlices > now) return;
    if (sliceId != 0 && sliceId == _sliceId) return;
    if (GetComponent<LazyActionRunner>()) return;
    // Recorded before the cut is attempted, so a request that ends without a cut still uses up its
    // id and restarts the delay.
    _sliceId = sliceId;
    _lastSliceTime = now;
    GvSliceableCharacterBase::Slice(plane, std::move(callBack));
}

std::optional<GvSliceTryData> CharacterSlicerSampleFast::PrepareData(const GvPlane& plane) {
    // Only exactly 0 stops the cutting; a negative count moves further away from 0 with each cut.
    if (_maxSliceCount == 0) return std::nullopt;
    GvSliceTryData data;
    data.plane = plane;
    data.componentManager = std::make_shared<CharacterSlicer::CharacterComponentManagerFast>(
        gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
    data.addData = std::make_shared<Timing>(Timing{std::chrono::steady_clock::now()});
    return data;
}

void CharacterSlicerSampleFast::OnSliceFinished(const GvSliceTryResult& result) {
    if (!result.sliced) return;
    Engine::GameObject* neg = result.outObjectNeg.Get();
    Engine::GameObject* pos = result.outObjectPos.Get();
    if (!neg || !pos) return;
    if (Engine::GameObject* blood = _bloodTemplate.Get()) {
        // One effect for each mesh item that has a negative renderer, placed at the centre of that
        // renderer's bounds.
        for (const auto& item : result.meshItems) {
            if (!item || !item->rendererNeg) continue;
            Engine::GameObject* fx = Engine::Instantiate(blood, nullptr);
            fx->transform()->SetPosition(item->rendererNeg->bounds().center);
            fx->transform()->SetForward(_bloodDirection);
        }
    }
    // Runs before m_isDead is set below, so it happens at the first cut only, and not at all for a
    // character that starts out dead.
    if (_convertToRagdoll && !m_isDead) {
        for (Engine::GameObject* half : {neg, pos}) {
            for (Engine::Rigidbody* body : half->GetComponentsInChildren<Engine::Rigidbody>()) {
                body->SetIsKinematic(false);
                body->SetVelocity(glm::vec3(0.f));
            }
            ObjectSlicer::EventHandlers::GvSmoothDepenetration::Smooth(*this, half);
        }
    }
    m_isDead = true;
    // Worked out once before the loop, which overwrites this component's own count: from 3 both
    // halves get 2, whereas subtracting inside the loop could give the second half 1.
    const int remaining = _maxSliceCount - 1;  // this component is the negative half's
    for (Engine::GameObject* half : {neg, pos})
        if (auto* s = half->GetComponent<CharacterSlicerSampleFast>()) {
            s->m_isDead = true;
            s->_maxSliceCount = remaining;
            // The clone does not inherit these: it would take the id that has just cut it.
            s->_sliceId = _sliceId;
            s->_lastSliceTime = _lastSliceTime;
        }
    // The cast relies on PrepareData having stored a Timing here; without add data the time is
    // shown as 0.0.
    const auto* timing = static_cast<const Timing*>(result.addData.get());
    const double ms = timing ? std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - timing->start)
                                   .count()
                             : 0.0;
    char line[64];
    std::snprintf(line, sizeof line, " %.1f ms\n", ms);
    drawText += gameObject()->name() + line;
}

}  // namespace Gorvane::CharacterSlicerSamples
