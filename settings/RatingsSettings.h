#pragma once
// Settings group "ratingsSettings" (created with the document): when the rate-us prompt shows.

#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct RatingsSettings : TNServer::ServerObjectBase {
    bool iosNative = true;    // other platforms
    bool iosEnabled = false;  // other platforms
    bool androidEnabled = false;
    /// A star rating below it leads to feedback, at or above it to the store page.
    std::int32_t ratingReviewThreshold = 4;
    /// Plays needed before the prompt shows.
    std::int32_t showAfterXGames = 2;

    void AddMappings() override {
        AddMapping("iosNative", &RatingsSettings::iosNative);
        AddMapping("iosEnabled", &RatingsSettings::iosEnabled);
        AddMapping("androidEnabled", &RatingsSettings::androidEnabled);
        AddMapping("ratingReviewThreshold", &RatingsSettings::ratingReviewThreshold);
        AddMapping("showAfterXGames", &RatingsSettings::showAfterXGames);
    }
};

/// The platform's switch of the rate-us prompt.
struct RatingExtension {
    static bool GetRatingEnabled(const RatingsSettings& settings) {
        return settings.androidEnabled;
    }
};

}  // namespace TNGameSettings
