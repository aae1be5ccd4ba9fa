#pragma once
// Fixture of the shot tests: a fresh World on tests/gameplay/assets/Shot (the small shot scene: two
// walls 5 apart, a floor trigger, a rail, two check volumes and two sliceables), the settings,
// audio and haptics doubles installed in the service locator, and the class-level shot state
// reset. One frame is one 0.02 s physics step.

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioSoundList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "slicing/game/IGvSliceableNoRepeat.h"
#include "support/ServiceDoubles.h"

class Bullet;

namespace ShotTest {

/// Every slice request, sound and haptic of a test, as "what:detail@time".
std::vector<std::string>& Journal();

/// A sliceable that records its requests ("Slice:<object>:<id>") and answers with itself as
/// the negative half, so the projectile cools it down.
class RecordingSliceable : public Engine::Behaviour,
                           public Gorvane::ObjectSlicer::IGvSliceableNoRepeat {
public:
    void Slice(const Gorvane::ObjectSlicer::GvPlane& plane, std::int32_t sliceId,
               Gorvane::ObjectSlicer::GvSliceCallback callBack) override;
    std::vector<Gorvane::ObjectSlicer::GvPlane> planes;
    std::vector<std::int32_t> ids;
    /// Physics-step time of each request.
    std::vector<double> stepTimes;
};

/// Plays clips into the journal as "Sound:<asset>:<channel>@<scaled time>".
class SoundListAudio : public TestSupport::AudioManagerDouble {
public:
    SoundListAudio();
    void Play(const TNAudio::AudioClipReference& clip, int channel, std::uint64_t delayMs,
              bool force, bool looping, std::function<void()>, float pitch) override;
    TNAudio::AudioSoundList* GetAudioSoundList() override { return &list; }
    TNAudio::AudioSoundList list;
};

class HapticsJournal : public TestSupport::HapticsManagerDouble {
public:
    void Trigger(HapticType type) override;
};

class ShotFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames of `delta` seconds (one physics step each by default).
    void Step(int frames = 1, float delta = 0.02f);
    void LoadScene(const std::string& name);
    /// The first object of that name in the loaded scenes.
    static Engine::GameObject* Find(const std::string& name);
    /// A projectile from the test template, placed at `position` travelling along `up`, and
    /// launched.
    Bullet* Fire(const glm::vec3& position, const glm::vec3& up);
    TNGameSettings::GameSettings::GameplaySettings& Gameplay() {
        return *m_settings->gameplaySettings;
    }
    /// Journal entries that start with `prefix`.
    static std::vector<std::string> Entries(const std::string& prefix);
    static double Now();

    std::unique_ptr<Engine::World> m_world;
    std::shared_ptr<TNGameSettings::GameSettings> m_settings;
    TestSupport::GameSettingsManagerDouble m_settingsManager{nullptr};
    SoundListAudio m_audio;
    HapticsJournal* m_haptics = nullptr;
};

}  // namespace ShotTest
