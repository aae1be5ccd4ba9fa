/*
 * Checks what the render system decides to draw, without a GPU, by reading the calls that a
 * recording back end received. Each test builds a few boxes and cameras, steps the world and then
 * looks at the recorded draws, cameras and clears, the frame statistics and the logged errors.
 * Each box's material carries the box's name, which is how a recorded draw is traced back to its
 * object. The recorded lists describe the latest frame, so they must be read after a Step and
 * before the next one.
 */
#include <algorithm>

#include "EngineTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// The world is given its render system in SetUp, before any test adds a camera or a box. m_system
// borrows the object that Attach returns.
class RenderNullBackendTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_backend = std::make_shared<NullRenderBackend>();
        m_system = &RenderSystem::Attach(*m_world, m_backend);
    }
    // From the default place at z = -10 the camera looks towards +z, so boxes around the origin
    // are in view and one at z = -30 is behind it.
    Camera* AddCamera(const glm::vec3& position = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }
    // Passing nullptr as the material leaves the renderer with none assigned. The default material
    // is created per call, which matters because SetName below would otherwise rename the material
    // of an earlier box.
    MeshRenderer* AddBox(const std::string& name, const glm::vec3& position,
                         std::shared_ptr<Material> material = Material::Create()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(MeshPrimitives::Shared(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        if (material) {
            material->SetName(name);
            r->SetSharedMaterial(material);
        }
        return r;
    }
    // Counts messages, not occurrences: a message that holds the text twice adds one, since each
    // comparison yields 0 or 1.
    int ErrorsContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& e : Errors()) n += e.find(text) != std::string::npos;
        return n;
    }

    std::shared_ptr<NullRenderBackend> m_backend;
    RenderSystem* m_system = nullptr;
};

}  // namespace

// The five boxes cover the ways to be left out. Two are drawn, one is culled as out of view, and
// the disabled and inactive ones are not even counted as culled.
TEST_F(RenderNullBackendTest, DrawsEveryVisibleEnabledRendererOncePerCamera) {
    AddCamera();
    AddBox("A", {0, 0, 0});
    AddBox("B", {2, 0, 0});
    AddBox("Behind", {0, 0, -30});
    AddBox("Disabled", {0, 1, 0})->SetEnabled(false);
    AddBox("Inactive", {0, -1, 0})->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(m_backend->draws().size(), 2u);
    EXPECT_EQ(m_system->stats().drawCalls, 2);
    // Two cubes of 12 triangles each.
    EXPECT_EQ(m_system->stats().triangles, 24);
    EXPECT_EQ(m_system->stats().culled, 1);
    EXPECT_EQ(m_backend->framesEnded(), 1);

    // The box at z = -30 is behind this camera too, so each camera draws A and B.
    Camera* second = AddCamera({0, 0, -20});
    second->SetDepth(1.f);
    second->SetClearFlags(CameraClearFlags::Depth);
    Step();
    EXPECT_EQ(m_backend->draws().size(), 4u) << "each camera draws the scene";
    ASSERT_EQ(m_backend->cameras().size(), 2u);
    EXPECT_EQ(m_backend->cameras()[1].clear, CameraClearFlags::Depth) << "higher depth draws later";
    // The total runs across frames, 2 from the first and 4 from the second, while draws() holds
    // only the 4 of the latest.
    EXPECT_EQ(m_backend->totalDrawCalls(), 6);
}

// Takes one mesh through a bad state, a different bad state and a good one. A report is tied to a
// change of the mesh, so a lasting fault does not fill the log on every frame.
TEST_F(RenderNullBackendTest, MeshesFailingValidationAreNotDrawnAndReportedOncePerChange) {
    AddCamera();
    MeshRenderer* r = AddBox("Broken", {0, 0, 0});
    auto broken = MeshPrimitives::Cube();
    broken->SetName("BrokenCube");
    broken->SetNormals({{0, 1, 0}});
    r->GetComponent<MeshFilter>()->SetSharedMesh(broken);
    AddBox("Fine", {1, 0, 0});
    // Three frames with the same fault must give one message, yet the rejected count still reads 1
    // because the statistics cover a single frame.
    Step(3);
    EXPECT_EQ(m_backend->draws().size(), 1u);
    EXPECT_EQ(m_backend->draws()[0].material, "Fine");
    EXPECT_EQ(m_system->stats().rejectedMeshes, 1);
    EXPECT_EQ(ErrorsContaining(
                  "Mesh 'BrokenCube' was not uploaded: normals has 1 entries for 24 vertices"),
              1);

    std::vector<glm::vec3> v = broken->vertices();
    v[3].x = std::numeric_limits<float>::quiet_NaN();
    // Removes the wrong normals first, so that the only fault left is the vertex that is not
    // finite.
    broken->SetNormals({});
    broken->SetVertices(v);
    Step();
    EXPECT_EQ(ErrorsContaining("vertex 3 is not finite"), 1) << "a new problem is reported again";
    v[3].x = 0.5f;
    broken->SetVertices(v);
    // Gives the mesh one normal per vertex again, to fit the mended positions.
    broken->RecalculateNormals();
    Step();
    EXPECT_EQ(m_backend->draws().size(), 2u) << "a mended mesh is drawn";
}

// Four draws are expected from three boxes, as the split cube draws once for each submesh.
TEST_F(RenderNullBackendTest, MissingMaterialsAndShadersDrawWithTheErrorShader) {
    AddCamera();
    MeshRenderer* none = AddBox("NoMaterial", {0, 0, 0}, nullptr);
    AddBox("BadShader", {1, 0, 0}, Material::Create("Nope/Nothing"));
    // Two submeshes and one material: the second draws with the error shader, never past the list.
    auto two = MeshPrimitives::Cube();
    two->SetName("TwoParts");
    auto all = two->GetTriangles(0);
    two->SetSubMeshCount(2);
    // A cube has 12 triangles and so 36 indices. The first 18 go to submesh 0 and the other 18 to
    // submesh 1, each a whole number of triangles.
    two->SetTriangles(std::vector<std::uint32_t>(all.begin(), all.begin() + 18), 0);
    two->SetTriangles(std::vector<std::uint32_t>(all.begin() + 18, all.end()), 1);
    MeshRenderer* split = AddBox("Split", {-1, 0, 0});
    split->GetComponent<MeshFilter>()->SetSharedMesh(two);
    Step();
    ASSERT_EQ(m_backend->draws().size(), 4u);
    std::vector<std::string> shaders;
    // Each draw is flattened to "material:shader:submesh". A missing material leaves the first
    // part empty, while a material with an unknown shader keeps its name.
    for (const auto& d : m_backend->draws())
        shaders.push_back(d.material + ":" + d.shader + ":" + std::to_string(d.subMesh));
    auto has = [&](const std::string& s) {
        return std::find(shaders.begin(), shaders.end(), s) != shaders.end();
    };
    EXPECT_TRUE(has(":Hidden/Error:0")) << none->name();
    EXPECT_TRUE(has("BadShader:Hidden/Error:0"));
    EXPECT_TRUE(has("Split:Standard:0"));
    EXPECT_TRUE(has(":Hidden/Error:1"));
    EXPECT_EQ(ErrorsContaining("no shader named 'Nope/Nothing'"), 1);
}

// Blending needs what lies behind to be drawn already. From the camera at z = -10 the glass boxes
// are 5, 30 and 50 away, so distance alone would put LateGlass first among them. Its sorting order
// of 5 outranks distance and puts it last.
TEST_F(RenderNullBackendTest, TransparentItemsDrawAfterOpaqueOnesFarToNear) {
    AddCamera();
    AddBox("NearGlass", {0, 0, -5}, Material::Create("Sprites/Default"));
    AddBox("FarGlass", {0, 0, 20}, Material::Create("Sprites/Default"));
    AddBox("Solid", {0, 0, 0});
    AddBox("LateGlass", {0, 0, 40}, Material::Create("Sprites/Default"))->SetSortingOrder(5);
    Step();
    std::vector<std::string> order;
    for (const auto& d : m_backend->draws()) order.push_back(d.material);
    EXPECT_EQ(order, (std::vector<std::string>{"Solid", "FarGlass", "NearGlass", "LateGlass"}));
}

// Checks the settings as the back end receives them with each camera, the scene's ambient light
// included.
TEST_F(RenderNullBackendTest, CamerasCarryTheirClearColourAndTheSceneLighting) {
    Camera* cam = AddCamera();
    cam->SetBackgroundColor(Color(0.1f, 0.2f, 0.3f));
    RenderSettings::SetAmbientLight(Color(0.5f, 0, 0));
    Step();
    ASSERT_EQ(m_backend->cameras().size(), 1u);
    EXPECT_EQ(m_backend->cameras()[0].background, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m_backend->cameras()[0].ambient, Color(0.5f, 0, 0));
    EXPECT_EQ(m_backend->cameras()[0].viewport,
              glm::ivec4(0, 0, Screen::Width(), Screen::Height()));

    // The cameras list is rebuilt every frame, so it is empty once the only camera is inactive,
    // and a plain clear takes its place.
    cam->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(m_backend->cameras().empty());
    EXPECT_EQ(m_backend->clears().size(), 1u)
        << "with no camera the target is cleared, not left stale";
}

// This world gets no Attach call. Ticking it with a camera present must work and must not add a
// render system by itself.
TEST_F(RenderNullBackendTest, AWorldWithoutABackEndDrawsNothing) {
    auto world = std::make_unique<World>();
    GameObject::Create("Cam")->AddComponent<Camera>();
    world->Tick(0.016f);
    EXPECT_EQ(world->FindSystem<RenderSystem>(), nullptr);
}
