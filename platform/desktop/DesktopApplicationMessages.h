#pragma once
// Application messages on a desktop. The game's window loop posts what the desktop tells it
// (focus gained or lost, quit, a URL from the command line, low memory); messages posted before
// Start() are held back and delivered in order when it is called, as the native side of a phone
// does. Main thread.

#include <string>
#include <utility>
#include <vector>

#include "platform/IApplicationMessages.h"

namespace Platform {

class DesktopApplicationMessages : public IApplicationMessages {
public:
    /// Messages held before Start(); older ones are dropped beyond it.
    static constexpr std::size_t MAX_HELD = 256;

    /// Holds back "did finish launching" for the first Start().
    DesktopApplicationMessages();

    void SetReceiver(Receiver receiver) override { m_receiver = std::move(receiver); }
    void Start() override;
    /// Delivers a message now when started, else keeps it for Start().
    void Post(const std::string& message, const std::string& argument = {});
    bool IsStarted() const { return m_started; }

private:
    Receiver m_receiver;
    bool m_started = false;
    std::vector<std::pair<std::string, std::string>> m_held;
};

}  // namespace Platform
