#pragma once
// Radio state of the device.

namespace Platform {

class INetworkSettings {
public:
    virtual ~INetworkSettings() = default;
    /// True when airplane mode is on (every radio switched off).
    virtual bool IsAirplaneModeOn() = 0;
};

}  // namespace Platform
