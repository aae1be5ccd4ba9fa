/*
 * Gathers the SDK keys compiled in as macros into one process-wide object that is built on first
 * use.
 */
#include "monetisation/Analytics/SdkKeys.h"

// Set for this file only by the build (framework/CMakeLists.txt).
#ifndef VANTRO_ATTRIBUTION_API_KEY
#define VANTRO_ATTRIBUTION_API_KEY ""
#endif
#ifndef VANTRO_GAME_ANALYTICS_KEY
#define VANTRO_GAME_ANALYTICS_KEY ""
#endif
#ifndef VANTRO_SOCIAL_APP_ID
#define VANTRO_SOCIAL_APP_ID ""
#endif

namespace TNAnalytics {

SdkKeys SdkKeys::FromBuild() {
    SdkKeys keys;
    keys.attributionApiKey = VANTRO_ATTRIBUTION_API_KEY;
    keys.gameAnalyticsKey = VANTRO_GAME_ANALYTICS_KEY;
    keys.socialAppId = VANTRO_SOCIAL_APP_ID;
    return keys;
}

SdkKeys& SdkKeys::Current() {
    // The static is filled once and handed out by writable reference, so an assignment through it
    // holds for later callers.
    static SdkKeys s_keys = FromBuild();
    return s_keys;
}

}  // namespace TNAnalytics
