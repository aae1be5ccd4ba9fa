#pragma once
// A stable identifier of the device (not of the user).

#include <string>

namespace Platform {

class IDeviceId {
public:
    /// The answer when the device gives no identifier.
    static constexpr const char* NOT_AVAILABLE = "n/a";

    virtual ~IDeviceId() = default;
    /// The same text on every run of this device; NOT_AVAILABLE when there is none.
    virtual std::string DeviceUniqueIdentifier() = 0;
};

}  // namespace Platform
