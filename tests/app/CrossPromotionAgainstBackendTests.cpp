// House ads against the loopback backend, as a player meets them: the first run fetches the
// cross-promotion list and downloads its videos once; the next start shows the boot house
// interstitial, drawn offscreen on the real 720x1280 screen, and its video frames advance
// inside the ad's rectangle from one second to the next.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BackendGameTest.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/web/WebClient.h"
#include "monetisation/CrossPromotion/CrossPromotionCache.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"
#include "screens/Progress/GameProgressManager.h"
#include "support/SourcePaths.h"

namespace {

using TNCrossPromotion::CrossPromotionInterstitialPopup;

class CrossPromotionAgainstBackend : public TestSupport::BackendGameTest {
protected:
    void SetUp() override {
        BackendGameTest::SetUp();
        m_previousSink = Engine::Log::SetSink(
            [this](Engine::LogLevel, const std::string& line) { m_log.push_back(line); });
        // As `vantro --backend` does: the backend also serves the house-ad pictures.
        TNCrossPromotion::CrossPromotionLocation::SetImageHostBaseAddress(m_backend->BaseUrl());
    }
    void TearDown() override {
        StopGame();
        if (m_gl) m_gl.reset();
        Engine::Log::SetSink(m_previousSink);
        BackendGameTest::TearDown();
    }
    // A start of the app that draws its frames offscreen; false when no GL context exists here.
    bool StartDrawingGame(std::string& error) {
        StopGame();
        Engine::Screen::SetSize(720, 1280);
        m_world = std::make_unique<Engine::World>();
        Engine::WebClient::Of(*m_world).SetExtraCaFile(m_caFile);
        Engine::GLRenderBackend::Options o;
        o.offscreen = true;
        o.width = 720;
        o.height = 1280;
        m_gl = Engine::GLRenderBackend::Create(o, &error);
        if (!m_gl) return false;
        Engine::RenderSystem::Attach(*m_world, m_gl);
        return Engine::SceneManager::LoadSceneNow("Boot") != nullptr;
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : m_log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Differing pixels of two frames inside a rectangle (pixels, origin bottom-left).
    static int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                           int width, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
            }
        }
        return n;
    }

    std::shared_ptr<Engine::GLRenderBackend> m_gl;
    std::vector<std::string> m_log;
    Engine::Log::Sink m_previousSink;
};

TEST_F(CrossPromotionAgainstBackend, TheNextStartShowsTheBootHouseAdWhoseVideoFramesAdvance) {
    const std::string h264 = m_backend->BaseUrl("media/pattern-h264.mp4");
    const std::string vp9 = m_backend->BaseUrl("media/pattern-vp9.webm");
    const auto stored = [](const std::string& url, const char* format) {
        return std::filesystem::exists(
            TNCrossPromotion::CrossPromotionCache::ComposeVideoPath(url, format));
    };
    // First run: the list arrives and each location's current video is stored, once per URL
    // (the interstitial and the boot location both start with the same one).
    StartGame();
    ASSERT_TRUE(Pump([&] { return stored(h264, "mp4") && stored(vp9, "webm"); }))
        << "requests seen: " << m_backend->RequestCount();
    EXPECT_TRUE(AllSigned(Seen("GET", "/cross-promotion")));
    EXPECT_EQ(Seen("GET", "/media/pattern-h264.mp4").size(), 1u) << "one download per URL";
    EXPECT_EQ(Seen("GET", "/media/pattern-vp9.webm").size(), 1u);
    EXPECT_FALSE(Logged("house interstitial shown")) << "a fresh install has no list at boot";

    // The next start finds the stored list and shows the boot house ad, drawn offscreen.
    std::string error;
    if (!StartDrawingGame(error)) GTEST_SKIP() << "no offscreen OpenGL context: " << error;
    CrossPromotionInterstitialPopup* popup = nullptr;
    ASSERT_TRUE(Pump([&] {
        popup = Engine::FindObjectOfType<CrossPromotionInterstitialPopup>();
        auto* video = popup && popup->Player() ? popup->Player()->GetVideoPlayer() : nullptr;
        return video && video->IsPlaying();
    }));
    EXPECT_TRUE(Logged("house interstitial shown: Boot (Sister game)"));
    EXPECT_EQ(Seen("GET", "/media/pattern-h264.mp4").size(), 1u) << "played from the cache";

    Play(Engine::InputScript{}, 30);  // the pop-up's intro has played
    Engine::PixelImage before, after;
    ASSERT_TRUE(m_gl->ReadPixels(before.rgba, before.width, before.height));
    Play(Engine::InputScript{}, 60);  // one second
    ASSERT_TRUE(m_gl->ReadPixels(after.rgba, after.width, after.height));
    ASSERT_EQ(before.width, 720);
    ASSERT_EQ(before.height, 1280);
    // The ad: 640x360 in the middle of the screen, 40 px above its centre.
    const int inside = Differences(before.rgba, after.rgba, 720, 60, 520, 660, 840);
    EXPECT_GT(inside, 2000) << "the video's frames advance in the ad's rectangle";
    // Beside the ad (left of it, below the close control) nothing moves.
    EXPECT_EQ(Differences(before.rgba, after.rgba, 720, 0, 200, 30, 1000), 0);
    if (const char* keep = std::getenv("VANTRO_KEEP_SCREENSHOTS")) {
        // For a look at what the player saw: two PNGs in the folder named.
        Engine::ImageFile::WritePNG(std::filesystem::path(keep) / "house-ad-0s.png", before,
                                    &error);
        Engine::ImageFile::WritePNG(std::filesystem::path(keep) / "house-ad-1s.png", after, &error);
    }
}

TEST_F(CrossPromotionAgainstBackend, TheStartScreenPlaysTheAmbientHouseAdFromTheCache) {
    const std::string vp9 = m_backend->BaseUrl("media/pattern-vp9.webm");
    // A fresh install wins its first level through the player's input (so the next launch
    // opens on the start screen) while the list and its videos arrive.
    std::ifstream in(TestSupport::SourceRoot() / "scripts/input/first-level-win.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto win = Engine::InputScript::Parse(text.str(), &error);
    ASSERT_TRUE(win.has_value()) << error;
    StartGame();
    Play(*win, 300);
    ASSERT_TRUE(Pump([&] {
        return std::filesystem::exists(
            TNCrossPromotion::CrossPromotionCache::ComposeVideoPath(vp9, "webm"));
    }));
    ASSERT_EQ(TNGameplay::GameProgressManager::CurrentLevel(), 1) << "the first level was won";

    // The next launch opens on the start screen, whose ambient slot loops the stored video.
    StartGame();
    TNCrossPromotion::CrossPromotionAmbient* ambient = nullptr;
    ASSERT_TRUE(Pump([&] {
        ambient = Engine::FindObjectOfType<TNCrossPromotion::CrossPromotionAmbient>();
        auto* video = ambient && ambient->Player() ? ambient->Player()->GetVideoPlayer() : nullptr;
        return video && video->IsPlaying();
    }));
    EXPECT_EQ(ambient->transform()->parent()->gameObject()->name(), "AmbientAdSlot");
    auto* image = ambient->Player()->m_image.Get();
    auto* video = ambient->Player()->GetVideoPlayer();
    ASSERT_EQ(image->texture(), video->Texture());
    const auto first = image->texture()->pixels();
    Play(Engine::InputScript{}, 30);
    EXPECT_NE(image->texture()->pixels(), first) << "its frames advance";
    EXPECT_GT(image->color().a, 0.f) << "faded in from the loop's first frames";
    EXPECT_EQ(Seen("GET", "/media/pattern-vp9.webm").size(), 1u) << "played from the cache";
}

}  // namespace
