#pragma once
// Reachability from the network interfaces: an interface that is up and running, is not the
// loopback, and has a routable address (IPv4, or IPv6 beyond link-local). Mobile broadband
// interfaces (names starting "ww") count as carrier data.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/IReachability.h"

namespace Platform {

class DesktopReachability : public IReachability {
public:
    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasRoutableAddress = false;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Lister = std::function<std::vector<Interface>()>;

    /// Lists this machine's interfaces on the steady clock, the first time now.
    DesktopReachability();
    /// Lists through `list`, timed by `now` (tests), the first time now.
    DesktopReachability(Lister list, Clock now);

    /// The answer of the last listing while it is younger than MAX_AGE: listing asks the kernel
    /// for every interface and address (a quarter of a millisecond), and the game asks on many
    /// paths, several in one frame; a phone's own answer is kept up to date the same way.
    Reachability InternetReachability() override;
    static constexpr std::chrono::milliseconds MAX_AGE{1000};

    /// The interfaces of this machine (getifaddrs), one entry per interface.
    static std::vector<Interface> ListInterfaces();
    /// The reachability a set of interfaces gives; local area wins over carrier data.
    static Reachability Classify(const std::vector<Interface>& interfaces);

private:
    Lister m_list;
    Clock m_now;
    std::mutex m_mutex;  // asked from worker threads too
    std::optional<std::chrono::steady_clock::time_point> m_listedAt;
    Reachability m_last = Reachability::NotReachable;
};

}  // namespace Platform
