#pragma once
// Whether the device is offline. The base answers from network reachability alone; the device
// variant also asks the network-settings plug-in whether airplane mode is on.

namespace TNCore::Network {

class NetworkSettings {
public:
    /// The plug-in's answer when airplane mode is on.
    static constexpr const char* NETWORK_STATUS_AIRPLANE_MODE_TRUE = "true";
    /// The plug-in's operation that answers it.
    static constexpr const char* AIRPLANE_MODE_FUNCTION = "isAirplaneModeOn";

    virtual ~NetworkSettings() = default;
    /// True when there is no network reachability (neither carrier data nor local network).
    /// Without a reachability bridge the device counts as connected.
    virtual bool IsAirplaneMode();
};

class AndroidNetworkSettings : public NetworkSettings {
public:
    /// True when the plug-in answers "true", or when there is no network reachability (so Wi-Fi
    /// switched on in airplane mode still counts as offline).
    bool IsAirplaneMode() override;
};

}  // namespace TNCore::Network
