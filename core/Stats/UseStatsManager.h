#pragma once
// Usage statistics: boots, sessions and plays (overall and for the running version), the install
// time, the first and current installed versions, the accumulated session time, and the
// "session_length" analytics event sent when a session ends. Durable values live in the bucket
// "BUCKET_USE_STATS" of the save store; 64-bit values as decimal text, time stamps as UTC epoch
// milliseconds.
//
// A session runs from boot (construction) or the last resume to the next pause. A second pause
// without a resume in between ends nothing: the session is counted, timed and reported once.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "core/Utils/TimeUtils.h"

namespace Engine {
class GameObject;
}

namespace TNCore::SaveData {
class SaveDataManager;
}

namespace TNCore::Stats {

class UseStatsManager {
public:
    // Trigger names of the special-offer rules.
    static constexpr const char* TRIGGER_TYPE_SESSION_COUNT = "session_count";
    static constexpr const char* TRIGGER_TYPE_BOOT_COUNT = "boot_count";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_INSTALL = "time_since_install";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_SESSION_START = "time_since_session_start";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_LAST_OFFER = "time_since_last_offer";
    static constexpr const char* SESSION_LENGTH_EVENT = "session_length";
    /// Sessions of this length or shorter (milliseconds) send no event.
    static constexpr std::int64_t MIN_REPORTED_SESSION_MS = 1000;

    /// The best visible UI item found while scanning the root canvas.
    struct VisibleAnalyticItem {
        std::int32_t layerValue = 0;
        std::int32_t sortOrder = 0;
        std::string itemName;
    };

    /// What the scan needs of one direct child of the core UI's root canvas, in sibling order.
    struct CanvasChild {
        bool activeInHierarchy = true;
        /// A canvas on the child itself or on its nearest parent that has one.
        bool hasCanvas = true;
        /// That canvas's sorting-layer value (the layer's value, not its id) and sorting order.
        std::int32_t sortingLayerValue = 0;
        std::int32_t sortingOrder = 0;
        /// The child carries a pop-up component (else it is a screen).
        bool isPopUp = false;
        std::string name;
    };

    using EventParameters = std::vector<std::pair<std::string, Utils::JsonValue>>;

    /// Services this one reports to, linked by the start-up sequence once they exist. Each may
    /// be empty: no advert is then showing, the canvas has no children, and events are dropped.
    struct Links {
        std::function<bool()> isAdShowing;
        std::function<std::vector<CanvasChild>()> rootCanvasChildren;
        std::function<void(const std::string& eventName, const EventParameters& parameters)>
            sendEvent;
    };

    /// Starts the boot's session now. `applicationVersion` is the running version's text.
    explicit UseStatsManager(std::string applicationVersion);

    /// Boot step, after the save store has loaded: install time, boot counters, versions. With
    /// no store (nullptr) nothing is written and every reader answers 0.
    void Initialise(SaveData::SaveDataManager* saveStore);
    void SetLinks(Links links) { m_links = std::move(links); }

    /// true: the session ends (stamp, accumulated time, "session_length" event), once per
    /// session. false: a new session starts (counted).
    void DoOnApplicationPause(bool paused);
    /// One more play, this boot and since install.
    void RecordANewPlay();

    std::int32_t GetNumberOfBoots() const;
    std::int32_t GetNumberOfBootsThisVersion() const;
    std::int32_t GetNumberOfSessions() const;
    std::int32_t GetNumberOfSessionsThisVersion() const;
    std::int32_t GetTotalNumberOfPlays() const;
    std::int32_t GetInterstitialsWatched() const;
    /// Epoch milliseconds of the first boot; 0 without a store.
    std::int64_t GetInstallTime() const;
    /// Epoch milliseconds of the last session end; 0 without a store.
    std::int64_t GetLastSessionFinishedTimeStamp() const;
    std::int32_t GetNumberOfPlaysThisBoot() const { return m_gamesPlayedThisBoot; }
    /// Epoch milliseconds when the current (or last) session started.
    std::int64_t GetSessionStartTime() const { return m_sessionStartTime; }
    bool IsSessionRunning() const { return m_sessionRunning; }

    /// Now minus the install time, milliseconds.
    std::int64_t GetTimeSinceInstallTime() const;
    /// Now minus the session start, milliseconds.
    std::int64_t GetTimeSinceSessionStartTime() const;
    /// Saved accumulated session time plus the running session, milliseconds.
    std::int64_t GetAccumulativeSessionTime() const;
    /// The same in whole seconds (truncated).
    std::int64_t GetAccumulativeSessionTimeSeconds() const;
    /// True when the running version differs from the first installed one (also when none is
    /// saved, or there is no store).
    bool GetHasBeenUpdated() const;
    /// The install time as a UTC date-time.
    Utils::TimeUtils::DateTime DateTimeSinceInstall() const;
    /// Whole days from the install date-time (UTC) to the local date-time now.
    std::int64_t NumberOfDaysSinceInstall() const;
    /// Whole days between the install date and the local date now, times of day cut off.
    std::int64_t NumberOfDaysSinceInstallIgnoringTime() const;

    /// Sends "session_length" for the session started at GetSessionStartTime and ending now,
    /// when it lasted more than MIN_REPORTED_SESSION_MS. Parameters in order: start_time,
    /// end_time, session_length, ad_showing, then pop_up_name and screen_name of the topmost
    /// visible pop-up and screen when there are any. Returns the parameters it sent (or would
    /// have sent without an analytics link), nullopt when the session was too short.
    std::optional<EventParameters> SendSessionLengthAnalytic();

    /// What the scan sees of the direct children of a root canvas object: activity, the canvas on
    /// the child or its nearest parent (sorting-layer rank and sorting order), and whether
    /// `isPopUp` calls it a pop-up. Empty for a null root.
    static std::vector<CanvasChild> DescribeCanvasChildren(
        const Engine::GameObject* rootCanvas,
        const std::function<bool(const Engine::GameObject&)>& isPopUp);
    /// Finds the topmost visible pop-up and screen among the root canvas's children: walks them
    /// from the last to the first, skipping inactive ones and ones without a canvas.
    static void FindBestItems(const std::vector<CanvasChild>& children,
                              std::optional<VisibleAnalyticItem>& bestPopUp,
                              std::optional<VisibleAnalyticItem>& bestScreen);
    /// Replaces `best` when there is none, when the layer value is greater, or when it is equal
    /// and the sort order is greater; on a full tie the earlier found item stays.
    static void CompareBestItem(std::optional<VisibleAnalyticItem>& best, std::int32_t layerValue,
                                std::int32_t sortOrder, const std::string& name);
    static void NewBestItem(std::optional<VisibleAnalyticItem>& best, std::int32_t layerValue,
                            std::int32_t sortOrder, const std::string& name);

private:
    void AddToInt(const char* valueKey, std::int32_t amount);

    std::string m_applicationVersion;
    SaveData::SaveDataManager* m_store = nullptr;
    Links m_links;
    std::int32_t m_gamesPlayedThisBoot = 0;
    std::int64_t m_sessionStartTime;
    bool m_sessionRunning = true;
};

}  // namespace TNCore::Stats
