// Level palettes as the player sees them, drawn offscreen through OpenGL on the 720x1280
// screen: a fresh install plays its first level with the first palette, the player's drag cuts
// it and the cut faces show that palette's cut-face colour, and the next level comes in the
// second palette. Pictures are judged by hue, which lighting leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "backend/Server.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Palettes/ProjectPaletteManager.h"
#include "slicing/game/Sliceable.h"
#include "support/PlayerDrags.h"

namespace {

using TestSupport::PlayerDrag;

/// Hue in degrees and saturation and value in 0..1.
struct Hsv {
    float h = 0.f, s = 0.f, v = 0.f;
};

Hsv ToHsv(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hsv out;
    out.v = hi;
    out.s = hi > 0.f ? (hi - lo) / hi : 0.f;
    if (hi == lo) return out;
    float h = 0.f;
    if (hi == r)
        h = std::fmod((g - b) / (hi - lo), 6.f);
    else if (hi == g)
        h = (b - r) / (hi - lo) + 2.f;
    else
        h = (r - g) / (hi - lo) + 4.f;
    out.h = h * 60.f < 0.f ? h * 60.f + 360.f : h * 60.f;
    return out;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.f - d);
}

class PaletteScreenshotTest : public ScreensTest::ScreenFlowFixture {
protected:
    void SetUp() override {
        // The shipped level list, from the document cache packaged with the game.
        m_moreFactories = [](TNCore::Bootstrap::ServiceFactories& f) {
            f.server = [] { return std::make_unique<TNServer::Server>(); };
        };
        ScreenFlowFixture::SetUp();
    }
    void TearDown() override {
        if (m_world) Engine::RenderSystem::Attach(*m_world, nullptr);
        ScreenFlowFixture::TearDown();
    }

    /// Pixels of the play field (between the top and bottom HUD strips) whose hue lies within
    /// 9 degrees of `colour`'s, clearly coloured and not in shadow.
    int PixelsOfHue(const Engine::PixelImage& image, const Engine::Color& colour) const {
        const float hue = ToHsv(colour.r, colour.g, colour.b).h;
        int n = 0;
        for (int y = 180; y < 950; ++y)
            for (int x = 100; x < 620; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
                const Hsv p = ToHsv(image.rgba[i] / 255.f, image.rgba[i + 1] / 255.f,
                                    image.rgba[i + 2] / 255.f);
                if (p.s > 0.3f && p.v > 0.25f && HueDistance(p.h, hue) < 9.f) ++n;
            }
        return n;
    }
    Engine::PixelImage Frame() {
        Engine::PixelImage image;
        EXPECT_TRUE(m_gl->ReadPixels(image.rgba, image.width, image.height));
        return image;
    }
    std::string LevelScene() {
        Level* level = GameManager::Instance() ? GameManager::Instance()->CurrentLevel() : nullptr;
        return level ? level->gameObject()->scene()->name() : std::string();
    }
    /// Keeps the picture beside the test's output, to look at when the test fails.
    void Keep(const Engine::PixelImage& image, const std::string& name) {
        std::string error;
        Engine::ImageFile::WritePNG(
            std::filesystem::temp_directory_path() / ("vantro-palette-" + name + ".png"), image,
            &error);
    }

    std::shared_ptr<Engine::GLRenderBackend> m_gl;
};

TEST_F(PaletteScreenshotTest, TwoLevelsShowTheirOwnPalettesAndACutShowsTheCutFaceColour) {
    Boot();
    Engine::GLRenderBackend::Options o;
    o.offscreen = true;
    o.width = 720;
    o.height = 1280;
    std::string error;
    m_gl = Engine::GLRenderBackend::Create(o, &error);
    if (!m_gl) GTEST_SKIP() << "no OpenGL context could be created at all: " << error;
    Engine::RenderSystem::Attach(*m_world, m_gl);
    ASSERT_TRUE(StepUntil([this] { return !LevelScene().empty(); }));
    Step(10);
    const std::string first = LevelScene();
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    ASSERT_NE(palettes, nullptr);
    ASSERT_GE(palettes->PaletteCount(), 6);
    const ProjectPalette& p0 = *palettes->GetPalette(0);
    const ProjectPalette& p1 = *palettes->GetPalette(1);

    const Engine::PixelImage before = Frame();
    Keep(before, "level1");
    EXPECT_GT(PixelsOfHue(before, p0.Sliceable1), 2000)
        << "the first level's objects, in its palette";
    EXPECT_EQ(PixelsOfHue(before, p0.SliceableInside2), 0) << "no cut face before the cut";

    // The player's shot, with the drag that wins the level.
    const auto drags = TestSupport::ReadLevelDrags(TestSupport::ShippedLevelDragsFile());
    ASSERT_TRUE(drags.count(first)) << first;
    PlayerDrag::Across(drags.at(first).front()).Play([this] { Step(); });
    int capPixels = 0;
    Engine::PixelImage cut;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        Engine::PixelImage image = Frame();
        const int n = PixelsOfHue(image, p0.SliceableInside2);
        if (n > capPixels) {
            capPixels = n;
            cut = std::move(image);
        }
    }
    if (!cut.rgba.empty()) Keep(cut, "cut");
    EXPECT_GT(capPixels, 300) << "cut faces in the palette's cut-face colour";
    // The halves carry the cut-face material, in the palette's colours.
    int capMaterials = 0;
    for (Sliceable* piece : Engine::FindObjectsOfType<Sliceable>())
        if (auto* renderer = piece->GetComponent<Engine::MeshRenderer>())
            for (const auto& material : renderer->sharedMaterials())
                if (material && material->GetColor("_Colour1") == p0.SliceableInside1 &&
                    material->GetColor("_Colour2") == p0.SliceableInside2)
                    ++capMaterials;
    EXPECT_GT(capMaterials, 0);

    // The win brings the next level, in the second palette.
    ASSERT_TRUE(StepUntil([&] { return !LevelScene().empty() && LevelScene() != first; }, 900));
    Step(10);
    const Engine::PixelImage next = Frame();
    Keep(next, "level2");
    EXPECT_GT(PixelsOfHue(next, p1.Sliceable1), 2000) << "the second level's objects";
    EXPECT_LT(PixelsOfHue(next, p0.Sliceable1), 50) << "none in the first palette's colour";
    EXPECT_LT(PixelsOfHue(before, p1.Sliceable1), 50) << "and the other way round";
    // The field's ground differs too: the same spot, two colours.
    const std::size_t spot = (static_cast<std::size_t>(800) * 720 + 200) * 4;
    EXPECT_NE(std::vector<std::uint8_t>(before.rgba.begin() + spot, before.rgba.begin() + spot + 3),
              std::vector<std::uint8_t>(next.rgba.begin() + spot, next.rgba.begin() + spot + 3));
}

}  // namespace
