#pragma once
// The install's backend identity: the install id this client made up, the player id and creation
// key the backend issued with the player, the edition and the request freeze flag. The creation
// key (the signing key) and the social token are secrets: they live in the platform's protected
// credential store, never in the preferences store and never in a log. The player id lives beside
// the creation key, so the pair survives a preferences store that is locked, full or damaged.
// Everything else lives in the preferences store. Loaded once at start-up, saved at fixed points
// (player created, version change); changes in between live in memory only.

#include <cstdint>
#include <string>

namespace Engine {
class Preferences;
}

namespace TNServer {

class ResponseObjectHandler;

struct AuthDetails {
    /// Names under which each value is stored.
    static constexpr const char* KEY_CREATION_KEY = "authCreationKey";
    static constexpr const char* KEY_PLAYER_ID = "authPlayerId";
    static constexpr const char* KEY_INSTALL_ID = "authInstallId";
    static constexpr const char* KEY_EDITION_ID = "authGameEditionId";
    static constexpr const char* KEY_EDITION_VERSION = "authGameEditionVersion";
    static constexpr const char* KEY_FACEBOOK_TOKEN = "facebookAccessToken";
    static constexpr const char* KEY_RESOURCE_VARIANT = "authResourceVariant";
    static constexpr const char* KEY_FREEZE = "freezeRequests";

    std::string authCreationKey;
    std::string authPlayerId;
    std::string authInstallId;
    std::string authGameEditionId;
    std::string authGameEditionVersion;
    std::string facebookAccessToken;
    std::string authResourceVariant;
    /// While set, requests that do not ignore the freeze are answered from the cache only.
    bool freezeRequests = false;
    /// True when the stored identity is known: the player id was found, or the player id and the
    /// creation key are both absent from the credential store and the preferences store could be
    /// read (an older build kept the player id there). Only then may a new player be created.
    bool identityKnown = false;

    /// Reads every value (empty when missing; frozen only when the stored integer is 1). A secret
    /// or the player id still found in the preferences store (written by an older build) moves to
    /// the credential store and leaves the preferences store. Uses the process-wide store when none
    /// is given.
    void LoadFromPlayerPreferences(Engine::Preferences* preferences = nullptr);
    /// Writes everything but the resource variant and flushes the preferences store. Returns false
    /// when a secret could not be stored (it is then not written anywhere else either).
    bool SaveToPlayerPreferences(Engine::Preferences* preferences = nullptr) const;
    /// Takes the player id and creation key of the player creation's answer, then saves.
    void SaveAuth(const ResponseObjectHandler& answer, Engine::Preferences* preferences = nullptr);
    /// A fresh install id: HMAC keyed by the current epoch milliseconds over the seed's digits.
    void initAuthInstallId(std::int32_t seed);
    /// A seed as the start-up uses it: uniform in [0, 100000000).
    static std::int32_t RandomSeed();
    /// Deletes every entry of the preferences store and both secrets.
    void Logout(Engine::Preferences* preferences = nullptr);
};

}  // namespace TNServer
