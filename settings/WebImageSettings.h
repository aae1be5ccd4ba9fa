#pragma once
// Settings group "webImageSettings": the age limit of downloaded images in the web-image cache.

#include <algorithm>
#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct WebImageSettings : TNServer::ServerObjectBase {
    /// Age limit of a cached downloaded image, milliseconds.
    std::int64_t imageCacheTimeout = 0;

    /// Shortest age limit the cache applies, seconds.
    static constexpr std::int64_t MIN_CACHE_SECONDS = 4320;
    /// The cache's age limit in whole seconds: at least MIN_CACHE_SECONDS.
    std::int64_t GetCacheTimeoutSeconds() const {
        return std::max(MIN_CACHE_SECONDS, imageCacheTimeout / 1000);
    }

    void AddMappings() override {
        AddMapping("imageCacheTimeout", &WebImageSettings::imageCacheTimeout);
    }
};

}  // namespace TNGameSettings
