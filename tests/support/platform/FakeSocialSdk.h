/*
 * Init queues its callback, and CompleteInit marks the SDK initialised and then runs the queue.
 * LogAppEvent records every call but stores the event only once initialised, so the call list can
 * show more events than the events vector holds.
 */
#pragma once
// Social SDK whose initialisation the test completes with CompleteInit(); app events before
// that are dropped (and counted), as the real SDK drops them.

#include <variant>
#include <vector>

#include "platform/ISocialSdk.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeSocialSdk : public Platform::ISocialSdk, public RecordingFake {
public:
    struct AppEvent {
        std::string name;
        std::optional<double> valueToSum;
        std::optional<Platform::SdkParameters> parameters;
    };
    std::vector<AppEvent> events;
    int droppedEvents = 0;
    /// When true, Init completes at once.
    bool completeInitAtOnce = false;

    void Init(std::function<void()> onInitComplete) override {
        Record("Init");
        // Queued before the check below, so the immediate path runs this callback too.
        m_pending.push_back(std::move(onInitComplete));
        if (completeInitAtOnce) CompleteInit();
    }
    void CompleteInit() {
        // Set before the callbacks run, so an event logged from inside one is kept.
        m_initialised = true;
        // The queue is moved to a local first, so a callback that calls Init again does not change
        // the vector being looped over.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& c : pending) {
            if (c) c();
        }
    }
    bool IsInitialized() override { return m_initialised; }
    void ActivateApp() override { Record("ActivateApp"); }
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::optional<Platform::SdkParameters>& parameters) override {
        // Only the parameter count is recorded: an empty set gives "|0 parameters", an absent one
        // adds nothing.
        Record("LogAppEvent(" + name +
               (parameters ? "|" + std::to_string(parameters->size()) + " parameters" : "") + ")");
        if (!m_initialised) {
            ++droppedEvents;
            return;
        }
        events.push_back({name, valueToSum, parameters});
    }

private:
    bool m_initialised = false;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace PlatformFakes
