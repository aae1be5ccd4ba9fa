#pragma once
// What the framework core relies on of the client A/B groups (built with the backend issues).

#include <string>

#include "core/Services/IServer.h"

namespace TNServer {

class IClientABTestSystem {
public:
    virtual ~IClientABTestSystem() = default;
    /// Start-up: takes the client A/B asset of the scene's `ServerInterface` (may be null).
    virtual void Initialise(IServer::IDelegate* serverInterface) = 0;
    /// The stored group id of a client A/B test; empty for an empty or unknown test id.
    virtual std::string GetGroupIDFromTestID(const std::string& testId) const = 0;
};

}  // namespace TNServer
