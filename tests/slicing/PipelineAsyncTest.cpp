// The thread-pool slice path: queue order, hand-over, re-enable, worker hook and failures.
// Tries are finished by hand where the order matters, so no test depends on thread timing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/engine/GvSliceableObjectBase.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/StaticComponentManager.h"
#include "support/LogCapture.h"
#include "support/SliceTestMeshes.h"

namespace PipelineAsyncTest {

using namespace Gorvane::ObjectSlicer;

/// A sliceable whose worker items are held for the test to finish in any order (or, with
/// `usePool`, run on the real thread pool). Its hook records the thread it ran on.
class HeldSliceable final : public GvSliceableObjectBase {
public:
    // Read in StartWorker at the moment a try is handed over, so a test sets it before it calls
    // Slice or Queue. Left false, a try waits in `held` until the test finishes it.
    bool usePool = false;
    // Read in PrepareData, so it decides the fate of requests made after it is set. A try that is
    // already prepared keeps the component manager it was given.
    bool failOnWorker = false;
    // Tries in the order they were handed over. Entries stay here after they are applied or
    // dropped, so an index keeps its meaning for the whole test: the third queued try is `held[2]`
    // even when the first two were thrown away.
    std::vector<std::shared_ptr<SliceTry>> held;
    // Filled on whichever thread dissects, without a lock, so a test reads it once the callback
    // has told that the try is over.
    std::vector<std::thread::id> hookThreads;
    // Counts unsliced outcomes as well as sliced ones.
    int finishedCount = 0;

    /// Queues a try without the one-pending-try rule of Slice, to drive the queue itself.
    void Queue(const GvPlane& plane, GvSliceCallback cb) {
        // The optional is dereferenced unchecked because PrepareData below returns a value on both
        // of its paths. Going straight to StartSlice lets two tries wait at the same time, which
        // the ordering tests need.
        StartSlice(*PrepareData(plane), nullptr, std::move(cb));
    }
    /// Dissects held try `i` here and marks it finished.
    void Finish(std::size_t i) {
        // The cut runs on the calling thread, so its result is complete before the flag goes up.
        // The order matters: the frame step takes a finished flag as leave to apply the result. No
        // callback comes from here, since that waits for the next frame.
        Work(*held[i], this);
        held[i]->SetFinished(true);
    }

protected:
    /// Throws on the dissecting thread once the meshes are cut.
    class FailingManager final : public IComponentManager {
    public:
        // Claims success, so that the throw in the worker hook is the one failure this manager
        // brings in.
        bool Success() const override { return true; }
        void OnSlicedWorkerThread(std::vector<std::unique_ptr<SliceTryItem>>&) override {
            // The failure test searches the error log for this text, so the two must change
            // together.
            throw std::runtime_error("collider cut failed");
        }
        void OnSlicedMainThread(Engine::GameObject*, Engine::GameObject*,
                                const std::vector<Engine::Renderer*>&,
                                const std::vector<Engine::Renderer*>&) override {}
    };

    // Runs once for each request and takes a snapshot: the plane, and a manager built from the
    // colliders found on the object and its children at that moment. The manager is chosen here
    // and not on the worker, so a test can switch `failOnWorker` between two requests.
    std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) override {
        GvSliceTryData d;
        d.plane = plane;
        if (failOnWorker)
            d.componentManager = std::make_shared<FailingManager>();
        else
            d.componentManager = std::make_shared<StaticComponentManager>(
                gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
        return d;
    }
    // The one point where held and pooled tries part. A held try is kept alive by the shared
    // pointer in `held`, so a test can still finish it after the component has dropped it from its
    // own queue.
    void StartWorker(std::shared_ptr<SliceTry> sliceTry) override {
        if (usePool)
            GvSliceableObjectBase::StartWorker(std::move(sliceTry));
        else
            held.push_back(std::move(sliceTry));
    }
    void OnSliceFinishedWorkerThread(bool, const std::shared_ptr<void>&) override {
        // Recorded inside the hook itself, because the id is that of the thread executing this
        // line.
        hookThreads.push_back(std::this_thread::get_id());
    }
    void OnSliceFinished(const GvSliceTryResult&) override { ++finishedCount; }
};

}  // namespace PipelineAsyncTest

// Registered at global scope, which is why the namespace is closed above and opened again below.
ENGINE_REGISTER_COMPONENT(PipelineAsyncTest::HeldSliceable, "PipelineAsyncTest.HeldSliceable");

namespace PipelineAsyncTest {
namespace {

// Each test gets a fresh fixture and so its own world. Nothing moves on by itself: tries are
// applied when a test ticks the world, which makes the frame of each callback predictable for held
// tries.
class PipelineAsync : public ::testing::Test {
protected:
    // Builds an object that is ready to cut in asynchronous mode. The box collider is there
    // because the component manager refuses an object without any. A test that wants a cut on the
    // main thread has to switch the mode back itself.
    Engine::GameObject* MakeObject(const std::string& name, std::shared_ptr<Engine::Mesh> mesh) {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
        go->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
        auto* s = go->AddComponent<HeldSliceable>();
        s->SetDefaultSliceMaterial(m_cap);
        s->SetAsynchronously(true);
        return go;
    }
    // The unit cube is centred on the origin and reaches from -0.5 to 0.5 on each axis, so planes
    // with offsets such as -0.2 or -0.1 still pass through it.
    Engine::GameObject* MakeBox(const std::string& name) {
        return MakeObject(name, MeshGenerator::Cube::Create({1, 1, 1}, {0, 0, 0}));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_world.Tick(1.f / 60.f);
    }
    /// Runs frames until `done` holds; the pool finishes every item, so this always ends.
    template <class F>
    void FramesUntil(F done) {
        // The condition is checked before each tick, so a result that came inside Slice costs no
        // frame. The limit on the count lets the caller's next assertion report a callback that
        // failed to come, in place of an endless loop.
        for (long i = 0; i < 100000000 && !done(); ++i) m_world.Tick(1.f / 60.f);
    }

    Engine::World m_world;
    std::shared_ptr<Engine::Material> m_material = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> m_cap = std::make_shared<Engine::Material>();
};

// Queue order, not finishing order, must decide. Both tries are ready before the first frame, so a
// step that applied everything ready would show two entries at once, and one that went by
// finishing time would show 'b' first.
TEST_F(PipelineAsync, FinishedTriesAreAppliedOnePerFrameOldestFirst) {
    auto* go = MakeBox("A");
    auto* s = go->GetComponent<HeldSliceable>();
    std::vector<std::pair<char, long>> applied;
    s->Queue(GvPlane(glm::vec3(1, 0, 0), -0.2f), [&](const GvSliceTryResult*) {
        // The frame number is taken inside the callback, so that the two can be compared for a gap
        // later on.
        applied.push_back({'a', Engine::Time::FrameCount()});
    });
    s->Queue(GvPlane(glm::vec3(0, 1, 0), -0.1f), [&](const GvSliceTryResult*) {
        applied.push_back({'b', Engine::Time::FrameCount()});
    });
    ASSERT_EQ(s->held.size(), 2u);
    EXPECT_EQ(s->PendingTryCount(), 2);
    // Finished in reverse on purpose: the younger try is ready before the older one.
    s->Finish(1);
    s->Finish(0);
    Frames(1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].first, 'a');
    // The object that was cut lives on as the negative half, so `go` and `s` stay usable. Each
    // applied cut adds a suffix: "A" becomes "A_neg", then "A_neg_neg".
    EXPECT_EQ(go->name(), "A_neg");
    Frames(1);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].first, 'b');
    EXPECT_EQ(applied[1].second, applied[0].second + 1) << "consecutive frames";
    EXPECT_EQ(go->name(), "A_neg_neg");
    EXPECT_EQ(s->PendingTryCount(), 0);
}

TEST_F(PipelineAsync, AnUnfinishedHeadHoldsBackALaterFinishedTry) {
    auto* go = MakeBox("B");
    auto* s = go->GetComponent<HeldSliceable>();
    std::string order;
    s->Queue(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { order += 'a'; });
    s->Queue(GvPlane(glm::vec3(0, 1, 0), 0.f), [&](const GvSliceTryResult*) { order += 'b'; });
    s->Finish(1);
    // Several frames with a finished 'b' behind an unfinished 'a' must change nothing. Applying
    // 'b' early would show in the order string or in the object's name.
    Frames(5);
    EXPECT_EQ(order, "");
    EXPECT_EQ(go->name(), "B");
    s->Finish(0);
    // Once the head is finished the queue moves again at its usual pace, 'a' in this frame and 'b'
    // in the next, though 'b' has been ready all along.
    Frames(1);
    EXPECT_EQ(order, "a");
    Frames(1);
    EXPECT_EQ(order, "ab");
}

TEST_F(PipelineAsync, ReEnablingTheComponentDropsItsQueuedTries) {
    auto* go = MakeBox("C");
    auto* s = go->GetComponent<HeldSliceable>();
    int calls = 0;
    s->Queue(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    s->Queue(GvPlane(glm::vec3(0, 1, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    // One try is finished and one is not when the component is switched off and on, so the drop is
    // checked for both states.
    s->Finish(0);
    s->SetEnabled(false);
    s->SetEnabled(true);
    // Checked before any frame has run: the queue is emptied by the toggle itself and not by a
    // later step.
    EXPECT_EQ(s->PendingTryCount(), 0);
    s->Finish(1);  // finishing after the drop changes nothing
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s->finishedCount, 0);
    EXPECT_EQ(go->name(), "C");
    // The component still works afterwards.
    s->Queue(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    // Index 2, because `held` still lists the two dropped tries at 0 and 1.
    s->Finish(2);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(go->name(), "C_neg");
}

TEST_F(PipelineAsync, TheCallbackRunsInTheFrameStepThatFindsTheTryFinished) {
    auto* go = MakeBox("D");
    auto* s = go->GetComponent<HeldSliceable>();
    int calls = 0;
    // Goes through Slice and not Queue, so that the public request is what gets checked. With
    // `usePool` false the try stays unfinished for as long as the test likes.
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    EXPECT_EQ(calls, 0) << "never inside Slice";
    Frames(3);
    EXPECT_EQ(calls, 0) << "not before the worker finished";
    s->Finish(0);
    // Finishing a try raises its flag and no more. The callback belongs to the frame step.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

/// Every channel and triangle list of a mesh, byte for byte.
std::vector<unsigned char> MeshBytes(const Engine::Mesh& m) {
    // Joins all data into one byte string, so that two meshes compare equal only if each value
    // matches bit for bit. There is no tolerance: a different rounding or another vertex order
    // counts as a difference.
    std::vector<unsigned char> out;
    auto add = [&out](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    };
    add(m.vertices().data(), m.vertices().size() * sizeof(glm::vec3));
    add(m.normals().data(), m.normals().size() * sizeof(glm::vec3));
    add(m.tangents().data(), m.tangents().size() * sizeof(glm::vec4));
    add(m.uv(0).data(), m.uv(0).size() * sizeof(glm::vec2));
    for (int i = 0; i < m.subMeshCount(); ++i) {
        const auto& t = m.GetTriangles(i);
        add(t.data(), t.size() * sizeof(std::uint32_t));
        // Marks the end of each triangle list, so that moving triangles between lists shows. With
        // lists {0,1,2} and {} the output ends in 12 index bytes and two marks; with {} and
        // {0,1,2} it has one mark, the 12 bytes, then the other mark.
        out.push_back(0xFF);
    }
    return out;
}

TEST_F(PipelineAsync, AWorkerCutGivesTheSameMeshesAsACutOnTheMainThread) {
    const std::vector<std::pair<const char*, SliceTestMeshes::GvMeshData>> shapes = {
        {"torus", SliceTestMeshes::Torus(24, 12)},
        {"sphere", SliceTestMeshes::UvSphere(24, 16)},
        {"star", SliceTestMeshes::StarPrism(6)},
    };
    // Tilted against all three axes and a little off the origin. The raw normal has length
    // sqrt(1.13), about 1.063, so it is normalised first.
    const GvPlane plane(glm::normalize(glm::vec3(0.3f, 1.f, 0.2f)), -0.05f);
    for (const auto& [name, data] : shapes) {
        SCOPED_TRACE(name);
        // Indexed by the mode: [0] holds the halves cut on the main thread, [1] those from the
        // pool. Within each, the negative half comes first.
        std::vector<std::vector<unsigned char>> halves[2];
        for (bool async : {false, true}) {
            auto* go = MakeObject(std::string(name) + (async ? "_async" : "_sync"),
                                  GvEngineMesh::GenerateMesh(data));
            auto* s = go->GetComponent<HeldSliceable>();
            // MakeObject has switched asynchronous mode on, so both passes set it explicitly.
            s->SetAsynchronously(async);
            s->usePool = true;
            Engine::GameObject* pos = nullptr;
            s->Slice(plane, [&](const GvSliceTryResult* r) { pos = r->outObjectPos.Get(); });
            FramesUntil([&] { return pos != nullptr; });
            ASSERT_NE(pos, nullptr);
            for (auto* half : {go, pos})
                halves[async].push_back(
                    MeshBytes(*half->GetComponent<Engine::MeshFilter>()->sharedMesh()));
            // The bytes have been copied out by now, so both halves can go before the next pass
            // builds its own object.
            Engine::Object::DestroyImmediate(go);
            Engine::Object::DestroyImmediate(pos);
        }
        ASSERT_EQ(halves[0].size(), 2u);
        // Guards the comparison below, which two empty results would also pass.
        EXPECT_FALSE(halves[0][0].empty());
        EXPECT_TRUE(halves[0] == halves[1]);
    }
}

TEST_F(PipelineAsync, TheWorkerHookRunsOnTheDissectingThread) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "pool" : "main thread");
        auto* go = MakeBox(async ? "H_async" : "H_sync");
        auto* s = go->GetComponent<HeldSliceable>();
        s->SetAsynchronously(async);
        s->usePool = true;
        bool done = false;
        s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { done = true; });
        FramesUntil([&] { return done; });
        ASSERT_EQ(s->hookThreads.size(), 1u);
        // Equal ids are expected on the main-thread pass and different ones on the pool pass, so
        // one comparison against `!async` covers both.
        EXPECT_EQ(s->hookThreads[0] == std::this_thread::get_id(), !async);
    }
}

TEST_F(PipelineAsync, AFailedWorkerFinishesUnslicedAndTheNextRequestIsCut) {
    auto* go = MakeBox("F");
    auto* s = go->GetComponent<HeldSliceable>();
    s->usePool = true;
    s->failOnWorker = true;
    // Empty means that no callback has come yet, which a plain bool could not tell from a callback
    // that reported false.
    std::optional<bool> sliced;
    // Opened before the request, so an error logged at any time during the worker's run is
    // counted.
    TestSupport::LogCapture log;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f),
             [&](const GvSliceTryResult* r) { sliced = r->sliced; });
    FramesUntil([&] { return sliced.has_value(); });
    EXPECT_FALSE(*sliced);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "collider cut failed"), 1);
    // The failed try has to leave the queue, or the rule of one pending try would stand in the way
    // of the second request.
    EXPECT_EQ(s->PendingTryCount(), 0);
    EXPECT_EQ(go->name(), "F");
    s->failOnWorker = false;
    // Without the reset the next wait would end at once on the old result.
    sliced.reset();
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f),
             [&](const GvSliceTryResult* r) { sliced = r->sliced; });
    FramesUntil([&] { return sliced.has_value(); });
    EXPECT_TRUE(*sliced);
    EXPECT_EQ(go->name(), "F_neg");
}

TEST_F(PipelineAsync, RepeatSliceCutsAtOnceEvenInAsynchronousMode) {
    auto* go = MakeBox("R");
    auto* s = go->GetComponent<HeldSliceable>();
    s->RepeatSlice(GvPlane(glm::vec3(1, 0, 0), 0.f));
    EXPECT_EQ(go->name(), "R_neg");
    EXPECT_TRUE(s->asynchronously()) << "the mode is restored";
    // With `usePool` false a try given to a worker would have landed in `held`, so an empty list
    // shows that the cut bypassed StartWorker.
    EXPECT_TRUE(s->held.empty());
    // Without any collider the component manager refuses.
    for (auto* c : go->GetComponents<Engine::Collider>()) Engine::Object::DestroyImmediate(c);
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE is reached
    // when nothing was thrown.
    try {
        s->RepeatSlice(GvPlane(glm::vec3(1, 0, 0), 0.f));
        ADD_FAILURE() << "expected an error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "ComponentManager failure");
    }
    // The mode has to come back on the throwing path too, not just after a successful cut.
    EXPECT_TRUE(s->asynchronously());
}

// The apply step matches renderers by index: only when both halves list as many renderers as the
// cut has items does it go on. Otherwise the cut is reported unsliced, and the scene is left as
// if it had never been tried: no "_pos" clone, no "_neg" name, no lazy runner.
TEST_F(PipelineAsync, TheApplyStepGoesOnOnlyWhenBothHalvesHaveTheCutsRendererCount) {
    struct Case {
        const char* what;
        // Runs after the dissection is done and before the frame that applies it, so the cut's
        // item count is fixed while the scene changes under it.
        std::function<void(Engine::GameObject&)> betweenRequestAndApply;
        bool sliced;
    };
    // Leaves the object with two renderers against a cut of one item. The extra one sits on a
    // child, so the count has to take in the whole hierarchy.
    auto addRenderer = [this](Engine::GameObject& go) {
        auto* extra = Engine::GameObject::Create("Extra");
        extra->transform()->SetParent(go.transform(), false);
        extra->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create({0.5f, 0.5f, 0.5f}, {0, 0, 0}));
        extra->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Engine::GameObject&) {}, true},
        {"a renderer added meanwhile", addRenderer, false},
        {"the only renderer removed meanwhile",
         [](Engine::GameObject& go) {
             // The opposite mismatch: the cut has one item and the halves have no renderer left to
             // match it.
             Engine::Object::DestroyImmediate(go.GetComponent<Engine::MeshRenderer>());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* go = MakeBox("T");
        auto* s = go->GetComponent<HeldSliceable>();
        s->SetUseLazyRunner(true);
        std::optional<GvSliceTryResult> result;
        s->Queue(GvPlane(glm::vec3(1, 0, 0), 0.f),
                 [&](const GvSliceTryResult* r) { result = r ? *r : GvSliceTryResult{}; });
        ASSERT_EQ(s->held.size(), 1u);
        s->Finish(0);
        c.betweenRequestAndApply(*go);
        TestSupport::LogCapture logs;
        Frames(1);
        ASSERT_TRUE(result.has_value()) << "the caller hears of the try either way";
        EXPECT_EQ(result->sliced, c.sliced);
        EXPECT_EQ(s->finishedCount, 1);
        int positives = 0, negatives = 0;
        // Searches the whole scene and not just `go`, since a leftover clone would be a separate
        // object. Each name comparison adds 1 or 0.
        for (auto* other : Engine::FindObjectsOfType<HeldSliceable>(true)) {
            positives += other->gameObject()->name() == "T_pos";
            negatives += other->gameObject()->name() == "T_neg";
        }
        EXPECT_EQ(positives, c.sliced ? 1 : 0);
        EXPECT_EQ(negatives, c.sliced ? 1 : 0);
        EXPECT_EQ(go->name(), c.sliced ? "T_neg" : "T");
        EXPECT_EQ(go->GetComponent<LazyActionRunner>() != nullptr, c.sliced);
        if (c.sliced) {
            EXPECT_TRUE(result->outObjectNeg.Get() == go);
            EXPECT_NE(result->outObjectPos.Get(), nullptr);
        } else {
            EXPECT_EQ(result->outObjectNeg.Get(), nullptr);
            EXPECT_EQ(result->outObjectPos.Get(), nullptr);
            EXPECT_EQ(logs.Count(Engine::LogLevel::Error, "not applied"), 1)
                << "the mismatch is logged";
        }
        // All cases share one world and the name "T", so leftovers from one case would be counted
        // in the next.
        for (auto* other : Engine::FindObjectsOfType<HeldSliceable>(true))
            Engine::Object::DestroyImmediate(other->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace PipelineAsyncTest
