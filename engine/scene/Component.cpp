/*
 * Forwards a component's questions to its GameObject and its changes of state to the current
 * World. The accessors give an empty answer when no object is attached, and the routine calls do
 * nothing without a World.
 */
#include "engine/scene/Component.h"

#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string s_none;
    return m_gameObject ? m_gameObject->name() : s_none;
}

bool Component::CompareTag(const std::string& tag) const {
    return m_gameObject && m_gameObject->CompareTag(tag);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again stops here, so the World hears of real changes only.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (World* w = World::Current()) w->SetComponentEnabled(this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    World* w = World::Current();
    if (!w || IsDestroyed()) return {};
    // An inactive object gets a warning and an empty handle; the routine never starts, not even
    // later.
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("routine not started: '" + name() + "' is inactive");
        return {};
    }
    return w->Routines().Start(this, std::move(routine), w->RoutineClock());
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (World* w = World::Current()) w->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (World* w = World::Current()) w->Routines().StopAll(this);
}

}  // namespace Engine
