#pragma once
// Settings group "crossPromotionGlobalSettings": download and display times of house ads.

#include <algorithm>
#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct CrossPromotionSettings : TNServer::ServerObjectBase {
    /// Longest wait for promotion media to download, milliseconds.
    std::int64_t maxAdDownloadTime = 0;
    /// How long a promotion shows when its own timer is 0 or negative, milliseconds.
    std::int64_t ambientImageBackupDisplayTime = 0;
    /// Expiry of cached promotion videos, milliseconds.
    std::int64_t videoCacheExpireTime = 0;
    /// Longest a promotion video download may take before it is given up, milliseconds.
    std::int64_t videoDownloadTimeout = 120000;
    /// Largest promotion video accepted, bytes; a larger one is not stored.
    std::int64_t videoMaxDownloadBytes = 20 * 1024 * 1024;

    static constexpr std::int64_t MIN_VIDEO_CACHE_EXPIRE_TIME = 259200000;
    /// Expiry of cached videos in whole seconds: never shorter than three days.
    std::int64_t GetVideoCacheExpireSeconds() const {
        return videoCacheExpireTime < MIN_VIDEO_CACHE_EXPIRE_TIME
                   ? MIN_VIDEO_CACHE_EXPIRE_TIME / 1000
                   : videoCacheExpireTime / 1000;
    }
    /// The download wait in whole seconds; a negative value waits not at all.
    std::int64_t GetMaxAdDownloadSeconds() const {
        return std::max<std::int64_t>(0, maxAdDownloadTime / 1000);
    }

    void AddMappings() override {
        AddMapping("maxAdDownloadTime", &CrossPromotionSettings::maxAdDownloadTime);
        AddMapping("imageBackupDisplayTime",
                   &CrossPromotionSettings::ambientImageBackupDisplayTime);
        AddMapping("videoCacheExpireTime", &CrossPromotionSettings::videoCacheExpireTime);
        AddMapping("videoDownloadTimeout", &CrossPromotionSettings::videoDownloadTimeout);
        AddMapping("videoMaxDownloadBytes", &CrossPromotionSettings::videoMaxDownloadBytes);
    }
};

}  // namespace TNGameSettings
