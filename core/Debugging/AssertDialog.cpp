#include "core/Debugging/AssertDialog.h"

#include "engine/Reflection.h"
#include "engine/Time.h"

namespace TNCore::Debugging {

void AssertDialog::Initialise(const AssertManager::ErrorContainer& entry,
                              std::function<void()> onClosed,
                              std::function<void(const std::string&)> onIgnore) {
    m_errorContainer = entry;
    m_closedCallback = std::move(onClosed);
    m_ignoreCallback = std::move(onIgnore);
    // Only the first show of a run of entries remembers the game's scale; a dialog that was
    // re-initialised while frozen must not remember 0.
    if (!m_showing) m_previousTimeScale = Engine::Time::TimeScale();
    m_showing = true;
    Engine::Time::SetTimeScale(0.f);
}

void AssertDialog::PressIgnore() {
    if (!m_showing) return;
    m_showing = false;
    Engine::Time::SetTimeScale(m_previousTimeScale);
    if (auto callback = m_ignoreCallback) callback(m_errorContainer.encrypt);
}

void AssertDialog::PressClose() {
    if (!m_showing) return;
    m_showing = false;
    Engine::Time::SetTimeScale(m_previousTimeScale);
    if (auto callback = m_closedCallback) callback();
}

ENGINE_REGISTER_COMPONENT(AssertDialog, "TNCore.Debugging.AssertDialog");

}  // namespace TNCore::Debugging
