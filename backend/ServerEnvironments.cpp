/*
 * Settles which environment the client uses and turns that choice into a base address. Loading and
 * redirecting both write the choice to the preferences and finish in SetURLForEnviroment, so the
 * address follows the environment. A stored value that is already valid is not written again.
 */
#include "backend/ServerEnvironments.h"

#include "backend/ServerSettings.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"

namespace TNServer {

void ServerEnvironments::Load() {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    const std::int32_t stored = prefs.GetInt(ENVIRONMENT_PREFERENCE, 0);
    // Compared one by one, so the enum's UNKNOWN (0) and NUM (4) also fall through to live.
    const bool known = stored == static_cast<std::int32_t>(ServerEnviromentID::STAGING) ||
                       stored == static_cast<std::int32_t>(ServerEnviromentID::UAT) ||
                       stored == static_cast<std::int32_t>(ServerEnviromentID::LIVE);
    if (known) {
        m_environment = static_cast<ServerEnviromentID>(stored);
    } else {
        // Not chosen yet, or a value no build knows: live, so a damaged preference cannot send
        // the game to an unknown place.
        if (stored != 0)
            Engine::Log::Warning("unknown backend environment " + std::to_string(stored) +
                                 ", using live");
        m_environment = ServerEnviromentID::LIVE;
        prefs.SetInt(ENVIRONMENT_PREFERENCE, static_cast<std::int32_t>(ServerEnviromentID::LIVE));
        prefs.Save();
    }
    SetURLForEnviroment();
}

// UAT and STAGING share one address, so redirecting between them changes the stored choice but not
// the URI.
void ServerEnvironments::SetURLForEnviroment() {
    const ServerSettings& settings = ServerSettings::Current();
    SetBaseURI(m_environment == ServerEnviromentID::LIVE ? settings.liveBaseURI
                                                         : settings.testBaseURI);
}

// One step per call: LIVE becomes UAT, not STAGING. At STAGING neither branch matches, and the
// same value is stored again.
void ServerEnvironments::Redirect() {
    if (m_environment == ServerEnviromentID::LIVE)
        m_environment = ServerEnviromentID::UAT;
    else if (m_environment == ServerEnviromentID::UAT)
        m_environment = ServerEnviromentID::STAGING;
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetInt(ENVIRONMENT_PREFERENCE, static_cast<std::int32_t>(m_environment));
    prefs.Save();
    SetURLForEnviroment();
}

void ServerEnvironments::SetBaseURI(std::string uri) {
    // An empty address stays empty instead of becoming "/".
    if (!uri.empty() && uri.back() != '/') uri += '/';
    m_baseURI = std::move(uri);
}

}  // namespace TNServer
