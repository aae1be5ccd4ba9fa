// Physics figures the gameplay is held to: one fixed step of 200 dynamic boxes settling on a
// floor, 1,000 ray casts against that scene, and one capsule sweep that collects 15 hits (the
// projectile's buffer size), and a step of that scene with trigger volumes over the boxes.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

constexpr int BOXES = 200;
constexpr float STEP = 0.02f;

// A World with a floor and 200 boxes in two loose, slightly turned layers just above it, so
// that they fall, touch each other and settle.
struct BoxScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld* physics = nullptr;

    BoxScene() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> jitter(-0.15f, 0.15f);
        std::uniform_real_distribution<float> angle(0.f, 40.f);
        for (int i = 0; i < BOXES; ++i) {
            const int layer = i / 100, cell = i % 100;
            GameObject* box = GameObject::Create("Box");
            box->transform()->SetPosition({(cell % 10) * 1.2f - 6.f + jitter(rng),
                                           0.6f + layer * 1.1f,
                                           (cell / 10) * 1.2f - 6.f + jitter(rng)});
            box->transform()->SetEulerAngles({0, angle(rng), layer ? angle(rng) * 0.2f : 0.f});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
        }
        physics = PhysicsWorld::Current();
        physics->Flush();
    }
};

void BM_Step200BoxesSettling(benchmark::State& state) {
    auto scene = std::make_unique<BoxScene>();
    int steps = 0;
    for (auto _ : state) {
        // Settling is measured over its first 1.2 s, where every box is awake and in contact.
        if (steps == 60) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<BoxScene>();
            steps = 0;
            state.ResumeTiming();
        }
        scene->physics->Step(STEP);
        ++steps;
    }
    state.SetItemsProcessed(state.iterations() * BOXES);
}
BENCHMARK(BM_Step200BoxesSettling)->Unit(benchmark::kMicrosecond);

void BM_1000RaycastsAgainstTheSettledScene(benchmark::State& state) {
    BoxScene scene;
    for (int i = 0; i < 60; ++i) scene.physics->Step(STEP);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-8.f, 8.f);
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        // Half straight down onto the boxes, half sideways through them.
        if (i % 2 == 0)
            rays.push_back({{spread(rng), 10.f, spread(rng)}, {0, -1, 0}});
        else
            rays.push_back({{-20.f, 0.4f + (spread(rng) + 8.f) * 0.1f, spread(rng)},
                            {1, 0, 0.05f * spread(rng)}});
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000RaycastsAgainstTheSettledScene)->Unit(benchmark::kMicrosecond);

void BM_CapsuleSweepWith15Hits(benchmark::State& state) {
    BoxScene scene;
    for (int i = 0; i < 60; ++i) scene.physics->Step(STEP);
    // Fifteen small static pieces in the projectile's plane, above the boxes.
    for (int i = 0; i < 15; ++i) {
        GameObject* piece = GameObject::Create("Piece");
        piece->transform()->SetPosition({-7.f + i, 4.f, 0.1f});
        piece->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    }
    std::array<RaycastHit, 15> hits;
    int count = 0;
    for (auto _ : state) {
        count =
            Physics::CapsuleCastNonAlloc({-9.f, 4.f, 0.1f}, {-8.5f, 4.f, 0.1f}, 0.13f, {1, 0, 0},
                                         hits.data(), static_cast<int>(hits.size()), 16.f);
        benchmark::DoNotOptimize(count);
    }
    if (count != 15) state.SkipWithError("the sweep did not collect 15 hits");
    state.counters["hits"] = count;
}
BENCHMARK(BM_CapsuleSweepWith15Hits)->Unit(benchmark::kMicrosecond);

enum class Volumes { None, Primitives, Hulls };

// Counts the trigger pairs a volume stays in.
class StayCounter : public Behaviour {
public:
    void OnTriggerStay(Collider*) override { ++stays; }
    static inline long stays = 0;
};

// One step of the settled scene with 28 trigger volumes among the boxes (16 flat boxes, 8
// spheres and 4 capsules, or as many convex hulls of a cube), each overlapping a few boxes.
void BM_StepWithTriggers(benchmark::State& state) {
    const auto volumes = static_cast<Volumes>(state.range(0));
    BoxScene scene;
    for (int i = 0; i < 60; ++i) scene.physics->Step(STEP);
    auto mesh = MeshPrimitives::Create(PrimitiveType::Cube);
    for (int i = 0; volumes != Volumes::None && i < 28; ++i) {
        GameObject* volume = GameObject::Create("Volume");
        const float x = (i % 7) * 2.f - 6.f, z = (i / 7) * 3.f - 5.f;
        volume->transform()->SetPosition({x, 0.6f, z});
        Collider* collider = nullptr;
        if (volumes == Volumes::Hulls) {
            volume->transform()->SetLocalScale({1.8f, 1.f, 1.8f});
            auto* hull = volume->AddComponent<MeshCollider>();
            hull->SetSharedMesh(mesh);
            hull->SetConvex(true);
            collider = hull;
        } else if (i < 16) {
            auto* box = volume->AddComponent<BoxCollider>();
            box->SetSize({1.8f, 1.f, 1.8f});
            collider = box;
        } else if (i < 24) {
            auto* sphere = volume->AddComponent<SphereCollider>();
            sphere->SetRadius(0.9f);
            collider = sphere;
        } else {
            auto* capsule = volume->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(2.f);
            capsule->SetDirection(0);
            collider = capsule;
        }
        collider->SetIsTrigger(true);
        volume->AddComponent<StayCounter>();
    }
    scene.physics->Flush();
    scene.physics->Step(STEP);
    StayCounter::stays = 0;
    for (auto _ : state) scene.physics->Step(STEP);
    state.counters["pairs"] = static_cast<double>(StayCounter::stays) / state.iterations();
}
BENCHMARK(BM_StepWithTriggers)
    ->ArgName("volumes")
    ->Arg(static_cast<int>(Volumes::None))
    ->Arg(static_cast<int>(Volumes::Primitives))
    ->Arg(static_cast<int>(Volumes::Hulls))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
