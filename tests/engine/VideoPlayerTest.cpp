// The video player of this build has no decoder: it must say so instead of pretending to play.

#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "FilesTestSupport.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoPlayer.h"

namespace {

class VideoPlayerTest : public EngineTest::EngineFixture {
protected:
    Engine::VideoPlayer* MakePlayer() {
        auto* go = Engine::GameObject::Create("Video");
        return go->AddComponent<Engine::VideoPlayer>();
    }
};

TEST_F(VideoPlayerTest, PrepareReportsNotPreparedWithTheReason) {
    EngineTests::TempFolder folder;
    const auto file = folder / "ad.mp4";
    ASSERT_TRUE(Engine::Files::WriteAllText(file, "not really a video"));
    struct Case {
        std::string source;
        std::string reasonPart;
    };
    const Case cases[] = {
        {file.string(), "no video decoder"},
        {(folder / "absent.mp4").string(), "not found"},
        {"", "no source"},
    };
    for (const Case& c : cases) {
        auto* player = MakePlayer();
        std::string raised;
        player->ErrorReceived.Add(
            Engine::HandlerKey(this),
            [&](Engine::VideoPlayer*, const std::string& why) { raised = why; });
        player->SetSource(c.source);
        player->Prepare();
        Step();
        EXPECT_FALSE(player->IsPrepared()) << c.source;
        EXPECT_NE(player->PrepareError().find(c.reasonPart), std::string::npos)
            << player->PrepareError();
        EXPECT_EQ(raised, player->PrepareError());
        player->Play();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->FrameCount(), 0);
        EXPECT_EQ(player->Frame(), -1);
        EXPECT_EQ(player->Texture(), nullptr);
    }
}

TEST_F(VideoPlayerTest, AudioTracksCanBeSwitchedIndividually) {
    auto* player = MakePlayer();
    EXPECT_TRUE(player->IsAudioTrackEnabled(0));
    player->EnableAudioTrack(0, false);
    EXPECT_FALSE(player->IsAudioTrackEnabled(0));
    EXPECT_TRUE(player->IsAudioTrackEnabled(1));
    player->EnableAudioTrack(99, false);  // out of range: ignored
    EXPECT_FALSE(player->IsAudioTrackEnabled(99));
}

}  // namespace
