#pragma once
// The live analytics front end. Every named event of the game and the framework ends here and is
// handed, in registration order, to the providers "Pelto" (backend upload), "Tenjin"
// (attribution), "GA" (game analytics: progression only) and "Facebook" (social app events).
// Each provider may be restricted by the settings' sampling lists, read at initialisation and
// once more at the first settings update after it. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Services/IAnalyticsHandler.h"
#include "monetisation/Analytics/Provider.h"

namespace TNGameSettings {
class GameSettings;
}

namespace TNAnalytics {

class PeltoProvider;

class AnalyticsHandler : public IAnalyticsHandler {
public:
    /// Preferences key (1 or 0, default 1): the backend provider records every event, or only
    /// its mandatory list.
    static constexpr const char* PREF_RECORDANALYTICS = "prefs_recordAnalytics";

    /// Builds a new provider set, in registration order.
    using ProviderSet = std::function<std::vector<std::unique_ptr<Provider>>()>;
    /// "Pelto", "Tenjin", "GA", "Facebook".
    static std::vector<std::unique_ptr<Provider>> ProductProviders();

    AnalyticsHandler();
    /// With another provider set (tests).
    explicit AnalyticsHandler(ProviderSet providers);
    ~AnalyticsHandler() override;
    AnalyticsHandler(const AnalyticsHandler&) = delete;
    AnalyticsHandler& operator=(const AnalyticsHandler&) = delete;

    /// Flushes and drops the providers of an earlier initialisation, builds new ones, gives them
    /// the user id, starts their sessions and applies sampling and the recording switch.
    void Initialize(const std::optional<std::string>& userId) override;
    void ChangePlayerID(const std::optional<std::string>& userId) { Initialize(userId); }
    void SetUserId(const std::string& userId) override;

    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const std::string& parameterName,
                   const TNCore::Utils::JsonValue& value) override;
    /// A duplicate or empty parameter name drops the whole event (logged).
    void SendEvent(const std::string& eventName, const std::vector<Param>& parameters) override;
    /// Hands the table (none for no parameters) to every provider its lists allow.
    void LogEvent(const std::string& eventName, const ParamTable* parameters);
    /// To every provider; progression bypasses the sampling lists.
    void SendProgressionEvent(std::int32_t levelNumber, std::int32_t stageNumber,
                              ProgressPhase phase, ProgressState state,
                              std::int32_t score) override;
    void SendAdEvent(const std::string& eventName) { LogAdEvent(eventName); }
    void LogAdEvent(const std::string& eventName);
    void LogErrorEvent(const std::string& eventName, const std::string& description);
    void StartTimeEvent(const std::string& eventName, const ParamTable* parameters);
    void StopTimedEvent(const std::string& eventName, const ParamTable* parameters = nullptr);
    void EnableEvents(bool enabled) { m_enabled = enabled; }
    bool EventsEnabled() const { return m_enabled; }
    /// Switches every backend provider between recording everything and only its mandatory
    /// list, and stores the choice.
    void SetPlayerRecordPeltoAnalytics(bool recordEvents);

    void DoOnApplicationPause(bool paused) override;
    void DoOnApplicationQuit() override;
    void FlushSession();

    /// Text values with "/", "-" and spaces replaced by "_"; other values unchanged.
    static TNCore::Utils::JsonValue Filter(const TNCore::Utils::JsonValue& value);

    const std::vector<std::unique_ptr<Provider>>& Providers() const { return m_providers; }

private:
    void RegisterProvider(std::unique_ptr<Provider> provider);
    void SetSampling();
    void GameSettingsReceived();
    void SetPeltoMandatoryEvents(PeltoProvider& provider, bool recordEvents);
    static bool DoesListContainsProvider(const std::vector<std::string>& providers,
                                         const std::string& providerName);
    static std::shared_ptr<TNGameSettings::GameSettings> CurrentSettings();
    void SubscribeToSettings();
    void UnsubscribeFromSettings();

    ProviderSet m_providerSet;
    std::vector<std::unique_ptr<Provider>> m_providers;
    bool m_enabled = true;
    bool m_subscribed = false;
};

}  // namespace TNAnalytics
