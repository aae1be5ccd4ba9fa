/*
 * Every path, from start and enter to exit and late update, ends in one check that logs, recolours
 * and raises the event only when the live count differs from the last one reported. A collider
 * that is merely disabled stays listed but uncounted, so without an exit it counts again once
 * enabled.
 */
#include "engine/physics/TriggerCounter.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/render/Renderer.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(TriggerCounter, "TriggerCounter");

void TriggerCounter::Reflect(FieldList& f) {
    f.Field("label", &TriggerCounter::m_label)
        .Field("emptyColor", &TriggerCounter::m_emptyColor)
        .Field("occupiedColor", &TriggerCounter::m_occupiedColor);
}

int TriggerCounter::count() const {
    int n = 0;
    for (const Ref<Collider>& c : m_inside) {
        if (c && c->isActiveAndEnabled()) ++n;
    }
    return n;
}

void TriggerCounter::Start() {
    Changed();
}

void TriggerCounter::OnTriggerEnter(Collider* other) {
    if (!other) return;
    for (const Ref<Collider>& c : m_inside) {
        // A repeated enter is dropped, so one exit is enough to remove the collider.
        if (c == other) return;
    }
    m_inside.emplace_back(other);
    Changed();
}

void TriggerCounter::OnTriggerExit(Collider* other) {
    auto it = std::find_if(m_inside.begin(), m_inside.end(),
                           [other](const Ref<Collider>& c) { return c == other; });
    if (it != m_inside.end()) m_inside.erase(it);
    Changed();
}

void TriggerCounter::LateUpdate() {
    // Forget colliders that went away without an exit reaching us.
    std::erase_if(m_inside, [](const Ref<Collider>& c) { return !c; });
    if (count() != m_reported) Changed();
}

void TriggerCounter::Changed() {
    const int n = count();
    if (n == m_reported) return;
    // Stored before the event goes out, so a listener that leads back here with the same count
    // stops above. The initial -1 lets even a first count of 0 through.
    m_reported = n;
    Log::Info(m_label + ": " + std::to_string(n) + " inside");
    if (auto* r = GetComponent<Renderer>())
        r->material()->SetColor(n > 0 ? m_occupiedColor : m_emptyColor);
    m_countChanged.Invoke(n);
}

}  // namespace Engine
