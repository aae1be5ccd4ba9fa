/*
 * Turns trigger contacts into occupied or empty reports to the Level found among the parents.
 * Enter and stay restart a frame count that LateUpdate advances, so a volume whose collider
 * vanishes without an exit call still empties.
 */
#include "gameplay/Levels/SphereChecker.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"

ENGINE_REGISTER_COMPONENT(SphereChecker, "SphereChecker");
ENGINE_REGISTER_COMPONENT(SphereCheckSpawner, "SphereCheckSpawner");

bool SphereChecker::Qualifies(Engine::Collider* other) {
    return other && !other->CompareTag(RAIL_TAG) && !other->CompareTag(SLICE_KEY_TAG);
}

void SphereChecker::Awake() {
    m_level = GetComponentInParent<Level>();
}

void SphereChecker::Start() {
    UnRegister();
}

void SphereChecker::UnRegister() {
    if (Level* level = m_level.Get()) level->UnRegisterSphereCheck(this);
}

void SphereChecker::TriggerSphereCheck() {
    if (Level* level = m_level.Get()) level->RegisterSphereCheck(this);
    m_framesSinceTrigger = 0;
}

void SphereChecker::OnTriggerEnter(Engine::Collider* other) {
    if (Qualifies(other)) GameplayEvents::SendSphereTriggeredEvent();
    // Stands outside the test, so a rail rider or key registers the volume here without sending
    // the event.
    TriggerSphereCheck();
}

void SphereChecker::OnTriggerStay(Engine::Collider* other) {
    if (Qualifies(other)) TriggerSphereCheck();
}

void SphereChecker::OnTriggerExit(Engine::Collider* other) {
    if (Qualifies(other)) UnRegister();
}

void SphereChecker::LateUpdate() {
    ++m_framesSinceTrigger;
    // With the limit of 30, the 31st LateUpdate after a contact unregisters, and later ones repeat
    // the call until a new contact.
    if (m_framesSinceTrigger > FRAMES_BEFORE_CLEARING) UnRegister();
}
