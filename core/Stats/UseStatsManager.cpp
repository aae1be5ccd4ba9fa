/*
 * Keeps usage counters, session times and version marks in the save store, and reports the length
 * of a finished session. Initialise must supply the store first: until then nothing is persisted
 * and the saved numbers read as 0. A resume opens a session and a pause closes it, adding its
 * length to the saved total before the event is built from the same start time. For that event the
 * canvas children are reduced to the front pop-up and the front screen. The in-memory start time
 * and running flag link these steps.
 */
#include "core/Stats/UseStatsManager.h"

#include "core/SaveData/BucketUseStats.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Utils/Saturating.h"
#include "engine/io/Threads.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayers.h"

namespace TNCore::Stats {

using SaveData::BucketUseStats;
using Utils::JsonValue;
using Utils::TimeUtils;

// The counters and totals come from the save, which may hold anything: one at its limit stays
// there rather than wrapping to a negative count.
using Utils::SaturatingAdd;

// The start time is set here so that durations asked for before the first resume count from
// construction and not from zero.
UseStatsManager::UseStatsManager(std::string applicationVersion)
    : m_applicationVersion(std::move(applicationVersion)),
      m_sessionStartTime(TimeUtils::GetEpochTimeMills()) {}

void UseStatsManager::Initialise(SaveData::SaveDataManager* saveStore) {
    ENGINE_ASSERT_MAIN_THREAD();
    m_store = saveStore;
    if (!m_store) return;
    // An install time of 0 means none is stored yet. Once written it is left alone by later boots,
    // so it keeps marking the first one.
    if (GetInstallTime() == 0) {
        m_store->SetLong(BucketUseStats::INSTALL_TIME, "", TimeUtils::GetEpochTimeMills());
    }
    AddToInt(BucketUseStats::BOOT_COUNT, 1);
    AddToInt(BucketUseStats::BOOT_COUNT_THIS_VERSION, 1);
    // A new version resets its counters after they were raised, so during the first boot of a
    // version both read 0.
    if (m_store->GetString(BucketUseStats::CURRENT_INSTALL_VERSION, "", "") !=
        m_applicationVersion) {
        // Example: a player with 5 boots on the old version goes to 6 above and to 0 here; the
        // second boot of the new version then reads 1. The all-time boot count is not reset.
        m_store->SetInt(BucketUseStats::SESSION_COUNT_THIS_VERSION, "", 0);
        m_store->SetInt(BucketUseStats::BOOT_COUNT_THIS_VERSION, "", 0);
        m_store->SetString(BucketUseStats::CURRENT_INSTALL_VERSION, "", m_applicationVersion);
    }
    // Written only while empty, so updates leave it unchanged and GetHasBeenUpdated can compare
    // against it.
    if (m_store->GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", "").empty()) {
        m_store->SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", m_applicationVersion);
    }
}

// Read, add and write back; a counter never saved starts from 0. Without a store the call does
// nothing.
void UseStatsManager::AddToInt(const char* valueKey, std::int32_t amount) {
    if (!m_store) return;
    m_store->SetInt(valueKey, "", SaturatingAdd(m_store->GetInt(valueKey, "", 0), amount));
}

void UseStatsManager::DoOnApplicationPause(bool paused) {
    ENGINE_ASSERT_MAIN_THREAD();
    std::int64_t now = TimeUtils::GetEpochTimeMills();
    if (!paused) {
        AddToInt(BucketUseStats::SESSION_COUNT, 1);
        AddToInt(BucketUseStats::SESSION_COUNT_THIS_VERSION, 1);
        m_sessionStartTime = now;
        m_sessionRunning = true;
        return;
    }
    // A pause that follows a pause ends no session: counting it again would add the same time
    // and send the same event twice.
    if (!m_sessionRunning) return;
    // Cleared before the total is saved, because GetAccumulativeSessionTime adds the live session
    // while this flag is set and would otherwise count it twice.
    m_sessionRunning = false;
    if (m_store) {
        m_store->SetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, "", now);
        std::int64_t total = m_store->GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "", 0);
        m_store->SetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "",
                         SaturatingAdd(total, now - m_sessionStartTime));
    }
    // Runs without a store too, and needs m_sessionStartTime still to be that of the session just
    // ended.
    SendSessionLengthAnalytic();
}

void UseStatsManager::RecordANewPlay() {
    ENGINE_ASSERT_MAIN_THREAD();
    // This count lives in memory only and rises even without a store, unlike the saved total
    // below.
    ++m_gamesPlayedThisBoot;
    AddToInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS, 1);
}

// Like the getters below that read a saved number, this gives 0 both without a store and for a
// value never saved.
std::int32_t UseStatsManager::GetNumberOfBoots() const {
    return m_store ? m_store->GetInt(BucketUseStats::BOOT_COUNT, "", 0) : 0;
}
std::int32_t UseStatsManager::GetNumberOfBootsThisVersion() const {
    return m_store ? m_store->GetInt(BucketUseStats::BOOT_COUNT_THIS_VERSION, "", 0) : 0;
}
std::int32_t UseStatsManager::GetNumberOfSessions() const {
    return m_store ? m_store->GetInt(BucketUseStats::SESSION_COUNT, "", 0) : 0;
}
std::int32_t UseStatsManager::GetNumberOfSessionsThisVersion() const {
    return m_store ? m_store->GetInt(BucketUseStats::SESSION_COUNT_THIS_VERSION, "", 0) : 0;
}
std::int32_t UseStatsManager::GetTotalNumberOfPlays() const {
    return m_store ? m_store->GetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS, "", 0) : 0;
}
std::int32_t UseStatsManager::GetInterstitialsWatched() const {
    return m_store ? m_store->GetInt(BucketUseStats::INTERSTITIALS_WATCHED, "", 0) : 0;
}
std::int64_t UseStatsManager::GetInstallTime() const {
    return m_store ? m_store->GetLong(BucketUseStats::INSTALL_TIME, "", 0) : 0;
}
std::int64_t UseStatsManager::GetLastSessionFinishedTimeStamp() const {
    return m_store ? m_store->GetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, "", 0) : 0;
}

std::int64_t UseStatsManager::GetTimeSinceInstallTime() const {
    return TimeUtils::GetEpochTimeMills() - GetInstallTime();
}

// A pause does not touch the start time, so this goes on growing while paused until the next
// resume restarts it.
std::int64_t UseStatsManager::GetTimeSinceSessionStartTime() const {
    return TimeUtils::GetEpochTimeMills() - m_sessionStartTime;
}

// Example: 60000 ms saved and a session running for 5000 ms give 65000; after the pause the same
// 65000 comes from the save alone.
std::int64_t UseStatsManager::GetAccumulativeSessionTime() const {
    std::int64_t saved =
        m_store ? m_store->GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "", 0) : 0;
    // A finished session is already in the saved total.
    return SaturatingAdd(saved, m_sessionRunning ? GetTimeSinceSessionStartTime() : 0);
}

// Integer division drops the rest: 1999 ms gives 1.
std::int64_t UseStatsManager::GetAccumulativeSessionTimeSeconds() const {
    return GetAccumulativeSessionTime() / 1000;
}

// Any difference from the first stored version counts, whether newer or older. Without a store the
// answer is true.
bool UseStatsManager::GetHasBeenUpdated() const {
    if (!m_store) return true;
    return m_store->GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", "") !=
           m_applicationVersion;
}

TimeUtils::DateTime UseStatsManager::DateTimeSinceInstall() const {
    return TimeUtils::GetDateTimeFromEpochTime(GetInstallTime());
}

namespace {
// Shifted by the UTC offset so that dividing by the length of a day breaks at local midnight.
std::int64_t LocalNowMills() {
    return TimeUtils::GetEpochTimeMills() + TimeUtils::GetUTCOffsetMills();
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -7 / 2 gives -3 with a
// remainder, so the result is -4. Exact quotients stay as they are. `b` must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
}  // namespace

std::int64_t UseStatsManager::NumberOfDaysSinceInstall() const {
    return (LocalNowMills() - GetInstallTime()) / TimeUtils::MS_IN_DAYS;
}

std::int64_t UseStatsManager::NumberOfDaysSinceInstallIgnoringTime() const {
    return FloorDiv(LocalNowMills(), TimeUtils::MS_IN_DAYS) -
           FloorDiv(GetInstallTime(), TimeUtils::MS_IN_DAYS);
}

// Returns the parameters of the event, or none when the session was too short to report. Each link
// is optional: with no sender the parameters are still built and returned.
std::optional<UseStatsManager::EventParameters> UseStatsManager::SendSessionLengthAnalytic() {
    std::int64_t now = TimeUtils::GetEpochTimeMills();
    std::int64_t length = now - m_sessionStartTime;
    // A session of exactly the minimum length is not reported.
    if (length <= MIN_REPORTED_SESSION_MS) return std::nullopt;
    EventParameters parameters;
    parameters.emplace_back("start_time", m_sessionStartTime);
    parameters.emplace_back("end_time", now);
    parameters.emplace_back("session_length", length);
    parameters.emplace_back("ad_showing",
                            JsonValue(m_links.isAdShowing ? m_links.isAdShowing() : false));
    std::optional<VisibleAnalyticItem> bestPopUp;
    std::optional<VisibleAnalyticItem> bestScreen;
    if (m_links.rootCanvasChildren) {
        FindBestItems(m_links.rootCanvasChildren(), bestPopUp, bestScreen);
    }
    // The two names are left out, not sent empty, when no visible candidate was found.
    if (bestPopUp) parameters.emplace_back("pop_up_name", JsonValue(bestPopUp->itemName));
    if (bestScreen) parameters.emplace_back("screen_name", JsonValue(bestScreen->itemName));
    if (m_links.sendEvent) m_links.sendEvent(SESSION_LENGTH_EVENT, parameters);
    return parameters;
}

// Copies what the ranking needs into plain values, so FindBestItems works without touching scene
// objects. A null root gives an empty list.
std::vector<UseStatsManager::CanvasChild> UseStatsManager::DescribeCanvasChildren(
    const Engine::GameObject* rootCanvas,
    const std::function<bool(const Engine::GameObject&)>& isPopUp) {
    std::vector<CanvasChild> out;
    if (!rootCanvas) return out;
    out.reserve(static_cast<std::size_t>(rootCanvas->ChildCount()));
    for (int i = 0; i < rootCanvas->ChildCount(); ++i) {
        const Engine::GameObject* child = rootCanvas->ChildAt(i);
        if (!child) continue;
        CanvasChild item;
        item.activeInHierarchy = child->activeInHierarchy();
        item.name = child->name();
        const Engine::Canvas* canvas = child->GetComponentInParent<Engine::Canvas>();
        item.hasCanvas = canvas != nullptr;
        if (canvas) {
            // The layer name is turned into its rank, since layers are compared by number.
            item.sortingLayerValue = Engine::SortingLayers::Rank(canvas->sortingLayerName());
            item.sortingOrder = canvas->sortingOrder();
        }
        // Without a predicate every child counts as a screen.
        item.isPopUp = isPopUp && isPopUp(*child);
        out.push_back(std::move(item));
    }
    return out;
}

void UseStatsManager::FindBestItems(const std::vector<CanvasChild>& children,
                                    std::optional<VisibleAnalyticItem>& bestPopUp,
                                    std::optional<VisibleAnalyticItem>& bestScreen) {
    // Walks from the last child to the first. CompareBestItem replaces only on a strictly higher
    // value, so of two children with equal layer and order the later sibling wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!it->activeInHierarchy || !it->hasCanvas) continue;
        CompareBestItem(it->isPopUp ? bestPopUp : bestScreen, it->sortingLayerValue,
                        it->sortingOrder, it->name);
    }
}

void UseStatsManager::CompareBestItem(std::optional<VisibleAnalyticItem>& best,
                                      std::int32_t layerValue, std::int32_t sortOrder,
                                      const std::string& name) {
    // The layer decides first and the order only breaks ties: layer 2 with order 0 beats layer 1
    // with order 50.
    if (!best || layerValue > best->layerValue ||
        (layerValue == best->layerValue && sortOrder > best->sortOrder)) {
        NewBestItem(best, layerValue, sortOrder, name);
    }
}

void UseStatsManager::NewBestItem(std::optional<VisibleAnalyticItem>& best, std::int32_t layerValue,
                                  std::int32_t sortOrder, const std::string& name) {
    // An empty optional must be given a value before its fields can be written.
    if (!best) best.emplace();
    best->layerValue = layerValue;
    best->sortOrder = sortOrder;
    best->itemName = name;
}

}  // namespace TNCore::Stats
