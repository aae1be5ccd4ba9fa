#pragma once
// What the framework core relies on of the client A/B groups (built with the backend issues).

#include <optional>
#include <string>

#include "core/Services/IServer.h"
#include "core/Utils/JsonValue.h"

namespace TNServer {

class IClientABTestSystem {
public:
    virtual ~IClientABTestSystem() = default;
    /// Start-up: takes the client A/B asset of the scene's `ServerInterface` (may be null).
    virtual void Initialise(IServer::IDelegate* serverInterface) = 0;
    /// The stored group id of a client A/B test; empty for an empty or unknown test id.
    virtual std::string GetGroupIDFromTestID(const std::string& testId) const = 0;
    /// Draws a group for every test not assigned yet and stores it; the drawn group letters by
    /// test id, none when no test was assigned now.
    virtual std::optional<TNCore::Utils::JsonTable> AssignGroups() = 0;
};

}  // namespace TNServer
