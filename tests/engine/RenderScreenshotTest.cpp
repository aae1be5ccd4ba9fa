// The demo scene drawn offscreen through OpenGL and written as a PNG, as `vantro --screenshot`
// does. It must run wherever the tests run: the test environment selects SDL's offscreen video
// driver, which needs no display.

#include <filesystem>
#include <set>

#include "EngineTestSupport.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "support/SourcePaths.h"

using namespace Engine;
using namespace EngineTest;

using RenderScreenshotTest = EngineFixture;

// Sends one real frame through a full round trip: drawn, read back, written, read again and
// compared byte for byte.
TEST_F(RenderScreenshotTest, DemoSceneBecomesAValidPngThatIsNotOneColour) {
    ASSERT_TRUE(Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
    ASSERT_TRUE(SceneManager::CanLoadScene("Demo"));
    // The Screen has the same size as the offscreen target below, because the camera's viewport is
    // taken from the Screen.
    Screen::SetSize(180, 320);
    GLRenderBackend::Options o;
    o.offscreen = true;
    o.width = 180;
    o.height = 320;
    std::string error;
    std::shared_ptr<GLRenderBackend> gl = GLRenderBackend::Create(o, &error);
    if (!gl) GTEST_SKIP() << "no OpenGL context could be created at all: " << error;
    RenderSystem::Attach(*m_world, gl);
    ASSERT_NE(SceneManager::LoadSceneNow("Demo"), nullptr);
    Step(3);
    EXPECT_GT(m_world->System<RenderSystem>().stats().drawCalls, 3);
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    PixelImage frame;
    ASSERT_TRUE(gl->ReadPixels(frame.rgba, frame.width, frame.height));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("vantro-demo-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(ImageFile::WritePNG(file, frame, &error)) << error;

    PixelImage back;
    ASSERT_TRUE(ImageFile::Read(file, back, &error)) << error;
    // The image is in memory by now, so the file can go before the comparisons start.
    std::filesystem::remove(file);
    EXPECT_EQ(back.width, 180);
    EXPECT_EQ(back.height, 320);
    EXPECT_EQ(back.rgba, frame.rgba) << "the PNG holds exactly the frame";
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < back.rgba.size(); i += 4) {
        // Packs red, green and blue into one number, so the set holds distinct colours. Bytes 1, 2
        // and 3 give 1 + 512 + 196608 = 197121. Alpha is left out, so pixels differing only in
        // alpha count as one colour.
        colours.insert(back.rgba[i] | back.rgba[i + 1] << 8 | back.rgba[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 20u) << "a lit scene, not a single colour";
    Screen::SetSize(720, 1280);
    // Detaches the back end while the local gl still holds it, so the context outlives its use by
    // the world.
    RenderSystem::Attach(*m_world, nullptr);
}

// Every refusal has to return false, and a missing file must be named in the error text.
TEST(RenderImageFile, RefusesEmptyImagesAndUnreadableFiles) {
    std::string error;
    EXPECT_FALSE(ImageFile::WritePNG(std::filesystem::temp_directory_path() / "vantro-empty.png",
                                     PixelImage{}, &error));
    EXPECT_FALSE(error.empty());
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes. With only 10, a writer that trusted the stated
    // size would read past the buffer.
    PixelImage wrong{4, 4, std::vector<std::uint8_t>(10)};
    EXPECT_FALSE(ImageFile::WritePNG(std::filesystem::temp_directory_path() / "vantro-wrong.png",
                                     wrong, &error));
    PixelImage out;
    EXPECT_FALSE(ImageFile::Read("/nonexistent/nothing.png", out, &error));
    EXPECT_NE(error.find("nothing.png"), std::string::npos);
}
