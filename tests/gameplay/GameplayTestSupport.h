#pragma once
// Fixture of the game-loop, level and scenario tests: a fresh World over the test assets of
// this folder, a save store in a temporary folder, the settings, analytics, ads and audio
// doubles in the service locator, a backend double that keeps every queued request for the test
// to end and a fake clock (singletons and event hubs start empty: support/TestContext.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Request.h"
#include "backend/ResponseObjectHandler.h"
#include "core/Audio/AudioSoundList.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Services/IServer.h"
#include "core/Stats/UseStatsManager.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "screens/ProjectSaveDataInterface.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"

namespace GameplayTest {

/// Backend double: keeps each queued request with its callbacks.
class BackendDouble : public TNServer::IServer {
public:
    struct Queued {
        TNServer::Request request;
        std::string group;
        ErrorCallback onError;
        ResponseCallback onFinished;
        ResponseCallback onCache;
        std::int64_t cacheTimeOut = 0;
        float responseTimeOut = 0.f;
    };

    void Initialise(IDelegate*) override {}
    void TryInitialiseForceABSystem() override {}
    bool IsForceABTestMode() const override { return false; }
    std::string GetAuthPlayerId() const override { return "player"; }
    std::string QueueRequest(const TNServer::Request& request, const std::string& group,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t cacheTimeOut,
                             float responseTimeOut) override {
        // A cached answer goes to the cache callback at once, as the backend client does.
        if (cachedAnswer) onCache(*cachedAnswer);
        queued.push_back(Queued{request, group, std::move(onError), std::move(onFinished),
                                std::move(onCache), cacheTimeOut, responseTimeOut});
        return "key";
    }
    void WriteOutCache(bool) override {}
    void WriteOutCache() override {}
    bool IsCurrentEnvironmentLive() const override { return false; }
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}

    std::vector<Queued> queued;
    std::shared_ptr<TNServer::ResponseObjectHandler> cachedAnswer;
};

/// Audio double with a sound list (whose clips are empty references).
class AudioWithSounds : public TestSupport::AudioManagerDouble {
public:
    using AudioManagerDouble::AudioManagerDouble;
    void Play(const TNAudio::AudioClipReference& clip, int channel, std::uint64_t delayMs,
              bool force, bool looping, std::function<void()> onFinished, float pitch) override {
        pitches.push_back(pitch);
        AudioManagerDouble::Play(clip, channel, delayMs, force, looping, std::move(onFinished),
                                 pitch);
    }
    TNAudio::AudioSoundList* GetAudioSoundList() override { return &sounds; }
    TNAudio::AudioSoundList sounds;
    std::vector<float> pitches;
};

class GameplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames of `delta` seconds.
    void Step(int frames = 1, float delta = 1.f / 60.f);
    /// Steps until `condition` holds, at most `maxFrames`; whether it held.
    template <class F>
    bool StepUntil(F condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    /// Replaces the settings document with one parsed from JSON text.
    void UseSettings(std::string_view json);
    /// Loads a scene of the test assets at once.
    void LoadNow(const std::string& scene);
    /// The names of the loaded scenes, in load order.
    std::vector<std::string> LoadedScenes() const;
    /// How many loaded scenes have this name.
    int CountScenes(const std::string& name) const;
    /// Calls of the doubles that contain the text.
    int Calls(const std::string& text) const;

    TestSupport::LogCapture m_log;
    TestSupport::FakeClock m_clock;
    TestSupport::TempFolder m_dir;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<Engine::Preferences> m_prefs;
    ProjectSaveDataInterface m_saveInterface;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::unique_ptr<TNCore::Stats::UseStatsManager> m_stats;
    TestSupport::CallJournal m_calls;
    TestSupport::GameSettingsManagerDouble m_settings{&m_calls};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    TestSupport::AnalyticsManagerDouble m_analyticsManager{&m_calls};
    AudioWithSounds m_audio{&m_calls};
    TestSupport::AdsManagerDouble* m_ads = nullptr;
    BackendDouble m_backend;
};

/// A "vantro_level" document as the backend sends it.
std::shared_ptr<TNServer::ServerObjectDocument> LevelDocument(const std::string& id,
                                                              std::string_view json);
/// A "level_order" document naming the ids in order.
std::shared_ptr<TNServer::ServerObjectDocument> OrderDocument(const std::vector<std::string>& ids);

}  // namespace GameplayTest
