/*
 * Imitates an SDK that starts up asynchronously and writes its calls to the shared log. Init
 * queues its callback and attaches a frame tick; the tick, or Init itself when no ticker accepts
 * it, runs State::Complete, which opens the gate for LogAppEvent and calls the queue.
 */
#include "platform/desktop/DesktopSocialSdk.h"

#include <vector>

#include "platform/FrameTicker.h"

namespace Platform {

using Json = nlohmann::ordered_json;

struct DesktopSocialSdk::State {
    std::shared_ptr<SdkCallLog> log;
    bool initialised = false;
    std::vector<std::function<void()>> pending;

    void Complete() {
        if (!initialised && log) log->Append(SDK_NAME, "InitComplete");
        // Set before the callbacks run, so they can already log events.
        initialised = true;
        // Taken out of the member first: a callback that calls Init again adds to `pending`, which
        // must not change the list being walked.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& c : callbacks) {
            if (c) c();
        }
    }
};

DesktopSocialSdk::DesktopSocialSdk(std::shared_ptr<SdkCallLog> log)
    : m_state(std::make_shared<State>()) {
    m_state->log = std::move(log);
}

void DesktopSocialSdk::Init(std::function<void()> onInitComplete) {
    if (m_state->log) m_state->log->Append(SDK_NAME, "Init");
    m_state->pending.push_back(std::move(onInitComplete));
    // Held weakly, so the tick does nothing once the SDK object is gone.
    std::weak_ptr<State> weak = m_state;
    const bool ticking = FrameTicker::Attach(m_state, [weak](float) {
        auto s = weak.lock();
        // Two Inits in one frame share the queue: the first tick calls both callbacks, the second
        // finds it empty.
        if (s && !s->pending.empty()) s->Complete();
    });
    if (!ticking) m_state->Complete();
}

bool DesktopSocialSdk::IsInitialized() {
    return m_state->initialised;
}

void DesktopSocialSdk::ActivateApp() {
    if (!m_state->log) return;
    // Logged before completion too, with the flag showing which case it was.
    m_state->log->Append(SDK_NAME, "ActivateApp", Json{{"initialised", m_state->initialised}});
}

void DesktopSocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                   const std::optional<SdkParameters>& parameters) {
    if (!m_state->initialised || !m_state->log) return;
    Json fields = Json::object();
    fields["name"] = name;
    if (valueToSum) fields["valueToSum"] = *valueToSum;
    if (parameters) {
        Json params = Json::object();
        for (const auto& [key, value] : *parameters) {
            // Each alternative of the variant is stored with its own JSON type.
            std::visit([&](const auto& v) { params[key] = v; }, value);
        }
        fields["parameters"] = params;
    }
    m_state->log->Append(SDK_NAME, "LogAppEvent", fields);
}

}  // namespace Platform
