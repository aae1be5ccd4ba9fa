// Draws small scenes through the real OpenGL back end into an offscreen target and reads the
// pixels back. The test environment selects SDL's offscreen video driver, which gives a GL
// context without a display.

#define GL_GLEXT_PROTOTYPES 1

#include <GL/glcorearb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// The size of both the Screen and the offscreen target. The tests address pixels relative to W / 2
// and H / 2, here column 30 and row 50, and their offsets in rows depend on this height.
constexpr int W = 60, H = 100;

// Channels are ints so that At can return -1, which no real channel value can equal, when the
// frame has the wrong size.
struct Pixel {
    int r, g, b, a;
};

class RenderGLTest : public EngineFixture {
protected:
    // Creates the context before anything is attached or drawn. When that fails the test is
    // skipped and its body does not run, but TearDown still does, with m_gl null. The camera
    // stands at z = -5 and looks towards +z, so objects at the origin land in the middle of the
    // picture.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(W, H);
        GLRenderBackend::Options o;
        o.offscreen = true;
        o.width = W;
        o.height = H;
        std::string error;
        auto gl = GLRenderBackend::Create(o, &error);
        if (!gl) GTEST_SKIP() << "no OpenGL context could be created: " << error;
        m_gl = std::shared_ptr<GLRenderBackend>(std::move(gl));
        RenderSystem::Attach(*m_world, m_gl);
        GameObject* cam = GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 0, -5});
        m_camera = cam->AddComponent<Camera>();
        m_camera->SetBackgroundColor(Color(0, 0, 0, 1));
    }
    // Screen is static state shared with other tests, so its size is put back. The order of the
    // two resets matters: the world goes while m_gl still keeps the context alive.
    void TearDown() override {
        Screen::SetSize(720, 1280);
        if (m_world) m_world.reset();  // renderers go before the context
        m_gl.reset();
        EngineFixture::TearDown();
    }
    // Any mesh can be passed in, not only a cube. Default arguments are evaluated at each call, so
    // the cube is requested anew each time.
    MeshRenderer* AddCube(std::shared_ptr<Material> material, const glm::vec3& position = {0, 0, 0},
                          std::shared_ptr<Mesh> mesh = MeshPrimitives::Cube()) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    /// Pixel at x, y from the top-left of the last frame.
    Pixel At(int x, int y) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        // This is EXPECT because GoogleTest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(m_gl->ReadPixels(px, w, h));
        // Guards the index below: with another frame size the offset could point at the wrong
        // pixel or past the end of the buffer.
        if (w != W || h != H) return {-1, -1, -1, -1};
        // Rows are stored from the top with four bytes a pixel. For At(30, 50) the offset is (50 *
        // 60 + 30) * 4 = 12120.
        const std::uint8_t* p = &px[static_cast<std::size_t>(y * W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::shared_ptr<GLRenderBackend> m_gl;
    Camera* m_camera = nullptr;
};

}  // namespace

// Uses an unlit shader so that the expected colour is exact and does not depend on any light.
TEST_F(RenderGLTest, ClearsToTheBackgroundAndDrawsAnUnlitCubeInTheMiddle) {
    auto red = Material::Create("Unlit/Color");
    red->SetColor(Color(1, 0, 0));
    AddCube(red);
    Step();
    Pixel centre = At(W / 2, H / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    Pixel corner = At(1, 1);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "the background is black";
    EXPECT_NE(m_gl->description().find("OpenGL"), std::string::npos);
    // Desktop GL 4.3 and later take GLSL ES 3.00, the phone's dialect: the shaders must build as
    // it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // atof reads the leading number, so "4.6.0 ..." gives 4.6. A version text that starts with
    // letters, as OpenGL ES reports it, gives 0 and leaves the dialect unchecked.
    if (version && std::atof(version) >= 4.3) {
        EXPECT_EQ(m_gl->dialect(), "#version 300 es");
    }
}

// Follows an image through the whole path: written as PNG, decoded from memory, uploaded, drawn
// and read back. A vertical flip missing or doubled anywhere would swap red and blue.
TEST_F(RenderGLTest, TexturesArriveRightWayUpAndTintedByTheMaterial) {
    // A 2 x 2 image: the top row red, the bottom row blue, through a real PNG.
    PixelImage img{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
    // The process id keeps test processes running at the same time from using each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("vantro-tex-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(ImageFile::WritePNG(file, img, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed, or the line would declare a
    // function instead of a string.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    auto tex = Texture2D::Decode(bytes.data(), bytes.size(), "twoRows", &error);
    ASSERT_NE(tex, nullptr) << error;
    // Index 2 is the blue byte of the first stored pixel. The PNG's first row is red, so 255 here
    // proves that decoding turned the rows over.
    EXPECT_EQ(tex->pixels()[2], 255) << "the first stored row is the image's bottom (blue)";
    EXPECT_EQ(Texture2D::Decode("not a png", 9, "junk"), nullptr);

    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(tex);
    // White leaves the texture's colours unchanged when the tint is multiplied in.
    mat->SetColor(Color(1, 1, 1));
    AddCube(mat, {0, 0, 0}, MeshPrimitives::Quad(glm::vec2(2.f)));
    Step();
    // Rows 42 and 58 are equally far from the middle, one in each half of the quad. The bounds
    // below are loose, so slight mixing of the two rows is tolerated.
    Pixel top = At(W / 2, H / 2 - 8), bottom = At(W / 2, H / 2 + 8);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
}

// Compares red with blue inside each pixel rather than exact values, so the overall brightness of
// the lighting does not matter.
TEST_F(RenderGLTest, LitShaderGradesFromColourOneAtTheTopToColourTwoAtTheBottom) {
    auto lit = Material::Create("Standard");
    lit->SetColor("_Colour1", Color(1, 0, 0));
    lit->SetColor("_Colour2", Color(0, 0, 1));
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    AddCube(lit);
    Step();
    // The cube spans about a fifth of the height around the centre.
    Pixel top = At(W / 2, H / 2 - 6);
    // At about a fifth of 100 rows the cube covers roughly rows 40 to 60, so rows 44 and 56 both
    // lie on it.
    Pixel bottom = At(W / 2, H / 2 + 6);
    EXPECT_GT(top.r, top.b) << "upper part leans to _Colour1";
    EXPECT_GT(bottom.b, bottom.r) << "lower part leans to _Colour2";
}

// Puts two kinds of bad input in one scene: an unknown shader must show up in a glaring colour,
// while a mesh with bad indices must not reach the GPU.
TEST_F(RenderGLTest, MissingShaderDrawsMagentaAndAnInvalidMeshIsNotUploaded) {
    AddCube(Material::Create("Does/Not/Exist"));
    auto broken = MeshPrimitives::Cube();
    // Index 999 lies far beyond the cube's 24 vertices. Handing it to OpenGL would read outside
    // the vertex buffer.
    broken->SetTriangles(std::vector<std::uint32_t>{0, 1, 999});
    auto fine = Material::Create("Unlit/Color");
    AddCube(fine, {0, 1.5f, 0}, broken);
    Step();
    Pixel centre = At(W / 2, H / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    // Taken after the first frame, when the good cube has been uploaded, so a second frame with no
    // changes must leave the number as it is.
    const int uploads = m_gl->uploads();
    Step();
    EXPECT_EQ(m_gl->uploads(), uploads) << "unchanged meshes are not uploaded again";
    Pixel above = At(W / 2, H / 2 - 15);
    EXPECT_EQ(above.r + above.g + above.b, 0) << "the broken mesh drew nothing";
}

TEST_F(RenderGLTest, DrawsMeshesWith32BitIndices) {
    // A sphere fine enough to need more than 65535 vertices.
    auto big = MeshPrimitives::Sphere(0.5f, 300, 250);
    // These two checks keep the test meaningful. With fewer vertices the mesh could use 16-bit
    // indices, and the green pixel would say nothing about the 32-bit path.
    ASSERT_GT(big->vertexCount(), Mesh::MAX_16BIT_VERTICES);
    ASSERT_EQ(big->indexFormat(), IndexFormat::UInt32);
    auto green = Material::Create("Unlit/Color");
    green->SetColor(Color(0, 1, 0));
    AddCube(green, {0, 0, 0}, big);
    Step();
    Pixel centre = At(W / 2, H / 2);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);
}
