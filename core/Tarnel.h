#pragma once
// One-line shortcuts for game code over the service locator: each member takes one access object
// of Revovavo::Instance() and calls one of its operations. When the service (or its access object)
// does not exist yet, a member answers the caller's default or does nothing. Only the
// rewarded-video shortcut adds logic of its own. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Revovavo.h"

class Tarnel {
public:
    using VideoResult = TNAds::IAdsManager::VideoResult;
    using HapticType = TNHaptics::Haptics::IHapticsManager::HapticType;
    using ProgressPhase = TNAnalytics::IAnalyticsHandler::ProgressPhase;
    using ProgressState = TNAnalytics::IAnalyticsHandler::ProgressState;

    /// Localisation key of the information pop-up's text when no video could be shown.
    static constexpr const char* NO_AD_TO_SHOW_KEY = "PopupNoConnection.NoAdToShow";

    // Other services.
    static void ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText);
    static bool CheckCanPlay(std::function<void()> onClosed);
    static bool IsInAirplaneMode();
    static TNGameSettings::GameSettings* GetGameSettings();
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
    static void PlaySFX(const TNAudio::AudioClipReference& clip, std::uint64_t delayMs, bool force,
                        bool looping, std::function<void()> onFinished, int channel, float pitch);
    static void PlayMusic(const TNAudio::AudioClipReference& clip, std::uint64_t delayMs,
                          bool force, bool looping, std::function<void()> onFinished, int channel,
                          float pitch);
    static void PlayOneShotSFX(const TNAudio::AudioClipReference& clip, float volume, int channel,
                               float pitch);
    static void StopSFX(int channel);
    static void SetChannelVolume(int channel, float volume);
    static void SetChannelVolumeInTime(int channel, float volume, float seconds);
    static void TriggerHaptics(HapticType type);
    static void EnableBannerAds(bool enabled);
    static void ShowInterstitialAd(const std::string& location, std::function<void()> onFinished);
    static void ShowRateUs();
    static void TryToShowSpecialOfferAtLocation(const std::string& location);
};
