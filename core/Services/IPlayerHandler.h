#pragma once
// What the start-up sequence relies on of the backend player handler (built with the backend
// issues).

namespace TNCore::Utils {
class DeviceSettingsManager;
}
namespace TNGDPR {
class IGDPRManager;
}

namespace TNServer {

class IServer;
class IClientABTestSystem;

class IPlayerHandler {
public:
    virtual ~IPlayerHandler() = default;
    /// Start-up: keeps the client and the device settings, then creates or fetches the player.
    virtual void Initialise(IServer* server, TNCore::Utils::DeviceSettingsManager* deviceSettings,
                            IClientABTestSystem* clientABTestSystem) = 0;
    /// Keeps the consent manager that receives the player's consent record.
    virtual void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) = 0;
};

}  // namespace TNServer
