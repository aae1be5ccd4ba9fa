/*
 * Turns a queued request into one signed send. Sign builds the authentication payload, lays the
 * unsigned extras over it and then picks the query or the body to carry it. The identity loaded by
 * LoadIdentity feeds every payload, so it must be loaded before the first signing; SaveNewPlayer
 * updates it once a player exists.
 */
#include "backend/RequestSigner.h"

#include "core/Utils/Application.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/URLEscape.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

void RequestSigner::LoadIdentity() {
    m_identity.LoadFromPlayerPreferences();
    if (m_identity.authPlayerId.empty()) {
        // An empty player id means no player was created yet, so the install id is seeded anew
        // here; nothing in this method stores it.
        m_identity.initAuthInstallId(AuthDetails::RandomSeed());
        m_identity.authGameEditionId = "android";
    }
}

void RequestSigner::SaveNewPlayer(const ResponseObjectHandler& answer) {
    m_identity.SaveAuth(answer);
}

// Const for the signer only: the request itself is changed, in its URL and its kept signature.
JsonTable RequestSigner::CreateAuthPayload(Request& request, const std::string& url) const {
    JsonTable payload;
    payload.Set("install_id", JsonValue(m_identity.authInstallId));
    payload.Set("game_id", JsonValue(GAME_ID));
    payload.Set("game_edition_id", JsonValue(m_identity.authGameEditionId));
    payload.Set("game_edition_version",
                JsonValue(TNCore::Utils::Application::GetApplicationVersion()));
    payload.Set("auth_resource_variant", JsonValue(m_identity.authResourceVariant));
    payload.Set("utc_offset", JsonValue(static_cast<std::int64_t>(request.utcOffset)));
    // Must precede GetJson: the URL is part of the JSON text, and so of what the signature covers.
    request.requestData.uri = url;
    const std::string data = request.requestData.GetJson().value_or("");
    payload.Set("request_data", JsonValue(data));
    // The signature covers the request data as sent now: a resend to another URL (after an
    // environment switch) carries new request data, so it is signed afresh to stay verifiable.
    if (!m_identity.authCreationKey.empty()) {
        request.requestHash = TNCore::Utils::Crypto::GetHMAC(m_identity.authCreationKey, data);
    }
    // Without a creation key the hash is whatever the request already held; none or an empty one
    // leaves the key out.
    if (request.requestHash && !request.requestHash->empty())
        payload.Set("request_data_hash", JsonValue(*request.requestHash));
    if (!m_identity.authPlayerId.empty())
        payload.Set("auth_player_id", JsonValue(m_identity.authPlayerId));
    return payload;
}

RequestSigner::SignedSend RequestSigner::Sign(Request& request, const std::string& url) const {
    SignedSend send;
    send.uri = url;
    send.payload = CreateAuthPayload(request, url);
    if (request.unAuthPayload) {
        // Copied after signing, so the signature does not cover these entries, and an extra
        // replaces a payload entry of the same key.
        for (const auto& member : *request.unAuthPayload)
            send.payload.Set(member.key, member.value);
    }
    // Decided on the request's own method, so a GET turned into a HEAD still carries its payload
    // in the query.
    const bool get = request.method == "GET";
    if (get) {
        send.uri = url + "?" + SerializePayload(send.payload);
    } else if (!m_identity.authPlayerId.empty()) {
        send.uri = url + "?auth_player_id=" + TNCore::Utils::EscapeURL(m_identity.authPlayerId);
    }
    send.method = request.doHeadRequest ? std::string("HEAD") : request.method;
    send.hasBody = !get && !request.doHeadRequest;
    return send;
}

std::string RequestSigner::SerializePayload(const JsonTable& payload) {
    std::string out;
    for (const auto& member : payload) {
        std::string value;
        // Strings go in raw, since JSON encoding would wrap them in quotes.
        if (const std::string* s = member.value.GetString()) {
            value = *s;
        } else if (member.value.IsAbsent()) {
            value = "null";
        } else {
            value = TNCore::Utils::JsonSerializer::JsonEncode(member.value).value_or("null");
        }
        out += TNCore::Utils::EscapeURL(member.key) + "=" + TNCore::Utils::EscapeURL(value) + "&";
    }
    // Drops the last separator: a=1 and an absent b build "a=1&b=null&", which ends as
    // "a=1&b=null".
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace TNServer
