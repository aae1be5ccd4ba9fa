// The UI drawn through the render back ends: over the cameras, batched by texture, clipped on
// the vertices; on the real OpenGL back end the pixels show it.

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

using namespace Engine;

namespace EngineTest {
namespace {

// Cutting a quad moves its corners and shifts the texture coordinates by the same share. The left
// edge goes from 0 to 50 of 100, so u starts at 0.5; the upper edge drops from 50 to 25, so v ends
// at 0.5.
TEST(UiRenderClip, QuadsAreCutToTheirClipWithTextureCoordinatesFollowing) {
    UIDrawList list;
    UIQuad& q = list.AddRect({0, 0}, {100, 50}, {0, 0}, {1, 1}, Color::White(), nullptr);
    q.clip = {50, 0, 100, 25};
    ASSERT_TRUE(UIRenderer::Clip(q));
    EXPECT_EQ(q.position[0], glm::vec2(50, 0));
    EXPECT_EQ(q.position[2], glm::vec2(100, 25));
    EXPECT_EQ(q.uv[0], glm::vec2(0.5f, 0));
    EXPECT_EQ(q.uv[2], glm::vec2(1, 0.5f));
    // A copy of the quad already cut above. Its new clip shares no area with it, and Clip answers
    // that by returning false.
    UIQuad outside = list.quads[0];
    outside.clip = {200, 200, 10, 10};
    EXPECT_FALSE(UIRenderer::Clip(outside));
}

class UiRenderNull : public UiFixture {
protected:
    // The base SetUp goes first, because it makes the world that the back end is attached to. The
    // extra camera gives the tests a world pass to tell apart from the UI pass.
    void SetUp() override {
        UiFixture::SetUp();
        m_backend = std::make_shared<NullRenderBackend>();
        RenderSystem::Attach(*m_world, m_backend);
        GameObject::Create("Cam")->AddComponent<Camera>();
    }
    std::shared_ptr<NullRenderBackend> m_backend;
};

// Draw order follows the order of creation here, so C cannot join the batch of A and B although it
// has the same texture: the label lies between them.
TEST_F(UiRenderNull, TheUiDrawsAfterTheCamerasInOneScreenSpacePass) {
    MakeRect("A", m_canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    MakeRect("B", m_canvas, {20, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    auto* t = MakeRect("Label", m_canvas, {0, 100}, {300, 50})->gameObject()->AddComponent<Text>();
    t->SetText("Go");
    MakeRect("C", m_canvas, {40, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    Step();
    ASSERT_EQ(m_backend->cameras().size(), 2u);  // the world's camera, then the UI pass
    const CameraState& ui = m_backend->cameras()[1];
    // Clearing depth alone keeps the colours the world's camera has drawn.
    EXPECT_EQ(ui.clear, CameraClearFlags::Depth);
    EXPECT_EQ(ui.viewport, glm::ivec4(0, 0, 720, 1280));
    // Runs of one texture: two plain images, the glyphs, the last image.
    EXPECT_EQ(UISystem::Current()->drawCalls(), 3);
    // Asserted, not just expected, since the next check indexes into the list.
    ASSERT_EQ(m_backend->draws().size(), 3u);
    EXPECT_EQ(m_backend->draws()[0].shader, "Sprites/Default");
    // Pixel corners map through the UI pass's projection onto the screen.
    const glm::vec4 corner = ui.projection * glm::vec4(720, 1280, 0, 1);
    // The far screen corner has to land on 1, 1 in clip space. It is compared without dividing by
    // w, which holds for an orthographic projection.
    EXPECT_NEAR(corner.x, 1.f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.f, 1e-5f);
}

// With no graphics on the canvas the UI pass is left out entirely, so the one camera recorded is
// the world's.
TEST_F(UiRenderNull, NothingIsDrawnForAnEmptyUi) {
    Step();
    EXPECT_EQ(m_backend->cameras().size(), 1u);
    EXPECT_EQ(UISystem::Current()->drawCalls(), 0);
}

constexpr int W = 60, H = 100;

class UiRenderGL : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(W, H);
        // Scaling to the 720 x 1280 reference would shrink everything on this small screen. At
        // constant pixel size one canvas unit stays one pixel, so rectangles and sampled pixels
        // share coordinates.
        m_canvas->m_scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        GLRenderBackend::Options o;
        o.offscreen = true;
        o.width = W;
        o.height = H;
        std::string error;
        auto gl = GLRenderBackend::Create(o, &error);
        // Skipping here leaves the test body out, but TearDown still runs and must cope with a
        // null m_gl.
        if (!gl) GTEST_SKIP() << "no OpenGL context could be created: " << error;
        m_gl = std::shared_ptr<GLRenderBackend>(std::move(gl));
        RenderSystem::Attach(*m_world, m_gl);
        auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->SetBackgroundColor(Color(0, 0, 1, 1));
    }
    // The screen size is static and would leak into later tests, so it is put back. The world goes
    // before m_gl, so the back end is still alive while the world is destroyed.
    void TearDown() override {
        Screen::SetSize(720, 1280);
        if (m_world) m_world.reset();
        m_gl.reset();
        UiFixture::TearDown();
    }
    /// Pixel at x, y from the bottom-left of the last frame.
    glm::ivec4 At(int x, int y) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(m_gl->ReadPixels(px, w, h));
        if (w != W || h != H) return glm::ivec4(-1);
        // Rows come top first, hence the flip. At(10, 10) reads row 89, pixel 89 * 60 + 10 = 5350,
        // byte 21400.
        const std::uint8_t* p = &px[static_cast<std::size_t>((H - 1 - y) * W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::shared_ptr<GLRenderBackend> m_gl;
};

TEST_F(UiRenderGL, ImagesCoverTheWorldBlendedAndClipped) {
    auto* red = MakeRect("Red", m_canvas, {0, 0}, {30, 50})->gameObject()->AddComponent<Image>();
    red->SetColor({1, 0, 0, 1});
    auto* half = MakeRect("Half", m_canvas, {30, 0}, {30, 50})->gameObject()->AddComponent<Image>();
    half->SetColor({1, 1, 1, 0.5f});
    // The mask covers x 0 to 20 and y 60 to 80, while its child reaches x = 60. The point 40, 70
    // is thus inside the image but outside the mask.
    RectTransform* view = MakeRect("View", m_canvas, {0, 60}, {20, 20});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeRect("Big", view, {0, 0}, {60, 40})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor({0, 1, 0, 1});
    Step();
    const glm::ivec4 r = At(10, 10);
    EXPECT_GT(r.r, 240);
    EXPECT_LT(r.b, 15);
    const glm::ivec4 blend = At(45, 10);  // half white over the blue background
    // Red is 0.5 * 255 + 0.5 * 0, about 128; blue is 255 from both sides and stays full.
    EXPECT_NEAR(blend.r, 128, 8);
    EXPECT_GT(blend.b, 240);
    EXPECT_GT(At(10, 70).g, 240);  // inside the mask
    EXPECT_LT(At(40, 70).g, 15);   // the image goes on, the mask stops it
    EXPECT_GT(At(40, 70).b, 240);
}

TEST_F(UiRenderGL, TextLeavesGlyphPixels) {
    auto* t = MakeRect("Label", m_canvas, {0, 20}, {60, 60})->gameObject()->AddComponent<Text>();
    t->SetText("W");
    t->SetFontSize(50);
    t->SetColor({1, 1, 0, 1});
    t->SetAlignment(TextAnchor::MiddleCenter);
    Step();
    int lit = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 0; x < W; ++x) {
            const glm::ivec4 p = At(x, y);
            // Counts nearly pure yellow only, so blended glyph edges are left out.
            if (p.r > 200 && p.g > 200 && p.b < 60) ++lit;
        }
    }
    EXPECT_GT(lit, 50);
    // A solid box instead of a glyph would light all 3600 pixels of the label and fail here, just
    // as an empty label fails the lower bound.
    EXPECT_LT(lit, 60 * 60 / 2);
}

}  // namespace
}  // namespace EngineTest
