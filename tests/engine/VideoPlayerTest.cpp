// The video player on real clips (H.264 in MP4, VP9 in WebM, made by tools/videoclips): the frames
// counted while preparing, playback on the frame clock, looping, stopping, and damaged or
// unsupported files reporting why.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "FilesTestSupport.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/video/VideoPlayer.h"
#include "support/SourcePaths.h"

namespace {

struct Clip {
    const char* file;
    long frames;
    double rate;
};
const Clip CLIPS[] = {
    {"pattern-h264.mp4", 48, 24.0},
    {"pattern-vp9.webm", 30, 20.0},
};

std::string ClipPath(const char* file) {
    return (TestSupport::SourceRoot() / "tests/support/data/video" / file).string();
}

class VideoPlayerTest : public EngineTest::EngineFixture {
protected:
    Engine::VideoPlayer* MakePlayer(const std::string& source) {
        auto* go = Engine::GameObject::Create("Video");
        auto* player = go->AddComponent<Engine::VideoPlayer>();
        player->SetSource(source);
        player->PrepareCompleted.Add(Engine::HandlerKey(this),
                                     [this](Engine::VideoPlayer*) { ++m_prepared; });
        player->ErrorReceived.Add(
            Engine::HandlerKey(this),
            [this](Engine::VideoPlayer*, const std::string& why) { m_errors.push_back(why); });
        player->LoopPointReached.Add(Engine::HandlerKey(this),
                                     [this](Engine::VideoPlayer*) { ++m_loopPoints; });
        return player;
    }
    // Frames of no duration until the worker's preparation has been taken over; yields (never
    // sleeps) and gives up after a generous bound so a hang fails instead.
    void FinishPreparing(Engine::VideoPlayer* player) {
        for (long i = 0; i < 20'000'000 && player->IsPreparing(); ++i) {
            Step(1, 0.f);
            std::this_thread::yield();
        }
        ASSERT_FALSE(player->IsPreparing()) << "preparation never finished";
    }
    static std::vector<std::uint8_t> Pixels(const Engine::VideoPlayer* player) {
        return player->Texture() ? player->Texture()->pixels() : std::vector<std::uint8_t>{};
    }

    int m_prepared = 0;
    int m_loopPoints = 0;
    std::vector<std::string> m_errors;
};

TEST_F(VideoPlayerTest, EachClipPreparesWithItsFrameCountAndShowsItsFirstFrame) {
    for (const Clip& clip : CLIPS) {
        SCOPED_TRACE(clip.file);
        m_prepared = 0;
        auto* player = MakePlayer(ClipPath(clip.file));
        player->Prepare();
        EXPECT_FALSE(player->IsPrepared());  // the worker has it until a frame takes it over
        FinishPreparing(player);
        ASSERT_TRUE(player->IsPrepared()) << player->PrepareError();
        EXPECT_EQ(m_prepared, 1);
        EXPECT_EQ(player->FrameCount(), clip.frames);
        EXPECT_DOUBLE_EQ(player->FrameRate(), clip.rate);
        EXPECT_EQ(player->Frame(), 0);
        ASSERT_NE(player->Texture(), nullptr);
        EXPECT_EQ(player->Texture()->width(), 160);
        EXPECT_EQ(player->Texture()->height(), 90);
        EXPECT_FALSE(player->IsPlaying());
        // A second Prepare changes nothing.
        player->Prepare();
        EXPECT_TRUE(player->IsPrepared());
        EXPECT_FALSE(player->IsPreparing());
    }
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, PlaysOnTheFrameClockAndEndsOnItsLastFrame) {
    for (const Clip& clip : CLIPS) {
        SCOPED_TRACE(clip.file);
        m_loopPoints = 0;
        auto* player = MakePlayer(ClipPath(clip.file));
        player->Play();  // prepares first, then plays
        FinishPreparing(player);
        ASSERT_TRUE(player->IsPlaying()) << player->PrepareError();
        const auto first = Pixels(player);
        const auto firstVersion = player->Texture()->version();

        // The frame clock is unscaled: a paused game still plays its house ad.
        Engine::Time::SetTimeScale(0.f);
        Step(60);  // one second
        EXPECT_EQ(player->Frame(), static_cast<long>(clip.rate));
        EXPECT_GT(player->Texture()->version(), firstVersion);
        EXPECT_NE(Pixels(player), first) << "the pattern moves, so a second in it differs";
        Engine::Time::SetTimeScale(1.f);

        Step(120);  // past the end of both clips
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->Frame(), clip.frames - 1);
        EXPECT_EQ(m_loopPoints, 1);

        // Playing again starts over from the first frame.
        player->Play();
        EXPECT_EQ(player->Frame(), 0);
        EXPECT_EQ(Pixels(player), first);
        EXPECT_TRUE(player->IsPlaying());
        Engine::Object::DestroyImmediate(player->gameObject());
    }
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, LoopingWrapsToTheFirstFrameAtEveryPass) {
    auto* player = MakePlayer(ClipPath(CLIPS[1].file));  // 30 frames at 20 a second: 1.5 s
    player->SetLooping(true);
    player->Play();
    FinishPreparing(player);
    long highest = 0;
    bool wrapped = false;
    long previous = player->Frame();
    for (int frame = 0; frame < 60 * 4; ++frame) {  // four seconds: two full passes and a half
        Step();
        highest = std::max(highest, player->Frame());
        if (player->Frame() < previous) wrapped = true;
        previous = player->Frame();
    }
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(highest, 29);
    EXPECT_EQ(m_loopPoints, 2);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, StopDropsThePreparationAlsoWhileItIsUnderWay) {
    auto* player = MakePlayer(ClipPath(CLIPS[0].file));
    player->Play();
    player->Stop();  // the worker may still be opening the file: its result is dropped
    EXPECT_FALSE(player->IsPreparing());
    Step(3);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(m_prepared, 0);

    player->Play();
    FinishPreparing(player);
    Step(30);
    EXPECT_GT(player->Frame(), 0);
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);
    EXPECT_EQ(player->Texture(), nullptr);
    player->Play();
    FinishPreparing(player);
    EXPECT_EQ(player->Frame(), 0);

    // Destroyed mid-preparation: the worker finishes into its own copy of the job.
    auto* other = MakePlayer(ClipPath(CLIPS[1].file));
    other->Prepare();
    Engine::Object::DestroyImmediate(other->gameObject());
    Step(2);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, DamagedOrUnsupportedFilesReportWhyAndShowNothing) {
    EngineTests::TempFolder folder;
    const auto clip = Engine::Files::ReadAllBytes(ClipPath(CLIPS[0].file));
    ASSERT_TRUE(clip.has_value());
    const auto write = [&](const char* name, std::vector<std::uint8_t> bytes) {
        const auto path = folder / name;
        EXPECT_TRUE(Engine::Files::WriteAllBytes(path, bytes));
        return path.string();
    };
    // A WAV file: a real media file, but not a container house ads come in.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F',  'F',  36 + 64, 0,   0,    0,    'W',  'A', 'V',
                                     'E', 'f', 'm',  't',  ' ',     16,  0,    0,    0,    1,   0,
                                     1,   0,   0x44, 0xAC, 0,       0,   0x88, 0x58, 0x01, 0,   2,
                                     0,   16,  0,    'd',  'a',     't', 'a',  64,   0,    0,   0};
    wav.resize(wav.size() + 64, 0);
    std::vector<std::uint8_t> headerOnly(clip->begin(), clip->begin() + 1200);
    std::vector<std::uint8_t> scrambled = *clip;
    for (std::size_t i = 64; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
    const std::string text = "not really a video";

    struct Case {
        std::string source;
        std::string reasonPart;
    };
    const Case cases[] = {
        {write("text.mp4", {text.begin(), text.end()}), "cannot be opened"},
        {write("empty.webm", {}), "cannot be opened"},
        {write("sound.mp4", wav), "cannot be opened"},
        {write("header-only.mp4", headerOnly), "video file"},
        {write("scrambled.mp4", scrambled), "video file"},
        {(folder / "absent.mp4").string(), "not found"},
        {"", "no source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        m_errors.clear();
        auto* player = MakePlayer(c.source);
        player->Play();
        FinishPreparing(player);
        Step(10);
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_NE(player->PrepareError().find(c.reasonPart), std::string::npos)
            << player->PrepareError();
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0], player->PrepareError());
        EXPECT_EQ(player->FrameCount(), 0);
        EXPECT_EQ(player->Frame(), -1);
        EXPECT_EQ(player->Texture(), nullptr);
    }
    EXPECT_EQ(m_prepared, 0);
}

TEST_F(VideoPlayerTest, AudioTracksCanBeSwitchedIndividually) {
    auto* player = MakePlayer("");
    EXPECT_TRUE(player->IsMuted());
    EXPECT_TRUE(player->IsAudioTrackEnabled(0));
    player->EnableAudioTrack(0, false);
    EXPECT_FALSE(player->IsAudioTrackEnabled(0));
    EXPECT_TRUE(player->IsAudioTrackEnabled(1));
    player->EnableAudioTrack(99, false);  // out of range: ignored
    EXPECT_FALSE(player->IsAudioTrackEnabled(99));
}

}  // namespace
