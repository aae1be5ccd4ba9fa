/*
 * Turns the kernel's interface list into one reachability answer and keeps it for a short time.
 * InternetReachability lists through the injected lister when the kept answer is too old, and
 * Classify reduces the list to that answer. The mutex guards the answer and its time together.
 */
#include "platform/desktop/DesktopReachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <utility>

namespace Platform {

DesktopReachability::DesktopReachability()
    : DesktopReachability(&ListInterfaces, &std::chrono::steady_clock::now) {}

DesktopReachability::DesktopReachability(Lister list, Clock now)
    : m_list(std::move(list)), m_now(std::move(now)) {
    // Listed once as the services start, so that the game's first frame, which asks, does not.
    m_last = Classify(m_list());
    m_listedAt = m_now();
}

Reachability DesktopReachability::InternetReachability() {
    // Held during the listing too, so threads that ask meanwhile wait for the new answer instead
    // of listing again.
    const std::lock_guard lock(m_mutex);
    const auto now = m_now();
    // Listed at 5000 ms, the answer still serves at 5999 and is renewed at 6000. A clock that went
    // backwards renews it too; otherwise the answer could stay old for long.
    if (!m_listedAt || now - *m_listedAt >= MAX_AGE || now < *m_listedAt) {
        m_last = Classify(m_list());
        m_listedAt = now;
    }
    return m_last;
}

std::vector<DesktopReachability::Interface> DesktopReachability::ListInterfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // The empty list of a failed call classifies as NotReachable.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // getifaddrs gives a node per address, so an interface with IPv4 and IPv6 comes up
        // repeatedly; its nodes are merged by name.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Interface& i) { return i.name == a->ifa_name; });
        if (it == out.end()) {
            out.push_back({a->ifa_name});
            it = out.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP);
        it->running = it->running || (a->ifa_flags & IFF_RUNNING);
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // An interface without an address has a null ifa_addr; its flags are already merged.
        if (!a->ifa_addr) continue;
        if (a->ifa_addr->sa_family == AF_INET) {
            it->hasRoutableAddress = true;
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) {
                it->hasRoutableAddress = true;
            }
        }
    }
    freeifaddrs(list);
    return out;
}

Reachability DesktopReachability::Classify(const std::vector<Interface>& interfaces) {
    bool carrier = false;
    for (const Interface& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.hasRoutableAddress) continue;
        if (i.name.starts_with("ww")) {
            carrier = true;
            // Only remembered, as a local interface may follow: "wwan0" then "eth0" gives
            // ViaLocalAreaNetwork.
            continue;
        }
        return Reachability::ViaLocalAreaNetwork;
    }
    return carrier ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
}

}  // namespace Platform
