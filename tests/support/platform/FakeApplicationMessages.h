#pragma once
// Application messages: the test plays the native side with Deliver().

#include "platform/IApplicationMessages.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeApplicationMessages : public Platform::IApplicationMessages, public RecordingFake {
public:
    void SetReceiver(Receiver receiver) override {
        Record(receiver ? "SetReceiver" : "SetReceiver(none)");
        m_receiver = std::move(receiver);
    }
    void Start() override {
        Record("Start");
        m_started = true;
    }
    /// Delivers a message as the native side would; false when no receiver is set.
    bool Deliver(const std::string& message, const std::string& argument = {}) {
        if (!m_receiver) return false;
        m_receiver(message, argument);
        return true;
    }
    bool IsStarted() const { return m_started; }

private:
    Receiver m_receiver;
    bool m_started = false;
};

}  // namespace PlatformFakes
