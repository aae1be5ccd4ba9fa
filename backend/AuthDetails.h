#pragma once
// The install's backend identity as the request queue reads it: the player id (empty until the
// backend created the player) and the request freeze flag.

#include <string>

namespace TNServer {

struct AuthDetails {
    std::string authPlayerId;
    /// While set, requests that do not ignore the freeze are answered from the cache only.
    bool freezeRequests = false;
};

}  // namespace TNServer
