#pragma once
// One house-ad place: its ads in answer order, the saved rotation index through them and the
// rules that decide when a house ad may appear there (ads between, boots between, time since
// start-up). Counters live in the save bucket "BUCKET_CROSS_PROMOTION" under the location's
// name. The location keeps the record it was created with for the whole run. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Documents/CrossPromotionDocuments.h"

namespace TNCrossPromotion {

class CrossPromotionCache;

class CrossPromotionLocation {
public:
    using Ad = TNServer::Requests::CrossPromotionAd;
    using LocationInfo = TNServer::Requests::CrossPromotionLocationInfo;

    static constexpr const char* EXTRAPARAM_LOOPLIST = "loopList";
    static constexpr const char* EXTRAPARAM_ADSBEFOREFIRST = "adsBeforeFirst";
    static constexpr const char* EXTRAPARAM_ADSBETWEEN = "adsBetween";
    static constexpr const char* EXTRAPARAM_MINIMUNADSBEFOREPERSESSION =
        "minimumAdsBeforePerSession";
    static constexpr const char* EXTRAPARAM_BOOTSBEFOREFIRST = "bootsBeforeFirst";
    static constexpr const char* EXTRAPARAM_BOOTSBETWEEN = "bootsBetween";
    static constexpr const char* EXTRAPARAM_TIMEBEFORE = "timeBefore";
    static constexpr const char* EXTRAPARAM_COOLDOWN = "coolDown";
    static constexpr const char* EXTRAPARAM_DELAYBEFORECLOSE = "delayBeforeClose";
    static constexpr const char* STATUS_EMPTY = "empty";

    CrossPromotionLocation(std::string name, std::shared_ptr<LocationInfo> info,
                           std::vector<std::shared_ptr<Ad>> ads, CrossPromotionCache* cache);

    /// Restores the rotation after an answer: a changed list (or a new day with daily_reset)
    /// restarts it at 0; the index is wrapped when the list loops and the current ad cached.
    void Init();
    bool CanShow() const;
    /// The ads-between rule; a true answer restarts the count.
    bool CanShow_AdsBetween();
    void IncreaseAdsBetweenCounter();
    /// The boots rule, evaluated at most once per run.
    bool CanShow_BootsBetween();
    bool CanShow_TimeBefore() const;
    /// "delayBeforeClose" in seconds, fraction kept.
    float GetDelayBeforeClose() const;
    std::int32_t GetIntParam(std::string_view key) const;
    bool GetBoolParam(std::string_view key) const;

    void UpdateAd();
    std::int32_t BumpIndex();
    void TryWrapIndexInLimits();
    bool IsIndexInLimits() const { return m_index >= 0 && m_index < AdsCount(); }
    /// Asks the cache for the video of the ad after the current index.
    void CacheNext();
    bool IsEmptyAd() const;
    /// The stored video file of the current ad, none while it is not stored.
    std::optional<std::string> GetVideoPath() const;
    /// Drops the current ad's video from the cache when `path` is its stored file (one the
    /// player could not open), so the ad's next turn downloads it again.
    void ForgetVideo(const std::string& path);
    /// The backup image's full address, none without one.
    std::optional<std::string> GetImage() const;

    void AddAd(std::shared_ptr<Ad> ad) { m_ads.push_back(std::move(ad)); }
    void ClearAds() { m_ads.clear(); }
    void IncreaseAdsThisSession() { ++m_adsThisSession; }
    std::int32_t GetAdsThisSession() const { return m_adsThisSession; }

    std::int32_t AdsCount() const { return static_cast<std::int32_t>(m_ads.size()); }
    bool ShowAds() const { return m_locationInfo && m_locationInfo->showAds; }
    bool Muted() const { return m_locationInfo && m_locationInfo->mute; }
    const std::string& Name() const { return m_name; }
    std::int32_t Index() const { return m_index; }
    const std::shared_ptr<Ad>& GetAd() const { return m_currentAd; }
    std::int32_t GetLoopCount() const { return m_currentAd ? m_currentAd->loopCount : 0; }
    std::int64_t GetTimer() const { return m_currentAd ? m_currentAd->timer : 0; }
    std::string GetActionUrl() const;
    const std::vector<std::shared_ptr<Ad>>& Ads() const { return m_ads; }

    /// The upper-case MD5 of the JSON text of the ad list (equal lists, equal hashes).
    std::string ListHash() const;
    /// True when today's local day of the year differs from the saved one (saving today).
    bool IsNewDay();

    /// The image host's base address (scheme included, ending in "/"), a setting of the build
    /// that a run may replace.
    static const std::string& ImageHostBaseAddress();
    static void SetImageHostBaseAddress(std::string address);
    /// The build's own value, which a run starts with.
    static std::string DefaultImageHostBaseAddress();

private:
    void CheckExpiracy();

    std::string m_name;
    std::shared_ptr<LocationInfo> m_locationInfo;
    std::vector<std::shared_ptr<Ad>> m_ads;
    std::int32_t m_index = 0;
    std::shared_ptr<Ad> m_currentAd;
    CrossPromotionCache* m_cache;
    bool s_hasCounterIncreased = false;
    bool s_canShowCrossPromotionBootsBetween = false;
    std::int32_t m_adsThisSession = 0;
};

}  // namespace TNCrossPromotion
