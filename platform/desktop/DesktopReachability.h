#pragma once
// Reachability from the network interfaces: an interface that is up and running, is not the
// loopback, and has a routable address (IPv4, or IPv6 beyond link-local). Mobile broadband
// interfaces (names starting "ww") count as carrier data.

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

    Reachability InternetReachability() override;

    /// The interfaces of this machine (getifaddrs), one entry per interface.
    static std::vector<Interface> ListInterfaces();
    /// The reachability a set of interfaces gives; local area wins over carrier data.
    static Reachability Classify(const std::vector<Interface>& interfaces);
};

}  // namespace Platform
