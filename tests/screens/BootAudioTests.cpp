// The audio service in the real start-up scene: built at its step with the game's audio
// interface, one channel per mixer group, and the sound list and shortcuts reaching it.

#include <gtest/gtest.h>

#include "core/Audio/AudioChannel.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"

namespace {

// Each test builds its own world in SetUp, once the data folder and the clock have been
// constructed as members.
class BootAudio : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<Engine::World>(); }
    // The world goes first here, while the data folder and the clock still exist; members are
    // destroyed only after TearDown.
    void TearDown() override { m_world.reset(); }

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    std::unique_ptr<Engine::World> m_world;
};

TEST_F(BootAudio, TheStartUpSceneBuildsTheAudioServiceWithTheGamesChannelsAndSounds) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    // The service is looked up after one frame of 1/60 s has run on the loaded scene.
    m_world->Tick(1.f / 60.f);

    auto* audio = TNCore::Revovavo::Instance().Audio();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->GetMusicEnabled());
    EXPECT_TRUE(audio->GetSFXEnabled());
    TNAudio::AudioSoundList* sounds = audio->AudioSoundList();
    ASSERT_NE(sounds, nullptr);
    // Fatal on failure, because this sound is played at the end of the test.
    ASSERT_TRUE(sounds->Transition.HasClip());

    // The channels are used by position, so their order matters: index 14 must be the one named
    // (14) and index 12 the one named (12). The size check comes first because those reads would
    // run past a shorter list.
    const std::vector<TNAudio::AudioChannel*> channels =
        Engine::FindObjectsOfType<TNAudio::AudioChannel>();
    ASSERT_EQ(channels.size(), 15u);
    EXPECT_EQ(channels[14]->gameObject()->name(), "Key Channel (14)");
    TNAudio::AudioChannel* transition = channels[12];
    EXPECT_EQ(transition->gameObject()->name(), "Transition Channel (12)");
    // The 12 is the channel asked for, so the source of the channel at index 12 must be the one
    // playing.
    Tarnel::PlaySFX(sounds->Transition, 0, true, false, nullptr, 12, 1.f);
    EXPECT_TRUE(transition->GetAudioSource()->isPlaying());
}

}  // namespace
