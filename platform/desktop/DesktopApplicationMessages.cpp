/*
 * Holds application messages until Start, then passes them to the receiver in the order they came;
 * later ones go straight through. The launch message is queued on construction, so it leads the
 * list.
 */
#include "platform/desktop/DesktopApplicationMessages.h"

#include "engine/io/Log.h"

namespace Platform {

DesktopApplicationMessages::DesktopApplicationMessages() {
    m_held.emplace_back(AppMessage::DID_FINISH_LAUNCHING, std::string());
}

void DesktopApplicationMessages::Start() {
    if (m_started) return;
    // Set before delivery, so a message posted by the receiver goes out at once and is not left in
    // the held list.
    m_started = true;
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& [message, argument] : held) {
        if (m_receiver) m_receiver(message, argument);
    }
}

void DesktopApplicationMessages::Post(const std::string& message, const std::string& argument) {
    if (!m_started) {
        // A game that never starts the relay must not grow this list for ever.
        if (m_held.size() >= MAX_HELD) {
            Engine::Log::Warning("application messages: not started; dropping '" +
                                 m_held.front().first + "'");
            m_held.erase(m_held.begin());
        }
        m_held.emplace_back(message, argument);
        return;
    }
    if (m_receiver) m_receiver(message, argument);
}

}  // namespace Platform
