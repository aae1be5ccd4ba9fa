// The audio manager over the shipped mixer and a real save store: snapshots that follow the
// switches, muting while an advert shows, forced and unforced plays with their end callbacks on
// the frame clock, one-shots, volume ramps, the sound list and the shortcuts that reach it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Audio/AudioInterface.h"
#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "monetisation/Ads/AdEvents.h"
#include "support/TempFolder.h"

namespace CoreTest {
namespace {

using TNAds::Ads::AdEvents;
using TNAudio::AudioClipReference;
using TNAudio::AudioManager;
using TNCore::Revovavo;

/// A clip of exactly `seconds` (8 kHz source).
AudioClipReference Clip(float seconds, float volume = 1.f) {
    // The sample count sets the length: 0.5 s makes 4000 samples at 8000 per second.
    std::vector<float> samples(static_cast<std::size_t>(seconds * 8000.f), 0.1f);
    return AudioClipReference(Engine::AudioClip::FromSamples("test", samples, 8000), volume);
}

// Each test gets its own preferences file, save store and audio interface, but no manager. Tests
// call Start themselves, so they can store switches first and see what the manager reads from
// them.
class AudioManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        m_store->Initialise(nullptr);
        // Only the store is registered; the tests reach it through the locator to read and write
        // the switches.
        Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
        m_interface = Engine::GameObject::Create("AudioInterface")
                          ->AddComponent<TNAudio::Interface::AudioInterface>();
        m_interface->m_audioMixer.path = "Audio/GameMixer.mixer.json";
        m_interface->m_audioSoundList = "Audio/GameSoundList";
    }
    void TearDown() override {
        // The manager goes before the base fixture's teardown, while the interface and its
        // channels still exist.
        m_manager.reset();
        CoreFixture::TearDown();
    }

    /// A new manager started with the interface (or none) and registered like start-up does.
    AudioManager& Start(bool withInterface = true) {
        // The assignment destroys the previous manager before the new one is initialised, so a
        // second Start acts as a restart. References returned by an earlier Start dangle from here
        // on.
        m_manager = std::make_unique<AudioManager>();
        m_manager->Initialise(withInterface ? m_interface : nullptr);
        Revovavo::Instance().InitialiseAudioRevovavo(m_manager.get());
        return *m_manager;
    }
    // Looks the group up by name and asks for the volume that results for it, so silencing Master
    // shows up in Music and SFX as well.
    float Effective(const char* group) const {
        auto mixer = m_interface->GetAudioMixer();
        return mixer->EffectiveVolume(mixer->FindGroup(group));
    }
    /// Music and sound-effect volumes the mixer gives now.
    std::pair<float, float> Heard() const { return {Effective("Music"), Effective("SFX")}; }
    // Counts the sounds playing without a mixer group. Tests use it to see sounds that no channel
    // holds.
    int Unrouted() const { return Engine::AudioSystem::Current()->UnroutedPlaying(); }

    // Members are destroyed in reverse order: the store goes before the preferences it points to,
    // and the folder holding the preferences file goes last.
    TestSupport::TempFolder m_data;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    TNAudio::Interface::AudioInterface* m_interface = nullptr;
    std::unique_ptr<AudioManager> m_manager;
};

TEST_F(AudioManagerTest, OneChannelPerMixerGroupInTheMixersOrder) {
    AudioManager& manager = Start();
    ASSERT_EQ(manager.ChannelCount(), 15);
    // A channel object's name is built from its mixer group and index, so the names also prove the
    // order of the groups.
    EXPECT_EQ(manager.GetChannel(AudioManager::CHANNEL_MUSIC)->gameObject()->name(),
              "Music Channel (1)");
    EXPECT_EQ(manager.GetChannel(12)->gameObject()->name(), "Transition Channel (12)");
    EXPECT_EQ(manager.GetChannel(14)->gameObject()->name(), "Key Channel (14)");
    auto mixer = m_interface->GetAudioMixer();
    EXPECT_EQ(manager.GetAudioSourceForChannel(2)->outputGroup(), mixer->FindGroup("SFX"));
    EXPECT_EQ(manager.GetAudioSourceForChannel(2)->outputMixer(), mixer);
    // Valid indexes are 0 to 14; one step outside on either side gives null instead of a channel.
    EXPECT_EQ(manager.GetChannel(-1), nullptr);
    EXPECT_EQ(manager.GetChannel(15), nullptr);
}

TEST_F(AudioManagerTest, StoredSwitchesChooseTheSnapshotAtStart) {
    // One stored state and the volumes it must lead to. An empty optional means the key is absent,
    // which is not the same as a stored 0.
    struct Row {
        std::optional<int> music, sfx;
        float heardMusic, heardSfx;
    };
    const std::vector<Row> rows = {
        {std::nullopt, std::nullopt, 1.f, 1.f},  // fresh install: All
        {1, 1, 1.f, 1.f},                        // All
        {1, 0, 1.f, 0.f},                        // Music
        {0, 1, 0.f, 1.f},                        // SFX
        {0, 0, 0.f, 0.f},                        // None
        {2, 1, 0.f, 1.f},                        // only 1 means on
        {1, -1, 1.f, 0.f},
    };
    for (const Row& row : rows) {
        auto* core = Revovavo::Instance().Core();
        // The rows share one store, so both keys are removed first; otherwise the row without
        // stored values would read leftovers.
        core->DeleteKey(AudioManager::MUSIC_ENABLED_KEY);
        core->DeleteKey(AudioManager::SFX_ENABLED_KEY);
        if (row.music) core->SetInt(AudioManager::MUSIC_ENABLED_KEY, *row.music);
        if (row.sfx) core->SetInt(AudioManager::SFX_ENABLED_KEY, *row.sfx);
        AudioManager& manager = Start();
        // -9 stands for an absent key in the failure label, since no row stores that value.
        const std::string label =
            std::to_string(row.music.value_or(-9)) + "/" + std::to_string(row.sfx.value_or(-9));
        // The expected switch is derived from the volume: 1 means on, 0 means off. For the row
        // with 2 and 1, music must therefore report off.
        EXPECT_EQ(manager.GetMusicEnabled(), row.heardMusic == 1.f) << label;
        EXPECT_EQ(manager.GetSFXEnabled(), row.heardSfx == 1.f) << label;
        EXPECT_EQ(Heard(), std::make_pair(row.heardMusic, row.heardSfx)) << label;
    }
}

TEST_F(AudioManagerTest, SwitchingMusicOnSelectsAllAndStoresBothSwitches) {
    auto* core = Revovavo::Instance().Core();
    core->SetInt(AudioManager::MUSIC_ENABLED_KEY, 0);
    core->SetInt(AudioManager::SFX_ENABLED_KEY, 1);
    Start();
    EXPECT_EQ(Heard(), std::make_pair(0.f, 1.f));

    // Music comes on while effects were already on, so both must be heard. Picking a music-only
    // snapshot here would silence the effects.
    Revovavo::Instance().Audio()->SetMusicEnabled(true);
    EXPECT_TRUE(Revovavo::Instance().Audio()->GetMusicEnabled());
    EXPECT_EQ(Heard(), std::make_pair(1.f, 1.f));
    // The default of -1 differs from both switch values, so a missing key cannot pass as a stored
    // one.
    EXPECT_EQ(core->GetInt(AudioManager::MUSIC_ENABLED_KEY, -1), 1);
    EXPECT_EQ(core->GetInt(AudioManager::SFX_ENABLED_KEY, -1), 1);

    Revovavo::Instance().Audio()->SetSFXEnabled(false);
    EXPECT_EQ(Heard(), std::make_pair(1.f, 0.f));
    // The default is true here, so the check passes only if false was really written.
    EXPECT_FALSE(core->GetBool(AudioManager::SFX_ENABLED_KEY, true));

    // A restart reads what was stored.
    AudioManager& again = Start();
    EXPECT_TRUE(again.GetMusicEnabled());
    EXPECT_FALSE(again.GetSFXEnabled());
}

TEST_F(AudioManagerTest, AnAdvertSilencesEverythingUntilItEndsOrFails) {
    Start();
    AdEvents::SendAdStartedShowEvent();
    // The advert acts on Master, and both groups fall silent through it although their switches
    // stay on.
    EXPECT_EQ(Effective("Master"), 0.f);
    EXPECT_EQ(Heard(), std::make_pair(0.f, 0.f));
    AdEvents::SendAdShownEvent("interstitial_level_complete");
    EXPECT_EQ(Heard(), std::make_pair(1.f, 1.f));

    // The switch changes between two adverts. What returns after the second must follow the
    // switches as they are now: music 0, effects 1.
    m_manager->SetMusicEnabled(false);
    AdEvents::SendAdStartedShowEvent();
    EXPECT_EQ(Heard(), std::make_pair(0.f, 0.f));
    // A failed advert has to end the silence just as a shown one does, or the game would stay
    // mute.
    AdEvents::SendAdFailedShowEvent();
    EXPECT_EQ(Heard(), std::make_pair(0.f, 1.f));

    m_manager->SetSFXEnabled(false);
    AdEvents::SendAdStartedShowEvent();
    AdEvents::SendAdShownEvent("skip_level");
    EXPECT_EQ(Heard(), std::make_pair(0.f, 0.f));
    // With both switches off, Master itself is at 0 after the advert, not just the two groups.
    EXPECT_EQ(Effective("Master"), 0.f);
}

TEST_F(AudioManagerTest, AGoneManagerHearsNoMoreAdEvents) {
    Start();
    // Destroying the manager must drop its handlers from the static events. The sends below would
    // otherwise call into a dead object, and the count at the end confirms that no start handler
    // is left.
    m_manager.reset();
    AdEvents::SendAdStartedShowEvent();
    AdEvents::SendAdShownEvent("after_results");
    EXPECT_EQ(AdEvents::AdStartedShow().Count(), 0u);
}

TEST_F(AudioManagerTest, ChannelMinusOnePlaysOutsideTheMixerAndSnapshots) {
    AudioManager& manager = Start();
    // The advert's silence is in force while these sounds start, yet they still play because they
    // do not go through the mixer.
    AdEvents::SendAdStartedShowEvent();
    manager.Play(Clip(1.f, 0.3f), AudioManager::CHANNEL_ONESHOT, 0, false, false, nullptr, 1.f);
    manager.PlayOneShot(Clip(1.f), AudioManager::CHANNEL_ONESHOT, 1.f, 1.f);
    // An index beyond the last channel is treated like -1: the sound plays outside the mixer and
    // is not dropped.
    manager.Play(Clip(1.f), 40, 0, false, false, nullptr, 1.f);  // no such channel
    EXPECT_EQ(Unrouted(), 3);
    for (int c = 0; c < manager.ChannelCount(); ++c)
        EXPECT_FALSE(manager.GetAudioSourceForChannel(c)->isPlaying()) << c;
    // A reference without a clip starts nothing, so the count stays at three.
    manager.Play(AudioClipReference(), -1, 0, false, false, nullptr, 1.f);
    EXPECT_EQ(Unrouted(), 3);
}

TEST_F(AudioManagerTest, WithoutAnInterfaceEverySoundPlaysOutsideTheMixer) {
    // A null interface means no mixer and therefore no channels, and both switches report on.
    AudioManager& manager = Start(false);
    EXPECT_EQ(manager.ChannelCount(), 0);
    EXPECT_TRUE(manager.GetMusicEnabled());
    EXPECT_TRUE(manager.GetSFXEnabled());
    EXPECT_EQ(manager.GetAudioSoundList(), nullptr);
    manager.Play(Clip(1.f), AudioManager::CHANNEL_SFX, 0, true, false, nullptr, 1.f);
    EXPECT_EQ(Unrouted(), 1);
    // From here on the calls address channels that do not exist, and the advert finds no mixer to
    // silence. The test passes when each of them returns quietly.
    manager.Stop(AudioManager::CHANNEL_SFX);
    manager.SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.5f, 1.f);
    AdEvents::SendAdStartedShowEvent();
}

TEST_F(AudioManagerTest, TheEndCallbackRunsOnceTheClipsLengthAfterTheStartAlsoWhenLooping) {
    AudioManager& manager = Start();
    for (bool looping : {false, true}) {
        int calls = 0;
        const int channel = looping ? 3 : 4;
        // At pitch 1.5 a 2 s clip is through after 2 / 1.5 = 1.33 s, but the callback is timed by
        // the clip's length and comes at 2 s.
        manager.Play(
            Clip(2.f), channel, 0, false, looping, [&calls] { ++calls; }, 1.5f);
        Step(118);  // 1.97 s
        EXPECT_EQ(calls, 0) << looping;
        Step(3);  // 2.02 s
        EXPECT_EQ(calls, 1) << looping;
        // Another 5 s take the looping clip through further rounds, none of which may call back
        // again.
        Step(300);
        EXPECT_EQ(calls, 1) << looping;
        // Only the looping run is still playing; its callback did not stop the channel.
        EXPECT_EQ(manager.GetAudioSourceForChannel(channel)->isPlaying(), looping);
        manager.Stop(channel);
    }
}

TEST_F(AudioManagerTest, ABusyChannelKeepsItsClipUnlessForced) {
    AudioManager& manager = Start();
    auto* source = manager.GetAudioSourceForChannel(3);
    const AudioClipReference first = Clip(2.f);
    int firstCalls = 0, secondCalls = 0;
    manager.Play(
        first, 3, 0, false, false, [&] { ++firstCalls; }, 1.f);
    Step(30);
    // Not forced and the channel is busy, so the whole request is dropped: the clip stays, and the
    // second callback is not kept for later either.
    manager.Play(
        Clip(1.f), 3, 0, false, false, [&] { ++secondCalls; }, 1.f);
    EXPECT_EQ(source->clip(), first.Clip());
    // 30 + 95 frames are 2.08 s, past the end of the first clip. The second would have ended by
    // 1.5 s had it started.
    Step(95);  // past 2 s
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioManagerTest, AForcedClipReplacesTheRunningOneAndOnlyItsCallbackRunsOnce) {
    AudioManager& manager = Start();
    auto* source = manager.GetAudioSourceForChannel(5);
    int firstCalls = 0, secondCalls = 0;
    manager.Play(
        Clip(2.f), 5, 0, true, false, [&] { ++firstCalls; }, 1.f);
    Step(30);  // 0.5 s
    const AudioClipReference second = Clip(3.f);
    // Forcing replaces the clip and also cancels the callback still waiting for the first one.
    manager.Play(
        second, 5, 0, true, false, [&] { ++secondCalls; }, 1.f);
    EXPECT_EQ(source->clip(), second.Clip());
    Step(90);  // 2.0 s: the first clip's end has passed
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 0);
    // The second clip started at 0.5 s and lasts 3 s, so it ends at 3.5 s; 215 frames reach 3.58
    // s.
    Step(95);  // 3.58 s: the second clip ended
    EXPECT_EQ(secondCalls, 1);
    Step(300);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(AudioManagerTest, ACallbackMayStartTheNextClipOnItsOwnChannel) {
    AudioManager& manager = Start();
    int ends = 0;
    // The function captures itself by reference to start the next clip, so it has to outlive the
    // frames below. The manager must have finished with the old callback before running it,
    // because the callback sets a new one on the same channel.
    std::function<void()> again = [&] {
        if (++ends < 3) manager.Play(Clip(0.5f), 6, 0, true, false, again, 1.f);
    };
    manager.Play(Clip(0.5f), 6, 0, true, false, again, 1.f);
    // Three clips of 0.5 s need 1.5 s. The 2 s run here would also show a fourth end if the chain
    // did not stop.
    Step(120);
    EXPECT_EQ(ends, 3);
}

TEST_F(AudioManagerTest, AClipPlaysAtTheChannelsBaseVolumeTimesItsOwn) {
    AudioManager& manager = Start();
    manager.GetChannel(2)->SetVolume(0.5f);
    manager.Play(Clip(1.f, 0.8f), 2, 0, true, false, nullptr, 1.25f);
    auto* source = manager.GetAudioSourceForChannel(2);
    // Channel volume 0.5 times clip volume 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioManagerTest, AReferenceWithoutAClipPlaysNothingAndNeverCallsBack) {
    AudioManager& manager = Start();
    int calls = 0;
    // Without a clip there is no length to time the callback by, so it is dropped and not run at
    // once. Code that waits for the callback must not rely on it here.
    manager.Play(
        AudioClipReference(), 2, 0, true, false, [&] { ++calls; }, 1.f);
    manager.PlayOneShot(AudioClipReference(), 2, 1.f, 1.f);
    Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager.GetAudioSourceForChannel(2)->isPlaying());
}

TEST_F(AudioManagerTest, OneShotsPlayOnTopAndStopEndsThemToo) {
    AudioManager& manager = Start();
    auto* source = manager.GetAudioSourceForChannel(10);
    const AudioClipReference music = Clip(0.5f);
    manager.Play(music, 10, 0, true, false, nullptr, 1.f);
    manager.PlayOneShot(Clip(2.f), 10, 0.5f, 1.2f);
    EXPECT_EQ(source->clip(), music.Clip());  // the one-shot did not replace the clip
    // The pitch belongs to the source, so the one-shot changes it for the clip already playing as
    // well.
    EXPECT_FLOAT_EQ(source->pitch(), 1.2f);
    // After 1 s the 0.5 s clip is over, while the 2 s one-shot lasts about 1.67 s even at pitch
    // 1.2. The source counts as playing as long as either sounds.
    Step(60);  // the clip ended, the one-shot still sounds
    EXPECT_TRUE(source->isPlaying());
    manager.Stop(10);
    EXPECT_FALSE(source->isPlaying());

    // A one-shot also works on a channel that was stopped and has nothing else playing. Its 0.25 s
    // are over after 20 frames, or 0.33 s.
    manager.PlayOneShot(Clip(0.25f), 10, 1.f, 1.f);
    EXPECT_TRUE(source->isPlaying());
    Step(20);
    EXPECT_FALSE(source->isPlaying());
    // Stopping an index without a channel does nothing.
    manager.Stop(-1);
    manager.Stop(99);
}

TEST_F(AudioManagerTest, AVolumeRampMovesLinearlyAndLeavesTheBaseVolume) {
    AudioManager& manager = Start();
    auto* source = manager.GetAudioSourceForChannel(1);
    manager.Play(Clip(5.f), 1, 0, true, true, nullptr, 1.f);
    ASSERT_FLOAT_EQ(source->volume(), 1.f);
    Revovavo::Instance().Audio()->SetChannelVolumeInTime(1, 0.2f, 1.f);
    Step(30);
    // Halfway from 1 to 0.2 is 1 - 0.8 / 2 = 0.6. One frame moves the volume by about 0.013, so
    // the tolerance allows for one frame more or less.
    EXPECT_NEAR(source->volume(), 0.6f, 0.02f);
    // 62 frames in total pass the one-second mark, and the ramp must land exactly on its target
    // and stay there.
    Step(32);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    Step(30);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    // The ramp moves the source's volume only. The base volume stays 1, which is why the next clip
    // starts at 1 * 0.9 and not at the faded level.
    EXPECT_FLOAT_EQ(manager.GetChannel(1)->GetVolume(), 1.f);

    manager.Play(Clip(1.f, 0.9f), 1, 0, true, false, nullptr, 1.f);
    EXPECT_FLOAT_EQ(source->volume(), 0.9f);

    Revovavo::Instance().Audio()->SetChannelVolume(1, 0.3f);
    // A direct set reaches the running source at once and as given: 0.3, not 0.3 times the clip's
    // 0.9.
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

TEST_F(AudioManagerTest, TheShortcutsReachTheManager) {
    AudioManager& manager = Start();
    int calls = 0;
    // In the shortcuts the channel comes after the callback, unlike in the manager's Play, where
    // it is the second argument.
    Tarnel::PlaySFX(
        Clip(0.5f), 0, false, false, [&] { ++calls; }, 4, 1.f);
    EXPECT_TRUE(manager.GetAudioSourceForChannel(4)->isPlaying());
    Tarnel::StopSFX(4);
    EXPECT_FALSE(manager.GetAudioSourceForChannel(4)->isPlaying());
    Tarnel::PlayMusic(Clip(0.5f), 0, false, true, nullptr, 1, 1.f);
    EXPECT_TRUE(manager.GetAudioSourceForChannel(1)->loop());
    // Channel -1 goes through the shortcut unchanged and plays outside the mixer.
    Tarnel::PlayOneShotSFX(Clip(0.5f), 1.f, -1, 1.f);
    EXPECT_EQ(Unrouted(), 1);
    Tarnel::SetChannelVolume(4, 0.25f);
    EXPECT_FLOAT_EQ(manager.GetAudioSourceForChannel(4)->volume(), 0.25f);
    // 40 frames are 0.67 s, past the 0.5 s of the clip. Stop leaves the pending callback in place,
    // whereas a forced play cancels it.
    Step(40);
    EXPECT_EQ(calls, 1);  // a stopped clip still calls back at its end
    EXPECT_EQ(Revovavo::Instance().Audio()->AudioSoundList(), manager.GetAudioSoundList());
}

TEST_F(AudioManagerTest, EveryNamedSoundOfTheShippedListsHasAClipFile) {
    for (const char* path : {"Audio/GameSoundList", "Audio/GameSoundListAlt"}) {
        auto list = TNAudio::AudioSoundList::Load(path);
        // The pointers lead into the list, so it must stay alive while they are used. A sound
        // added to the list type has to be added here by hand to be checked.
        std::vector<const AudioClipReference*> all = {&list->SingleBallLaunch,
                                                      &list->Fall,
                                                      &list->Win,
                                                      &list->Lose,
                                                      &list->Transition,
                                                      &list->Rise,
                                                      &list->BoxFull,
                                                      &list->KeyPluggedIn,
                                                      &list->KeySliced,
                                                      &list->ButtonPositive,
                                                      &list->ButtonNegative,
                                                      &list->AutoButton,
                                                      &list->UpgradeButton,
                                                      &list->Talk,
                                                      &list->NewRecord,
                                                      &list->PrizeBoxCoins,
                                                      &list->PrizeBoxTopReward,
                                                      &list->PrizeBoxKeyUnlocked,
                                                      &list->MusicMain,
                                                      &list->MusicMenu};
        ASSERT_EQ(list->BallBounce.size(), 3u) << path;
        ASSERT_EQ(list->Slice.size(), 3u) << path;
        for (const auto& r : list->BallBounce) all.push_back(&r);
        for (const auto& r : list->Slice) all.push_back(&r);
        for (const AudioClipReference* reference : all) {
            // Ends the test at the first empty reference, before its clip is used below.
            ASSERT_TRUE(reference->HasClip()) << path;
            auto clip = reference->Clip();
            EXPECT_FALSE(clip->isDefault()) << path << ": " << reference->audioClip.path;
            EXPECT_GT(clip->length(), 0.f) << reference->audioClip.path;
            EXPECT_GT(reference->volume, 0.f);
        }
    }
    // A faulty entry is reported as a warning and may leave a default value behind, so the log is
    // searched as well.
    for (const std::string& warning : Warnings())
        EXPECT_EQ(warning.find("sound list"), std::string::npos) << warning;
}

TEST_F(AudioManagerTest, ABrokenSoundListKeepsWhatItCanAndSaysWhy) {
    // Win is well formed, Lose is a number where an object belongs, and Slice is an object where a
    // list belongs. Each bad entry is left empty with one warning, and the good one is still read.
    auto list = TNAudio::AudioSoundList::Parse(
        R"({"Win": {"audioClip": "Sounds/Win.wav", "volume": 0.5}, "Lose": 3,
            "Slice": {"audioClip": "Sounds/Slice1.wav"}})",
        "Broken");
    EXPECT_EQ(list->Win.audioClip.path, "Sounds/Win.wav");
    EXPECT_FLOAT_EQ(list->Win.volume, 0.5f);
    EXPECT_FALSE(list->Lose.HasClip());
    EXPECT_TRUE(list->Slice.empty());
    EXPECT_EQ(Warnings().size(), 2u);

    auto notJson = TNAudio::AudioSoundList::Parse("not json", "Garbage");
    EXPECT_FALSE(notJson->Win.HasClip());
    auto missing = TNAudio::AudioSoundList::Load("Audio/NoSuchList");
    // A missing file also gives a list, only an empty one, so callers can read its sounds without
    // a null check.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->AutoButton.HasClip());
}

TEST_F(AudioManagerTest, AMissingClipFilePlaysSilenceAndEndsAtOnce) {
    AudioManager& manager = Start();
    int calls = 0;
    // This reference names a file, so it counts as having a clip, unlike an empty reference. Its
    // callback must therefore still run, and code waiting for the sound's end can go on.
    manager.Play(
        AudioClipReference::FromAsset("Sounds/NoSuchSound.wav"), 2, 0, true, false,
        [&] { ++calls; }, 1.f);
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager.GetAudioSourceForChannel(2)->isPlaying());
}

}  // namespace
}  // namespace CoreTest
