// Rendering figures: the render system's per-frame work on the null back end (what every
// headless frame pays), mesh validation and upload-sized work, strips and CPU skinning, and a
// whole offscreen OpenGL frame of the demo scene (Mesa llvmpipe here, so a CPU figure).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Installs a log sink that drops each message, so that log output neither costs time inside a
// measured loop nor breaks up the results table. Nothing here puts the earlier sink back, so
// benchmarks that run later in the process stay quiet too.
void Quiet() {
    Log::SetSink([](LogLevel, const std::string&) {});
}

// Boxes stand in rows of 20, so box 45 sits at x = 45 % 20 - 10 = -5 and y = 45 / 20 = 2. They
// share one cube mesh and one material.
void BoxesOnNullBackend(benchmark::State& state) {
    Quiet();
    World world;
    RenderSystem::Attach(world, std::make_shared<NullRenderBackend>());
    GameObject::Create("Cam")->AddComponent<Camera>()->transform()->SetPosition({0, 5, -30});
    auto material = Material::Create();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(
            {static_cast<float>(i % 20) - 10.f, static_cast<float>(i / 20), 0});
        go->AddComponent<MeshFilter>()->SetSharedMesh(MeshPrimitives::Shared(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // Ticked once, outside the loop, so the figure covers Render alone and not the world update.
    world.Tick(1.f / 60.f);
    for (auto _ : state) world.System<RenderSystem>().Render();
    state.counters["draws"] = world.System<RenderSystem>().stats().drawCalls;
}
BENCHMARK(BoxesOnNullBackend)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Writing the mesh's own bounds back leaves its data unchanged, so each pass validates the same
// mesh. The cost of that SetBounds call is part of the figure.
void ValidateLargeMesh(benchmark::State& state) {
    auto mesh = MeshPrimitives::Sphere(0.5f, 300, 250);
    for (auto _ : state) {
        mesh->SetBounds(mesh->bounds());  // an edit, so validation runs again
        benchmark::DoNotOptimize(mesh->Validate());
    }
    state.counters["vertices"] = mesh->vertexCount();
}
BENCHMARK(ValidateLargeMesh)->Unit(benchmark::kMicrosecond);

void RecalculateNormalsOfLargeMesh(benchmark::State& state) {
    auto mesh = MeshPrimitives::Sphere(0.5f, 300, 250);
    for (auto _ : state) mesh->RecalculateNormals();
}
BENCHMARK(RecalculateNormalsOfLargeMesh)->Unit(benchmark::kMicrosecond);

void AimLineStrip(benchmark::State& state) {
    Quiet();
    World world;
    RenderSystem::Attach(world, std::make_shared<NullRenderBackend>());
    GameObject::Create("Cam")->AddComponent<Camera>()->transform()->SetPosition({0, 0, -10});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    std::vector<glm::vec3> points;
    for (int i = 0; i < 100; ++i) points.emplace_back(std::sin(i * 0.1f), i * 0.05f, 0.f);
    // The points are set once, so the loop measures redrawing an unchanged line.
    line->SetPositions(points);
    line->SetWidthCurve(AnimationCurve::Linear(0, 0.2f, 1, 0.05f));
    for (auto _ : state) world.System<RenderSystem>().Render();
}
BENCHMARK(AimLineStrip)->Unit(benchmark::kMicrosecond);

void SkinTwoBoneMesh(benchmark::State& state) {
    Quiet();
    World world;
    GameObject* root = GameObject::Create("Rig");
    GameObject* b0 = GameObject::Create("B0", root->transform());
    GameObject* b1 = GameObject::Create("B1", root->transform());
    auto mesh = MeshPrimitives::Capsule();
    std::vector<BoneWeight> w(static_cast<std::size_t>(mesh->vertexCount()));
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Maps a height from -1..1 to a share for bone 1: y = 0.5 gives t = 0.75, so bone 0 gets
        // 0.25. The clamp keeps both shares within 0..1, and they sum to 1.
        float t = std::clamp((mesh->vertices()[i].y + 1.f) * 0.5f, 0.f, 1.f);
        w[i] = {0, 1, 0, 0, 1.f - t, t, 0.f, 0.f};
    }
    mesh->SetBoneWeights(w);
    // One bind pose per bone, in the order SetBones uses, because the weights refer to bones 0 and
    // 1 by index.
    mesh->SetBindposes({glm::mat4(1.f), glm::mat4(1.f)});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetBones({b0->transform(), b1->transform()});
    // Turns one bone away from its rest pose, so the blend has two different transforms to mix.
    b1->transform()->SetLocalEulerAngles({0, 0, 30});
    Mesh baked;
    for (auto _ : state) skin->BakeMesh(baked);
    state.counters["vertices"] = mesh->vertexCount();
}
BENCHMARK(SkinTwoBoneMesh)->Unit(benchmark::kMicrosecond);

void DemoFrameOffscreenGL(benchmark::State& state) {
    Quiet();
    // The last argument, 0, leaves a value already set in the environment alone. This has to
    // happen before the back end is created.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Assets::SetRoot(Engine::Assets::DefaultRoot());
    World world;
    Screen::SetSize(720, 1280);
    GLRenderBackend::Options o;
    o.offscreen = true;
    std::string error;
    std::shared_ptr<GLRenderBackend> gl = GLRenderBackend::Create(o, &error);
    // The scene is loaded only if the back end exists. On failure the function returns before the
    // timing loop.
    if (!gl || !SceneManager::LoadSceneNow("Demo")) {
        state.SkipWithError(("no GL context or demo scene: " + error).c_str());
        return;
    }
    RenderSystem::Attach(world, gl);
    world.Tick(1.f / 60.f);
    for (auto _ : state) world.System<RenderSystem>().Render();
    // Detaches the GL back end while the world and gl are both still alive.
    RenderSystem::Attach(world, nullptr);
}
BENCHMARK(DemoFrameOffscreenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
