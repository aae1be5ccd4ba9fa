#pragma once
// The install's backend identity and the signing of every send: the authentication payload
// (install, edition, player, request data and its HMAC under the creation key) and where it goes
// (a read's query string; a write's body, with the player id in the query).

#include <string>

#include "backend/AuthDetails.h"
#include "backend/Request.h"
#include "core/Utils/JsonValue.h"

namespace TNServer {

class ResponseObjectHandler;

class RequestSigner {
public:
    static constexpr const char* GAME_ID = "vantro";

    /// One send, signed.
    struct SignedSend {
        std::string method;  // "HEAD" when the request asks for the head only
        std::string uri;     // with the query
        TNCore::Utils::JsonTable payload;
        bool hasBody = false;  // the payload goes as the body (writes), not in the query
    };

    AuthDetails& Identity() { return m_identity; }
    const AuthDetails& Identity() const { return m_identity; }
    /// Reads the stored identity; until the backend created the player, every start makes a new
    /// install id (stored at the next save point).
    void LoadIdentity();
    /// The player creation's new-user hook: keeps and stores the new identity.
    void SaveNewPlayer(const ResponseObjectHandler& answer);

    /// The signed authentication payload of `request` sent to `url` (without query). Stores the
    /// URL in the request data and, once a creation key exists, the signature in the request.
    TNCore::Utils::JsonTable CreateAuthPayload(Request& request, const std::string& url) const;
    /// The send of `request` to `url` (without query), signed now, with its unsigned extras.
    SignedSend Sign(Request& request, const std::string& url) const;
    /// key=value pairs joined by "&", both escaped (TNCore::Utils::EscapeURL).
    static std::string SerializePayload(const TNCore::Utils::JsonTable& payload);

private:
    AuthDetails m_identity;
};

}  // namespace TNServer
