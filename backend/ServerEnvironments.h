#pragma once
// Which backend the client talks to: the environment kept in the preferences store and its base
// address from the build settings (ServerSettings). The live backend's redirect moves the client
// one environment down (live, then UAT, then staging) and stores the choice.

#include <cstdint>
#include <string>

namespace TNServer {

enum class ServerEnviromentID : std::int32_t {
    UNKNOWN = 0,
    STAGING = 1,
    UAT = 2,
    LIVE = 3,
    NUM = 4
};

class ServerEnvironments {
public:
    static constexpr const char* ENVIRONMENT_PREFERENCE = "currentServerEnviroment";
    /// The base address until an environment is loaded.
    static constexpr const char* DEFAULT_BASE_URI = "https://api.vantro.invalid/";

    ServerEnviromentID Current() const { return m_environment; }
    bool IsLive() const { return m_environment == ServerEnviromentID::LIVE; }
    /// Reads the stored environment (absent, 0 or an unknown value: LIVE, stored) and sets the
    /// base URI from it.
    void Load();
    /// The base URI of the current environment from the settings.
    void SetURLForEnviroment();
    /// One environment down from live (UAT, then staging), stored, with its base URI.
    void Redirect();

    const std::string& BaseURI() const { return m_baseURI; }
    /// Sets the base address, with a trailing "/" added when missing.
    void SetBaseURI(std::string uri);

private:
    ServerEnviromentID m_environment = ServerEnviromentID::LIVE;
    std::string m_baseURI = DEFAULT_BASE_URI;
};

}  // namespace TNServer
