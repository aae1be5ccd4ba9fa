#pragma once
// The keys and ids of the outside analytics SDKs. They come with the build (the CMake cache
// variables VANTRO_ATTRIBUTION_API_KEY, VANTRO_GAME_ANALYTICS_KEY and VANTRO_SOCIAL_APP_ID, empty
// by default) and are never written in the source. An empty key leaves its SDK uninitialised and
// its provider silent.

#include <string>

namespace TNAnalytics {

struct SdkKeys {
    /// The attribution SDK's API key.
    std::string attributionApiKey;
    /// The game-analytics SDK's game key.
    std::string gameAnalyticsKey;
    /// The social network's application id.
    std::string socialAppId;

    /// The build's keys.
    static SdkKeys FromBuild();
    /// The keys in force (the build's unless a test replaced them).
    static SdkKeys& Current();
};

}  // namespace TNAnalytics
