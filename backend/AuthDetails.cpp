/*
 * Keeps the player's backend identity in two places: creation key, player id and Facebook token go
 * to the credential store, the other fields to the preferences. Loading moves secrets still found
 * in the preferences into the credential store, and saving writes both places. The identityKnown
 * flag separates a player who doesn't exist yet from one whose stored data is incomplete or
 * unreadable.
 */
#include "backend/AuthDetails.h"

#include <random>

#include "backend/ResponseObjectHandler.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "platform/ICredentialStore.h"
#include "platform/Services.h"

namespace TNServer {

namespace {

Engine::Preferences& Prefs(Engine::Preferences* preferences) {
    return preferences ? *preferences : Engine::Preferences::Default();
}

/// Reads a secret, first moving one left in the preferences store into the credential store.
std::string LoadSecret(Engine::Preferences& prefs, const char* key) {
    // A value in the preferences takes precedence and overwrites the one in the credential store.
    // It is deleted only after the store has accepted it, so a failed move leaves it in place and
    // the next load tries again.
    auto store = Platform::Services::Get<Platform::ICredentialStore>();
    if (prefs.HasKey(key)) {
        const std::string legacy = prefs.GetString(key);
        if (store && store->Set(key, legacy)) {
            prefs.DeleteKey(key);
            prefs.Save();
        } else {
            // Without a protected store the value stays where it was rather than being lost.
            Engine::Log::Warning(std::string("backend identity: cannot move '") + key +
                                 "' into the credential store");
        }
        return legacy;
    }
    if (!store) return {};
    return store->Get(key).value_or("");
}

// An empty value means delete. Without a store that counts as success, since there is nothing to
// remove, while a real value fails with a warning.
bool SaveSecret(const char* key, const std::string& value) {
    auto store = Platform::Services::Get<Platform::ICredentialStore>();
    if (!store) {
        if (!value.empty())
            Engine::Log::Warning(std::string("backend identity: no credential store for '") + key +
                                 "'");
        return value.empty();
    }
    const bool ok = value.empty() ? store->Delete(key) : store->Set(key, value);
    if (!ok) Engine::Log::Warning(std::string("backend identity: cannot store '") + key + "'");
    return ok;
}

}  // namespace

void AuthDetails::LoadFromPlayerPreferences(Engine::Preferences* preferences) {
    Engine::Preferences& prefs = Prefs(preferences);
    authCreationKey = LoadSecret(prefs, KEY_CREATION_KEY);
    authPlayerId = LoadSecret(prefs, KEY_PLAYER_ID);
    // A player id makes the identity known. With neither id nor key it is known only if the
    // preferences could be read, which is the case of a new installation. A key without an id is
    // never enough.
    identityKnown =
        !authPlayerId.empty() || (authCreationKey.empty() && !prefs.IsDiskUnavailable());
    if (!identityKnown) {
        Engine::Log::Warning(
            authCreationKey.empty()
                ? "backend identity: the preferences store cannot be read; the stored player is "
                  "unknown this run"
                : "backend identity: a creation key is stored without its player id; no new "
                  "player replaces it");
    }
    authInstallId = prefs.GetString(KEY_INSTALL_ID);
    authGameEditionId = prefs.GetString(KEY_EDITION_ID);
    authGameEditionVersion = prefs.GetString(KEY_EDITION_VERSION);
    facebookAccessToken = LoadSecret(prefs, KEY_FACEBOOK_TOKEN);
    authResourceVariant = prefs.GetString(KEY_RESOURCE_VARIANT);
    freezeRequests = prefs.GetInt(KEY_FREEZE, 0) == 1;
}

bool AuthDetails::SaveToPlayerPreferences(Engine::Preferences* preferences) const {
    Engine::Preferences& prefs = Prefs(preferences);
    bool ok = SaveSecret(KEY_CREATION_KEY, authCreationKey);
    // The call stands before && ok so that it runs even after an earlier failure; the other way
    // round, one failed secret would keep the later ones from being written.
    ok = SaveSecret(KEY_PLAYER_ID, authPlayerId) && ok;
    prefs.SetString(KEY_INSTALL_ID, authInstallId);
    prefs.SetString(KEY_EDITION_ID, authGameEditionId);
    prefs.SetString(KEY_EDITION_VERSION, authGameEditionVersion);
    ok = SaveSecret(KEY_FACEBOOK_TOKEN, facebookAccessToken) && ok;
    prefs.SetInt(KEY_FREEZE, freezeRequests ? 1 : 0);
    return prefs.Save() && ok;
}

void AuthDetails::SaveAuth(const ResponseObjectHandler& answer, Engine::Preferences* preferences) {
    if (!answer.GetObjectId() || answer.GetObjectId()->empty() || !answer.GetCreationKey() ||
        answer.GetCreationKey()->empty()) {
        // An answer without the new player must not wipe a stored identity.
        Engine::Log::Warning(
            "backend identity: the player creation answer holds no player id or creation key");
        return;
    }
    authPlayerId = answer.GetObjectId().value_or("");
    authCreationKey = answer.GetCreationKey().value_or("");
    identityKnown = true;
    // SaveToPlayerPreferences doesn't write this field, so it is taken afresh from the
    // preferences.
    authResourceVariant = Prefs(preferences).GetString(KEY_RESOURCE_VARIANT);
    SaveToPlayerPreferences(preferences);
}

// Derives the id from the current time in milliseconds and the seed, so the same seed gives a
// different id at another moment. Only the field is set; storing it takes a later save.
void AuthDetails::initAuthInstallId(std::int32_t seed) {
    authInstallId = TNCore::Utils::Crypto::GetHMAC(
        std::to_string(TNCore::Utils::TimeUtils::GetEpochTimeMills()), std::to_string(seed));
}

std::int32_t AuthDetails::RandomSeed() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The fraction is scaled and cut to a whole number, so 0.25 gives 25000000; the range up to
    // 100 million fits in 32 bits.
    return static_cast<std::int32_t>(unit(generator) * 100000000.0);
}

void AuthDetails::Logout(Engine::Preferences* preferences) {
    Engine::Preferences& prefs = Prefs(preferences);
    // This clears the whole preferences store, not just the keys used here. It also removes
    // secrets not yet moved, which the next load would otherwise put back into the credential
    // store.
    prefs.DeleteAll();
    prefs.Save();
    // Secrets live outside the preferences, so each is deleted separately by saving an empty
    // value.
    SaveSecret(KEY_CREATION_KEY, "");
    SaveSecret(KEY_PLAYER_ID, "");
    SaveSecret(KEY_FACEBOOK_TOKEN, "");
}

}  // namespace TNServer
