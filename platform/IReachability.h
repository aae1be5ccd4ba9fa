#pragma once
// Whether the device has a network path that could reach the internet.

namespace Platform {

enum class Reachability {
    NotReachable,
    ViaCarrierDataNetwork,  ///< mobile data only
    ViaLocalAreaNetwork,    ///< Wi-Fi or cable
};

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual Reachability InternetReachability() = 0;
};

}  // namespace Platform
