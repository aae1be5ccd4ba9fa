/*
 * Counts down by frame time and at each expiry closes the pop-up if the core service reports
 * airplane mode off.
 */
#include "core/UI/PopUpForceConnection.h"

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/Time.h"

namespace TNCore::UI {

void PopUpForceConnection::Reflect(Engine::FieldList& f) {
    f.Field("m_autoCloseWhenConnection", &PopUpForceConnection::m_autoCloseWhenConnection);
}

void PopUpForceConnection::Update() {
    m_timer -= Engine::Time::DeltaTime();
    if (m_timer > 0.f) return;
    // Restarts from the full second and drops the overshoot: -0.02 becomes 1, not 0.98.
    m_timer = CHECK_TIME;
    auto* core = Revovavo::Instance().Core();
    if (core && !core->IsAirplaneMode()) Close();
}

ENGINE_REGISTER_COMPONENT(PopUpForceConnection, "TNCore.UI.PopUpForceConnection");

}  // namespace TNCore::UI
