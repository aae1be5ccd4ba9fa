#pragma once
// One-line shortcuts for game code over the service locator: each member takes one access object
// of Revovavo::Instance() and calls one of its operations. When the service (or its access object)
// does not exist yet, a member answers the caller's default or does nothing. Only the
// rewarded-video shortcut adds logic of its own. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Services/IAdsManager.h"
#include "core/Services/IAnalyticsHandler.h"
#include "core/Services/IHapticsManager.h"

namespace TNAudio {
class AudioClipReference;
}
namespace TNGameSettings {
class GameSettings;
}

class Tarnel {
public:
    using VideoResult = TNAds::IAdsManager::VideoResult;
    using HapticType = TNHaptics::Haptics::IHapticsManager::HapticType;
    using ProgressPhase = TNAnalytics::IAnalyticsHandler::ProgressPhase;
    using ProgressState = TNAnalytics::IAnalyticsHandler::ProgressState;

    /// Localisation key of the information pop-up's text when no video could be shown.
    static constexpr const char* NO_AD_TO_SHOW_KEY = "PopupNoConnection.NoAdToShow";

    // Saved values (through the core access object). The value key names a saved value and
    // selects its bucket; the sub-key may be empty.
    static std::int32_t GetInt(std::string_view valueKey, std::int32_t defaultValue,
                               std::string_view subKey = {});
    static void SetInt(std::string_view valueKey, std::int32_t value, std::string_view subKey = {});
    /// Reads the value (default 0), adds the increment, writes and returns the sum.
    static std::int32_t IncrementAndSetInt(std::string_view valueKey, std::string_view subKey,
                                           std::int32_t increment);
    static float GetFloat(std::string_view valueKey, float defaultValue,
                          std::string_view subKey = {});
    static void SetFloat(std::string_view valueKey, float value, std::string_view subKey = {});
    static bool GetBool(std::string_view valueKey, bool defaultValue, std::string_view subKey = {});
    static void SetBool(std::string_view valueKey, bool value, std::string_view subKey = {});
    static std::int64_t GetLong(std::string_view valueKey, std::int64_t defaultValue,
                                std::string_view subKey = {});
    static void SetLong(std::string_view valueKey, std::int64_t value,
                        std::string_view subKey = {});
    static std::string GetString(std::string_view valueKey, std::string_view defaultValue,
                                 std::string_view subKey = {});
    static void SetString(std::string_view valueKey, std::string_view value,
                          std::string_view subKey = {});
    template <class T>
    static std::vector<T> GetList(std::string_view valueKey, std::string_view subKey = {}) {
        auto* core = TNCore::Revovavo::Instance().Core();
        return core ? core->GetList<T>(valueKey, subKey) : std::vector<T>{};
    }
    template <class T>
    static void SetList(std::string_view valueKey, const std::vector<T>& list,
                        std::string_view subKey = {}) {
        if (auto* core = TNCore::Revovavo::Instance().Core())
            core->SetList<T>(valueKey, list, subKey);
    }
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view valueKey, std::string_view subKey = {}) {
        auto* core = TNCore::Revovavo::Instance().Core();
        return core ? core->GetDictionary<K, V>(valueKey, subKey) : std::map<K, V>{};
    }
    template <class K, class V>
    static void SetDictionary(std::string_view valueKey, const std::map<K, V>& dictionary,
                              std::string_view subKey = {}) {
        if (auto* core = TNCore::Revovavo::Instance().Core())
            core->SetDictionary<K, V>(valueKey, dictionary, subKey);
    }
    /// Writes the changed buckets and flushes the preferences store.
    static void Save();
    /// One more play in the usage statistics.
    static void RecordNewPlay();

    // Other services.
    static void ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText);
    static bool CheckCanPlay(std::function<void()> onClosed);
    static bool IsInAirplaneMode();
    static std::shared_ptr<TNGameSettings::GameSettings> GetGameSettings();
    static std::string GetLocalisedText(const std::string& key);
    /// The localised text used as a composite pattern: "{0}", "{1}"... are replaced by the
    /// arguments in order, "{{" and "}}" stand for single braces. A placeholder whose index has
    /// no argument, or that is malformed, is kept as written.
    static std::string GetLocalisedText(const std::string& key,
                                        const std::vector<std::string>& arguments);
    /// The composite formatting that GetLocalisedText applies.
    static std::string FormatComposite(const std::string& pattern,
                                       const std::vector<std::string>& arguments);
    static void SendEvent(const std::string& eventName);
    static void SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                                     ProgressState state, std::int32_t score);
    static void PlaySFX(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                        bool looping, std::function<void()> onFinished, int channel, float pitch);
    static void PlayMusic(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                          bool looping, std::function<void()> onFinished, int channel, float pitch);
    static void PlayOneShotSFX(const TNAudio::AudioClipReference& clip, float volume, int channel,
                               float pitch);
    static void StopSFX(int channel);
    static void SetChannelVolume(int channel, float volume);
    static void SetChannelVolumeInTime(int channel, float volume, float seconds);
    static void TriggerHaptics(HapticType type);
    static void EnableBannerAds(bool enabled);
    static void ShowInterstitialAd(const std::string& location, std::function<void()> onFinished);
    /// Shows a rewarded video at the location. `onSuccess` runs once when the video finished;
    /// `onFail` runs once when it did not: offline (after the information pop-up), without an
    /// ads service, on any result but Finished, or when the ads service drops the request
    /// unanswered (no rewarded provider, or a later request took its place; no pop-up). Never
    /// both, never twice. A Failed result shows the information pop-up with NO_AD_TO_SHOW_KEY's
    /// text, FailedNoInternet with its default text; a skipped video shows nothing. Either
    /// callback may be absent.
    static void ShowRewardAd(const std::string& location, std::function<void()> onSuccess,
                             std::function<void()> onFail);
    static void ShowRateUs();
    static void TryToShowSpecialOfferAtLocation(const std::string& location);
};
