// Audio on the dummy driver: clips from files, sources on the frame clock, mixer groups and
// snapshots over time.

#include <cstdlib>
#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace EngineTest {
namespace {

// Fixture for the sound tests. Playback is timed by the frames a test steps, not by the wall
// clock, so each expected time is a count of frames times 0.125 s. Beep.wav lasts 0.5 s, which
// makes it exactly four frames long.
class AudioFixture : public EngineFixture {
protected:
    // Each call makes its own object, so one test can run several sources side by side. The path
    // is set once AddComponent has returned, so a source made here stays silent until the test
    // calls a play method.
    AudioSource* MakeSource(const std::string& clipPath = "Sounds/Beep.wav") {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->m_clip.path = clipPath;
        return s;
    }
    // Exact binary fractions, so sums of frame times hit clip ends exactly.
    void Frames(int n) { Step(n, 0.125f); }
};

TEST_F(AudioFixture, TheDeviceRunsOnTheDummyDriverInTests) {
    ASSERT_TRUE(AudioDevice::Open());
    // ctest asks for the dummy driver; a driver that cannot open falls back to it as well.
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    // Skipped when the variable is unset or names one of these two drivers, since such a machine
    // may really open them. Any other request must end on the dummy driver.
    if (asked && std::string(asked) != "pulseaudio" && std::string(asked) != "alsa") {
        EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    }
    EXPECT_GT(AudioDevice::Frequency(), 0);
}

TEST_F(AudioFixture, AClipKnowsItsLength) {
    auto clip = AudioClip::Load("Sounds/Beep.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isDefault());
    // The length comes from decoded samples, hence a tolerance of a millisecond instead of
    // equality.
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    EXPECT_EQ(AudioClip::Load("Sounds/Beep.wav"), clip);  // shared
    // 22050 samples at 22050 per second make one second, with no file involved.
    auto made = AudioClip::FromSamples("tone", std::vector<float>(22050, 0.25f), 22050);
    EXPECT_NEAR(made->length(), 1.f, 1e-3f);
}

TEST_F(AudioFixture, CorruptAndMissingSoundsAreReportedAndPlayAsSilence) {
    for (const char* path : {"Sounds/Corrupt.wav", "Sounds/Missing.wav"}) {
        // Cleared on each pass so that the error count below belongs to this path alone.
        m_log.clear();
        auto clip = AudioClip::Load(path);
        // Load never answers null here: a file it can't use yields a default clip of length 0, so
        // callers need no null check.
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->isDefault()) << path;
        EXPECT_EQ(clip->length(), 0.f);
        ASSERT_EQ(Errors().size(), 1u) << path;
        EXPECT_NE(Errors()[0].find(path), std::string::npos);
        AudioSource* s = MakeSource(path);
        // Playing the default clip is allowed. With a length of 0 it is over by the first frame,
        // and the source doesn't stay stuck in the playing state.
        s->Play();
        Frames(1);
        EXPECT_FALSE(s->isPlaying()) << path;
    }
    std::string error;
    // Decode works one level below Load: it returns null and fills the error text, and leaves any
    // substitute clip to its caller.
    EXPECT_EQ(AudioClip::Decode("", "empty", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(AudioFixture, APreloadedSoundDecodesOnAWorkerToWhatALoadWouldGive) {
    ASSERT_TRUE(AudioDevice::Open());
    auto bytes = Assets::ReadAsset("Sounds/Beep.wav");
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    // Decoded directly from the bytes on this thread, which gives the worker's result something
    // independent to be compared with.
    auto reference = AudioClip::Decode(*bytes, "reference", &error);
    ASSERT_NE(reference, nullptr) << error;

    // Only sound files are taken; a missing one is left for its first Load to report.
    AudioClip::Preload({"Sounds/Beep.wav", "Animations/Fade.anim.json", "Sounds/Missing.wav"});
    // Asked before any wait, so this tells that the path was taken for preloading, not that
    // decoding has finished.
    EXPECT_TRUE(AudioClip::IsPreloaded("Sounds/Beep.wav"));
    EXPECT_FALSE(AudioClip::IsPreloaded("Animations/Fade.anim.json"));
    EXPECT_FALSE(AudioClip::IsPreloaded("Sounds/Missing.wav"));
    // Load may be called while the worker is still busy. The wait has to come before IsDecoded,
    // which could otherwise still be false.
    auto clip = AudioClip::Load("Sounds/Beep.wav");
    AudioClip::WaitForPreloads();
    EXPECT_TRUE(clip->IsDecoded());
    EXPECT_FALSE(clip->isDefault());
    // Exact equality on purpose: the worker must produce the same samples as the direct decode,
    // not merely similar ones.
    EXPECT_EQ(clip->samples(), reference->samples());
    EXPECT_EQ(clip->frequency(), reference->frequency());
    EXPECT_EQ(clip->channels(), reference->channels());
    EXPECT_FLOAT_EQ(clip->length(), reference->length());
    // The same clip for every later Load, and it plays at pitch 1 and at another pitch.
    EXPECT_EQ(AudioClip::Load("Sounds/Beep.wav"), clip);
    // The second call asks for a pitch other than the recorded one, so a clip from the worker must
    // serve both cases.
    EXPECT_NE(clip->ChunkFor(1.f), nullptr);
    EXPECT_NE(clip->ChunkFor(1.5f), nullptr);
    AudioSource* s = MakeSource();
    s->Play();
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AudioFixture, ACorruptPreloadedSoundIsReportedOnceAndPlaysAsSilence) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioClip::Preload({"Sounds/Corrupt.wav"});
    auto clip = AudioClip::Load("Sounds/Corrupt.wav");
    // No WaitForPreloads comes first, so these queries must give the settled answer by themselves,
    // even if the worker has not finished.
    EXPECT_TRUE(clip->isDefault());
    EXPECT_EQ(clip->length(), 0.f);
    EXPECT_EQ(clip->ChunkFor(1.f), nullptr);
    // The failure happens in the preload, yet it must reach the log once, with the path in it, by
    // the time the clip has been queried.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Sounds/Corrupt.wav"), std::string::npos);
    AudioSource* s = MakeSource("Sounds/Corrupt.wav");
    s->Play();
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // Still one error after playing: using the broken clip again must not repeat the report.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(AudioFixture, SoundsAFileNamesStartDecodingWhenTheFileLoads) {
    ASSERT_TRUE(AudioDevice::Open());
    // m_playOnAwake is false so that playback can't be what triggers the decode. Naming the clip
    // in the document has to be enough.
    const Json doc = Json::parse(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "m_clip": "Sounds/Beep.wav", "m_playOnAwake": false}]}]})");
    LoadContext ctx("inline");
    const auto roots = SceneLoader::Build(doc, ctx, m_world->ActiveScene(), nullptr);
    ASSERT_EQ(roots.size(), 1u);
    // Checked before anything calls Load for this path, because Load could hide a preload that
    // never began.
    EXPECT_TRUE(AudioClip::IsPreloaded("Sounds/Beep.wav"));
    AudioClip::WaitForPreloads();
    EXPECT_TRUE(AudioClip::Load("Sounds/Beep.wav")->IsDecoded());
}

TEST_F(AudioFixture, ASourcePlaysForTheClipLengthOnTheFrameClock) {
    AudioSource* s = MakeSource();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Three frames reach 0.375 s, short of the 0.5 s end. The fourth lands exactly on the end,
    // which already counts as finished and puts time() back to 0.
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    Frames(1);  // 0.5 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

// Four sources share one clock, each with a different reason to end early, late or not at all. The
// frame counts below add up, and the trailing comments give the running total.
TEST_F(AudioFixture, LoopingPitchAndDelayChangeWhenItEnds) {
    AudioSource* looped = MakeSource();
    looped->SetLoop(true);
    looped->Play();
    AudioSource* fast = MakeSource();
    // Pitch 2 runs through the 0.5 s clip in 0.25 s, so this source is done after two frames.
    fast->SetPitch(2.f);
    fast->Play();
    AudioSource* late = MakeSource();
    late->PlayDelayed(0.25f);
    AudioSource* samples = MakeSource();
    // The explicit 64-bit type selects the overload that takes a delay in samples. The sound
    // starts at 1 s and ends at 1.5 s.
    samples->Play(std::uint64_t{44100});  // one second in samples
    EXPECT_TRUE(late->isPlaying());       // waiting counts as playing
    Frames(2);                            // 0.25 s
    EXPECT_FALSE(fast->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    // At 0.25 s the delay has only just run out, so no clip time has passed yet.
    EXPECT_EQ(late->time(), 0.f);
    Frames(3);  // 0.625 s
    EXPECT_TRUE(late->isPlaying());
    // 0.625 s on the clock less the 0.25 s delay leaves 0.375 s. Waiting time is not part of
    // time().
    EXPECT_FLOAT_EQ(late->time(), 0.375f);
    Frames(1);  // 0.75 s: the delay plus the clip's length
    EXPECT_FALSE(late->isPlaying());
    EXPECT_TRUE(samples->isPlaying());
    // 6 + 13 = 19 frames give 2.375 s. The looped source has wrapped four times, 2.375 - 4 * 0.5 =
    // 0.375, and the sample-delayed one ended at 1.5 s.
    Frames(13);  // 2.375 s
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FLOAT_EQ(looped->time(), 0.375f);
    EXPECT_FALSE(samples->isPlaying());
}

TEST_F(AudioFixture, PauseHoldsTheClockAndStopEndsOneShotsToo) {
    AudioSource* s = MakeSource();
    s->Play();
    Frames(1);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // One second, twice the clip's length: if the clock ran on during a pause, the sound would
    // have ended before UnPause.
    Frames(8);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    // 0.125 s were played before the pause, so three more frames complete the 0.5 s.
    Frames(3);
    EXPECT_FALSE(s->isPlaying());

    auto beep = AudioClip::Load("Sounds/Beep.wav");
    // Two overlapping one-shots on a source whose own clip has ended. isPlaying must count them,
    // and a single Stop must end both.
    s->PlayOneShot(beep, 0.5f);
    s->PlayOneShot(beep);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(beep);
    // Left alone, a one-shot also ends by the frame clock, after its 0.5 s.
    Frames(4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, ADisabledSourceRefusesToPlayInsteadOfPlayingForEver) {
    AudioSource* s = MakeSource();
    s->SetEnabled(false);
    // Both ways of playing are tried while disabled. A source that accepted them but got no
    // updates would report playing without end.
    s->Play();
    s->PlayOneShot(AudioClip::Load("Sounds/Beep.wav"));
    EXPECT_FALSE(s->isPlaying());
    // Enabled and playing again first, so that the next check sees a running sound being stopped
    // and not one that never began.
    s->SetEnabled(true);
    s->Play();
    s->gameObject()->SetActive(false);  // switching off stops it
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, GroupsScaleTheirSourcesThroughTheirParents) {
    auto mixer = AudioSystem::Current()->Mixer("Audio/Game.mixer.json");
    const int slices = mixer->FindGroup("Slices");
    ASSERT_GE(slices, 0);
    EXPECT_EQ(mixer->GroupPath(slices), "Master/SFX/Slices");
    // An empty filter returns every group in file order. "SFX" returns group 2 and also group 3,
    // because the child's path contains the name.
    EXPECT_EQ(mixer->FindMatchingGroups(""), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(mixer->FindMatchingGroups("SFX"), (std::vector<int>{2, 3}));
    AudioSource* s = MakeSource();
    s->SetOutput(mixer, slices);
    s->SetVolume(0.8f);
    // The source's 0.8 is multiplied by the volumes along its group chain, which come to 0.5 in
    // this file: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s->outputVolume(), 0.4f);
    // Only the parent changes, yet the source in the child group drops by half to 0.2, with no
    // call on the source itself.
    mixer->SetVolume(mixer->FindGroup("SFX"), 0.5f);
    EXPECT_FLOAT_EQ(s->outputVolume(), 0.2f);
    s->SetMute(true);
    EXPECT_EQ(s->outputVolume(), 0.f);
}

TEST_F(AudioFixture, ASnapshotMovesVolumesLinearlyOverItsTimeAndEndsExactly) {
    auto mixer = AudioSystem::Current()->Mixer("Audio/Game.mixer.json");
    const int music = mixer->FindGroup("Music");
    const int sfx = mixer->FindGroup("SFX");
    const int master = mixer->FindGroup("Master");
    // One slot per group, indexed like groups(). Slots left empty carry no target, so Music is the
    // only group given one.
    std::vector<std::optional<float>> targets(mixer->groups().size());
    targets[static_cast<std::size_t>(music)] = 0.2f;
    mixer->TransitionTo(targets, 1.0f);
    Frames(4);  // 0.5 s
    // Halfway from 1.0 to 0.2 is 1.0 + (0.2 - 1.0) * 0.5 = 0.6.
    EXPECT_NEAR(mixer->GetVolume(music), 0.6f, 1e-5f);
    EXPECT_TRUE(mixer->InTransition());
    Frames(4);
    // Equality, not a tolerance: the end of a transition must leave the target itself, without
    // rounding left over from the steps.
    EXPECT_EQ(mixer->GetVolume(music), 0.2f);
    EXPECT_FALSE(mixer->InTransition());

    // Instantly; groups the snapshot does not list return to their file volume.
    mixer->FindSnapshot("None")->TransitionTo(0.f);
    EXPECT_EQ(mixer->GetVolume(master), 0.f);
    EXPECT_EQ(mixer->GetVolume(music), 1.f);
    // Music's own volume is back at 1, but its parent Master is at 0, and the effective volume is
    // the product.
    EXPECT_EQ(mixer->EffectiveVolume(music), 0.f);
    mixer->FindSnapshot("Music")->TransitionTo(0.f);
    EXPECT_EQ(mixer->EffectiveVolume(music), 1.f);
    EXPECT_EQ(mixer->EffectiveVolume(sfx), 0.f);
}

TEST_F(AudioFixture, SnapshotTimeIsRealTimeSoAPausedGameStillFades) {
    auto mixer = AudioSystem::Current()->Mixer("Audio/Game.mixer.json");
    // With the time scale at 0, scaled time stands still. Two frames of unscaled time cover 0.25 s
    // of the 0.5 s fade, which takes Master from 1 to 0.5.
    Time::SetTimeScale(0.f);
    mixer->FindSnapshot("None")->TransitionTo(0.5f);
    Frames(2);
    EXPECT_NEAR(mixer->GetVolume(0), 0.5f, 1e-5f);
}

TEST_F(AudioFixture, ABrokenMixerFileGivesAFullVolumeMaster) {
    auto mixer = AudioSystem::Current()->Mixer("Audio/Broken.mixer.json");
    // A file that fails to parse still gives a usable mixer, with one group at full volume, and
    // one logged error.
    ASSERT_EQ(mixer->groups().size(), 1u);
    EXPECT_EQ(mixer->groups()[0].name, "Master");
    EXPECT_EQ(mixer->EffectiveVolume(0), 1.f);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("listed before"), std::string::npos);
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[]", "JSON object"},
        {R"({"groups": []})", "non-empty"},
        {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S", "volumes": {"B": 1}}]})",
         "no group 'B'"}};
    // Parse returns null and an error text where Mixer puts in a substitute. Only a fragment of
    // each message is compared, so the rest of its wording can change.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioMixer::Parse(c.text, "t", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(AudioFixture, SourcesFromFilesRouteToTheirNamedGroup) {
    auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
    // As a scene file would set them, before the source wakes.
    GameObject* go = s->gameObject();
    // The first source was added to an active object. It is replaced by one added while the object
    // is inactive, so the fields can be filled in before it wakes.
    Object::DestroyImmediate(s);
    go->SetActive(false);
    s = go->AddComponent<AudioSource>();
    s->m_mixerAsset.path = "Audio/Game.mixer.json";
    s->m_outputGroupName = "Slices";
    s->m_clip.path = "Sounds/Beep.wav";
    s->m_playOnAwake = true;
    // Activation wakes the source: it resolves the mixer path and group name, then starts because
    // m_playOnAwake is set.
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->outputGroup(), 3);
    // The same mixer object, not an equal copy, so volume changes made through the audio system
    // reach this source.
    EXPECT_EQ(s->outputMixer(), AudioSystem::Current()->Mixer("Audio/Game.mixer.json"));
}

TEST_F(AudioFixture, ClipsPlayedAtAPointBypassTheMixer) {
    AudioSource::PlayClipAtPoint(AudioClip::Load("Sounds/Beep.wav"), glm::vec3(0.f));
    // These sounds have no source the caller could hold, so the system's count of unrouted sounds
    // is what shows them start and, after 0.5 s, end.
    EXPECT_EQ(AudioSystem::Current()->UnroutedPlaying(), 1);
    Frames(4);
    EXPECT_EQ(AudioSystem::Current()->UnroutedPlaying(), 0);
}

}  // namespace
}  // namespace EngineTest

namespace EngineTest {
namespace {

// The game's own sound assets (made by tools/soundgen) and mixer.
class AudioGameAssets : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must follow the base SetUp, which points the asset root at the test assets. The other
        // way round, these tests would read the wrong folder.
        Assets::SetRoot(Engine::Assets::DefaultRoot());
    }
};

TEST_F(AudioGameAssets, EverySoundDecodesWithALength) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(Engine::Assets::DefaultRoot() / "Sounds")) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        auto clip = AudioClip::Load("Sounds/" + entry.path().filename().string());
        EXPECT_FALSE(clip->isDefault()) << entry.path();
        // The bounds catch a sound that decodes but is practically empty, or far longer than a
        // game effect or tune is expected to be.
        EXPECT_GT(clip->length(), 0.03f) << entry.path();
        EXPECT_LT(clip->length(), 10.f) << entry.path();
    }
    // Without a minimum, a folder holding no .wav files would pass, as the loop would check
    // nothing.
    EXPECT_GE(count, 20);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AudioGameAssets, TheGameMixerHasAChannelPerGroupAndTheFourSnapshots) {
    auto mixer = AudioSystem::Current()->Mixer("Audio/GameMixer.mixer.json");
    EXPECT_TRUE(Errors().empty());
    const auto channels = mixer->FindMatchingGroups("");
    ASSERT_EQ(channels.size(), 15u);  // channels 0 master, 1 music, 2 effects, 3..14 further groups
    EXPECT_EQ(mixer->groups()[1].name, "Music");
    EXPECT_EQ(mixer->groups()[2].name, "SFX");
    for (const char* s : {"All", "None", "Music", "SFX"}) {
        // Asserted rather than expected, because the lines below use a snapshot pointer without
        // checking it.
        ASSERT_NE(mixer->FindSnapshot(s), nullptr) << s;
    }
    mixer->FindSnapshot("SFX")->TransitionTo(0.f);
    EXPECT_EQ(mixer->EffectiveVolume(1), 0.f);
    EXPECT_EQ(mixer->EffectiveVolume(4), 1.f);  // slices follow the effects
}

}  // namespace
}  // namespace EngineTest
