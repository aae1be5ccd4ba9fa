#pragma once
// What the framework core relies on of the backend client (built with the backend issues): the
// start-up steps, the pause and quit hooks and the operations the server access object forwards.
// The concrete `Server` derives from this, so `Server::IDelegate` is the name the game implements.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/IBackendClient.h"
#include "core/Utils/JsonValue.h"

namespace TNServer {

namespace ClientAB {
class ClientABTestScriptable;
}
class Request;
class ResponseObjectHandler;

/// The backend client as the start-up sequence and the service locator see it; services that
/// only queue requests use the narrower IBackendClient it extends.
class IServer : public IBackendClient {
public:
    /// The game's hooks into the backend client, implemented by the scene's `ServerInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// Registers the game's own document types; runs before the framework's.
        virtual void RegisterServerObjects() {}
        /// Resource path of the pop-up template shown when the backend demands an upgrade;
        /// empty for none.
        virtual std::string GetForceUpgradePopUp() { return {}; }
        /// Resource path of the forced A/B selection screen; nothing asks for it.
        virtual std::string GetForceABSystemTemplate() { return {}; }
        /// The game's client A/B tests; none when the game has none.
        virtual std::shared_ptr<const ClientAB::ClientABTestScriptable> GetClientAB() {
            return nullptr;
        }
    };

    using IBackendClient::ErrorCallback;
    using IBackendClient::ResponseCallback;

    virtual ~IServer() = default;

    /// Start-up: keeps the delegate (may be null), loads identity and cache, starts the ticker.
    virtual void Initialise(IDelegate* serverDelegate) = 0;
    virtual void TryInitialiseForceABSystem() = 0;
    virtual bool IsForceABTestMode() const = 0;
    /// `AuthDetails.authPlayerId`: the backend player id, empty before the player exists.
    virtual std::string GetAuthPlayerId() const = 0;
    /// False while the stored identity cannot be known (the preferences store cannot be read and
    /// the credential store holds no player): no new player may be created then, or the stored
    /// one would be replaced.
    virtual bool IsAuthIdentityKnown() const { return true; }

    using IBackendClient::QueueRequest;
    using IBackendClient::WriteOutCache;
    /// Writes the document cache file; on the calling thread unless `threaded`.
    virtual void WriteOutCache(bool threaded) = 0;
    virtual bool IsCurrentEnvironmentLive() const = 0;

    virtual void DoOnApplicationPause(bool paused) = 0;
    virtual void DoOnApplicationQuit() = 0;
};

}  // namespace TNServer
