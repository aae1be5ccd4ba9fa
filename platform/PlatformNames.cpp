// Text forms of the platform enums, for logs and call traces.

#include "platform/IAdMediation.h"
#include "platform/IGameAnalyticsSdk.h"

namespace Platform {

// DesktopAdMediation builds an error text from this name, as in "Banner ad unit is not
// initialised", so a changed name shows up there too.
const char* ToString(AdUnit unit) {
    switch (unit) {
        case AdUnit::Interstitial:
            return "Interstitial";
        case AdUnit::RewardedVideo:
            return "RewardedVideo";
        case AdUnit::Banner:
            return "Banner";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

const char* ToString(BannerSize size) {
    switch (size) {
        case BannerSize::Regular:
            return "Regular";
        case BannerSize::Large:
            return "Large";
        case BannerSize::Rectangle:
            return "Rectangle";
        case BannerSize::Smart:
            return "Smart";
    }
    return "Unknown";
}

// The result is a string literal, which lives as long as the program, so callers may keep the
// pointer.
const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

}  // namespace Platform
