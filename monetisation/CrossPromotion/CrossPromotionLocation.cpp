/*
 * Chooses which ad of one location is current and whether the location may show it now. Init first
 * resets the saved position if the list or day has changed, then loads it, picks the ad and
 * requests its video. BumpIndex moves and saves the position, but the current ad changes only with
 * UpdateAd. Positions, counters and flags are saved under the location's name, so they outlast the
 * run and stay separate per location.
 */
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"

#include <ctime>

#include "core/JSON.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketCrossPromotion.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/Saturating.h"
#include "core/Utils/TimeUtils.h"
#include "engine/scene/Time.h"
#include "monetisation/CrossPromotion/CrossPromotionCache.h"

namespace TNCrossPromotion {

using Bucket = TNCore::SaveData::BucketCrossPromotion;
using TNServer::Requests::CrossPromotionLocationExtension;

namespace {

// Without the save store every read answers its default and writes are dropped.
TNCore::Revovavo::CoreAccess* Store() {
    return TNCore::Revovavo::Instance().Core();
}

// The location name goes in as sub, which keeps the same key apart for different locations.
std::int32_t GetInt(const char* key, std::int32_t fallback, const std::string& sub) {
    auto* core = Store();
    return core ? core->GetInt(key, fallback, sub) : fallback;
}
void SetInt(const char* key, std::int32_t value, const std::string& sub) {
    if (auto* core = Store()) core->SetInt(key, value, sub);
}
bool GetBool(const char* key, bool fallback, const std::string& sub) {
    auto* core = Store();
    return core ? core->GetBool(key, fallback, sub) : fallback;
}
void SetBool(const char* key, bool value, const std::string& sub) {
    if (auto* core = Store()) core->SetBool(key, value, sub);
}

// Created on first use and shared by all locations; GetImage reads it at each call, so a changed
// host applies to the next image address.
std::string& ImageHost() {
    static std::string s_host = CrossPromotionLocation::DefaultImageHostBaseAddress();
    return s_host;
}

// Day of the year (1 to 366) of the device's local date.
int LocalDayOfYear() {
    const std::time_t now =
        static_cast<std::time_t>(TNCore::Utils::TimeUtils::GetEpochTimeSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday starts at 0, so 1 January gives 1 and no day can equal the -1 that marks an unsaved
    // day.
    return local.tm_yday + 1;
}

}  // namespace

std::string CrossPromotionLocation::DefaultImageHostBaseAddress() {
#ifdef VANTRO_PROMOTION_IMAGE_HOST
    return VANTRO_PROMOTION_IMAGE_HOST;
#else
    return "https://images.vantro.example/";
#endif
}

const std::string& CrossPromotionLocation::ImageHostBaseAddress() {
    return ImageHost();
}
void CrossPromotionLocation::SetImageHostBaseAddress(std::string address) {
    ImageHost() = std::move(address);
}

// The cache is borrowed, not owned, and may be null, which turns video storing and lookup off. The
// ads themselves are used without a null check.
CrossPromotionLocation::CrossPromotionLocation(std::string name, std::shared_ptr<LocationInfo> info,
                                               std::vector<std::shared_ptr<Ad>> ads,
                                               CrossPromotionCache* cache)
    : m_name(std::move(name)),
      m_locationInfo(std::move(info)),
      m_ads(std::move(ads)),
      m_cache(cache) {}

// A missing parameter reads as 0, so a counting rule that has no threshold set passes at once.
std::int32_t CrossPromotionLocation::GetIntParam(std::string_view key) const {
    return CrossPromotionLocationExtension::GetParam<std::int32_t>(m_locationInfo.get(), key, 0);
}

bool CrossPromotionLocation::GetBoolParam(std::string_view key) const {
    return CrossPromotionLocationExtension::GetParam<bool>(m_locationInfo.get(), key, false);
}

// The fingerprint covers the ads in their order, so adding, removing or reordering them normally
// changes it and restarts the list.
std::string CrossPromotionLocation::ListHash() const {
    TNCore::Utils::JsonList list;
    list.reserve(m_ads.size());
    for (const auto& ad : m_ads) list.emplace_back(ad->GenerateHashTable(false));
    const std::string text =
        JSON::JsonEncode(TNCore::Utils::JsonValue(std::move(list))).value_or("");
    return TNCore::Utils::Encryption::CalculateMD5Hash(text);
}

bool CrossPromotionLocation::IsNewDay() {
    const int today = LocalDayOfYear();
    int saved = GetInt(Bucket::PROMOTION_DAY, -1, m_name);
    // The first question only records today and answers no, since there is no earlier day to
    // compare with.
    if (saved == -1) {
        SetInt(Bucket::PROMOTION_DAY, today, m_name);
        saved = today;
    }
    if (today == saved) return false;
    // Saving the day makes the answer true once per change; the next question on the same day gets
    // false.
    SetInt(Bucket::PROMOTION_DAY, today, m_name);
    return true;
}

void CrossPromotionLocation::CheckExpiracy() {
    const std::string hash = ListHash();
    auto* core = Store();
    const std::string saved = core ? core->GetString(Bucket::PROMOTION_HASH, "", m_name) : "";
    const bool dailyReset = m_locationInfo && m_locationInfo->dailyReset;
    // The day is asked only for an unchanged list, so a changed list does not use up the day.
    if (hash != saved || (dailyReset && IsNewDay())) {
        if (core) core->SetString(Bucket::PROMOTION_HASH, hash, m_name);
        SetInt(Bucket::PROMOTION_INDEX, 0, m_name);
    }
}

void CrossPromotionLocation::Init() {
    // Has to come before the position is read, because it may set the saved one back to 0.
    CheckExpiracy();
    m_index = GetInt(Bucket::PROMOTION_INDEX, 0, m_name);
    TryWrapIndexInLimits();
    SetInt(Bucket::PROMOTION_INDEX, m_index, m_name);
    // An empty list, or a finished one that does not loop, ends here without a current ad being
    // chosen.
    if (!IsIndexInLimits()) return;
    // An ad that is already current is kept when Init runs again; UpdateAd is what replaces it.
    if (!m_currentAd) m_currentAd = m_ads[static_cast<std::size_t>(m_index)];
    if (m_cache && m_currentAd->videoUrl) m_cache->CacheVideo(*m_currentAd->videoUrl);
}

bool CrossPromotionLocation::CanShow() const {
    return AdsCount() > 0 && ShowAds() && IsIndexInLimits();
}

// Answering true uses up the turn: the count goes back to 0, so call this only when the ad is
// really about to be shown. Before the first show only the "before first" threshold counts;
// afterwards both the ads between and this session's minimum must be met. With 3 between and a
// minimum of 2, a saved count of 3 is still refused after a restart until two more ads have been
// counted.
bool CrossPromotionLocation::CanShow_AdsBetween() {
    const std::int32_t count = GetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name);
    if (GetBool(Bucket::CROSSPROMO_ADD_FIRST, false, m_name)) {
        if (count < GetIntParam(EXTRAPARAM_ADSBETWEEN) ||
            m_adsThisSession < GetIntParam(EXTRAPARAM_MINIMUNADSBEFOREPERSESSION))
            return false;
    } else {
        if (count < GetIntParam(EXTRAPARAM_ADSBEFOREFIRST)) return false;
        SetBool(Bucket::CROSSPROMO_ADD_FIRST, true, m_name);
    }
    SetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name);
    return true;
}

void CrossPromotionLocation::IncreaseAdsBetweenCounter() {
    // The saved count may hold anything: at its limit it stays there, still counting as due.
    SetInt(Bucket::CROSSPROMO_ADD_COUNTER,
           TNCore::Utils::SaturatingAdd(GetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name), 1),
           m_name);
    ++m_adsThisSession;
}

// Counts one boot at the first question and repeats that answer afterwards, so asking again does
// not count another boot. With 2 boots before the first, the saved count goes 0, 1, 2 over two
// refused boots and the third answers true and resets it. With 1 boot between, the next boot is
// refused and the one after it shows.
bool CrossPromotionLocation::CanShow_BootsBetween() {
    if (s_hasCounterIncreased) return s_canShowCrossPromotionBootsBetween;
    std::int32_t count = GetInt(Bucket::CROSSPROMO_BOOT_COUNTER, 0, m_name);
    bool answer = false;
    if (GetBool(Bucket::CROSSPROMO_BOOT_FIRST, false, m_name)) {
        if (count < GetIntParam(EXTRAPARAM_BOOTSBETWEEN)) {
            ++count;
        } else {
            answer = true;
            count = 0;
        }
    } else if (count < GetIntParam(EXTRAPARAM_BOOTSBEFOREFIRST)) {
        ++count;
    } else {
        SetBool(Bucket::CROSSPROMO_BOOT_FIRST, true, m_name);
        answer = true;
        count = 0;
    }
    SetInt(Bucket::CROSSPROMO_BOOT_COUNTER, count, m_name);
    s_hasCounterIncreased = true;
    s_canShowCrossPromotionBootsBetween = answer;
    return answer;
}

bool CrossPromotionLocation::CanShow_TimeBefore() const {
    const float sinceStartMs = static_cast<float>(Engine::Time::RealtimeSinceStartup() * 1000.0);
    // The parameter is in milliseconds and the comparison is strict: 30000 passes only once more
    // than 30 seconds have gone by since start-up.
    return sinceStartMs > static_cast<float>(GetIntParam(EXTRAPARAM_TIMEBEFORE));
}

float CrossPromotionLocation::GetDelayBeforeClose() const {
    // Milliseconds to seconds, keeping the fraction: 2500 gives 2.5.
    return static_cast<float>(GetIntParam(EXTRAPARAM_DELAYBEFORECLOSE)) / 1000.f;
}

// A position past the end leaves the previous ad current.
void CrossPromotionLocation::UpdateAd() {
    if (IsIndexInLimits()) m_currentAd = m_ads[static_cast<std::size_t>(m_index)];
}

// With three ads, position 2 becomes 0 in a looping list and 3 in any other. That 3 is saved too,
// so the list stays finished in later runs until CheckExpiracy resets it.
std::int32_t CrossPromotionLocation::BumpIndex() {
    ++m_index;
    TryWrapIndexInLimits();
    SetInt(Bucket::PROMOTION_INDEX, m_index, m_name);
    return m_index;
}

void CrossPromotionLocation::TryWrapIndexInLimits() {
    if (GetBoolParam(EXTRAPARAM_LOOPLIST) && m_index >= AdsCount()) m_index = 0;
}

// Fetches the following ad's video ahead of time without moving the position. A looping list wraps
// from its last ad to its first; otherwise there is nothing to fetch after the last.
void CrossPromotionLocation::CacheNext() {
    std::int32_t next = m_index + 1;
    if (GetBoolParam(EXTRAPARAM_LOOPLIST) && next >= AdsCount()) next = 0;
    if (next < 0 || next >= AdsCount() || !m_cache) return;
    const auto& ad = m_ads[static_cast<std::size_t>(next)];
    if (ad->videoUrl) m_cache->CacheVideo(*ad->videoUrl);
}

bool CrossPromotionLocation::IsEmptyAd() const {
    return m_currentAd && m_currentAd->status.value_or("") == STATUS_EMPTY;
}

// Only looks the video up and starts no download; none also means that it has not been stored yet.
std::optional<std::string> CrossPromotionLocation::GetVideoPath() const {
    if (!m_currentAd || m_currentAd->videoUrl.value_or("").empty() || !m_cache) return std::nullopt;
    return m_cache->GetCachedVideo(*m_currentAd->videoUrl);
}

void CrossPromotionLocation::ForgetVideo(const std::string& path) {
    if (!m_currentAd || m_currentAd->videoUrl.value_or("").empty() || !m_cache) return;
    const std::string& url = *m_currentAd->videoUrl;
    // The path must still belong to the current ad's URL. If the ad has changed since the path was
    // handed out, nothing is removed, and an unlisted URL has no path and so never matches.
    if (m_cache->GetVideoPath(url) == path) m_cache->RemoveUrlFromCachedList(url);
}

std::optional<std::string> CrossPromotionLocation::GetImage() const {
    if (!m_currentAd || m_currentAd->backupImageUrl.value_or("").empty()) return std::nullopt;
    // The two parts are joined as they are, so the slash between them has to come from the host
    // address or the image path.
    return ImageHost() + *m_currentAd->backupImageUrl;
}

// Without an ad or a link the answer is empty, which OpenAdLink refuses.
std::string CrossPromotionLocation::GetActionUrl() const {
    return m_currentAd ? m_currentAd->actionUrl.value_or("") : std::string();
}

}  // namespace TNCrossPromotion
