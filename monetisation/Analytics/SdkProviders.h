#pragma once
// The three live providers that hand events to outside SDKs (reached through Platform::Services,
// so the desktop stand-ins or the tests' fakes answer): "Tenjin" connects the attribution SDK and
// drops named events, "GA" reports level progression to the game-analytics SDK, "Facebook" logs
// named events as app events of the social network's SDK. A provider whose key is empty (see
// SdkKeys) starts nothing and sends nothing. The attribution and social providers send nothing
// while the consent facade says the player may not be tracked. Main thread only.

#include <string>

#include "monetisation/Analytics/Provider.h"
#include "platform/IGameAnalyticsSdk.h"

namespace TNAnalytics {

/// The consent facade's answer: may this player be tracked (true while no consent manager
/// exists).
bool MayTrack();

class TenjinProvider : public Provider {
public:
    static constexpr const char* NAME = "Tenjin";
    /// Connects nothing yet: the SDK instance of the build's API key is selected and connected
    /// at the first event, once the player may be tracked.
    TenjinProvider();

    void StartSession() override {}
    void FlushSession() override {}
    void LogAdEventInternal(const std::string&) override { ConnectIfAllowed(); }
    void LogEventInternal(const std::string&, const ParamTable*) override { ConnectIfAllowed(); }
    void LogErrorEventInternal(const std::string&, const std::string&) override {
        ConnectIfAllowed();
    }
    void StartTimedEventInternal(const std::string&, const ParamTable*) override {
        ConnectIfAllowed();
    }
    void StopTimedEventInternal(const std::string&) override { ConnectIfAllowed(); }

    bool Connected() const { return m_connected; }

private:
    void ConnectIfAllowed();

    bool m_connected = false;
};

class GAProvider : public Provider {
public:
    static constexpr const char* NAME = "GA";
    /// The fixed design event of the ad-event path (which nothing in this game uses).
    static constexpr const char* AD_DESIGN_EVENT = "ad_event";

    /// Initialises the game-analytics SDK when the build has its key.
    GAProvider();

    /// "Level_<level>", "Stage_<stage>", "Fight_With_Boss" or "Level_Progress"; no score for -1.
    void SendProgressionEvent(std::int32_t levelNumber, std::int32_t stageNumber,
                              ProgressPhase phase, ProgressState state,
                              std::int32_t score) override;
    void StartSession() override {}
    void FlushSession() override {}
    void LogAdEventInternal(const std::string& eventName) override;
    void LogEventInternal(const std::string&, const ParamTable*) override {}
    void LogErrorEventInternal(const std::string&, const std::string&) override {}
    void StartTimedEventInternal(const std::string&, const ParamTable*) override {}
    void StopTimedEventInternal(const std::string&) override {}

    /// The SDK status of a progression state: complete, fail, else start.
    static Platform::ProgressionStatus StatusOf(ProgressState state);

private:
    bool m_started = false;
};

class FacebookProvider : public Provider {
public:
    static constexpr const char* NAME = "Facebook";
    /// Initialises the social SDK (activating the app once it is ready) when the build has its
    /// application id.
    FacebookProvider();

    void StartSession() override {}
    void FlushSession() override {}
    /// An app event with the parameters as its dictionary (the name only when they cannot be
    /// converted); dropped while the SDK is not initialised.
    void LogEventInternal(const std::string& eventName, const ParamTable* parameters) override;
    void LogAdEventInternal(const std::string& eventName) override;
    void LogErrorEventInternal(const std::string&, const std::string&) override {}
    void StartTimedEventInternal(const std::string&, const ParamTable*) override {}
    void StopTimedEventInternal(const std::string&) override {}

    /// Initialises the social SDK with a callback that activates the app (the scene component's
    /// start-up too); false when the build has no application id.
    static bool InitSocialSdk();
    /// Activates the app when the SDK is initialised and the player may be tracked.
    static void ActivateAppIfReady();

private:
    bool m_started = false;
};

}  // namespace TNAnalytics
