// Checked errors at the engine's entry points: bad input is refused with the caller's safe value
// and an error naming file, line and the fix (and, in debug builds, a report to the installed
// reporter); the main-thread guard reports calls from other threads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/io/Check.h"
#include "engine/io/Threads.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace EngineTest {
namespace {

using namespace Engine;

#ifdef NDEBUG
// Mirrors the build type as a constant, so the tests can state in ordinary code how many reports
// to expect.
constexpr bool DEBUG_BUILD = false;
#else
constexpr bool DEBUG_BUILD = true;
#endif

/// Collects what reaches the reporter, from any thread, and puts the previous one back.
class ReportRecorder {
public:
    // Installs a reporter that captures this object, so the recorder must outlive every check that
    // could report to it. The destructor takes the reporter out again.
    ReportRecorder() {
        m_previous = Check::SetReporter([this](Check::Kind kind, const std::string& report) {
            // The reporter may run on a worker thread, as the thread guard test makes it do, so
            // the list is locked here and in Reports.
            std::lock_guard lock(m_mutex);
            m_reports.emplace_back(kind, report);
        });
    }
    ~ReportRecorder() { Check::SetReporter(m_previous); }
    // Returns a copy made under the lock, so a caller can look through it while more reports
    // arrive.
    std::vector<std::pair<Check::Kind, std::string>> Reports() {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<Check::Kind, std::string>> m_reports;
    Check::Reporter m_previous;
};

class CheckTest : public PhysicsTest::PhysicsFixture {
protected:
    // As a member, it is in place before SetUp runs and is removed after TearDown, so it covers
    // the whole life of the world.
    ReportRecorder m_recorder;
};

// NaN never equals itself, so the cases below compare with a value saved earlier or use isfinite.
const float NaN = std::nanf("");

// One row of the table below: a call with bad input, the proof that the caller got a safe value
// back, and the source file the error must name.
struct BadCall {
    const char* what;
    /// Makes the call; true when the caller's safe value came back.
    std::function<bool(GameObject* body)> call;
    /// The source file named in the error.
    const char* file;
};

TEST_F(CheckTest, BadInputAtAnEntryPointIsRefusedWithTheSafeValueAndReportedWithFileAndLine) {
    const std::vector<BadCall> calls = {
        {"GetSceneAt out of range", [](GameObject*) { return !SceneManager::GetSceneAt(99); },
         "engine/scene/Scene.cpp"},
        {"GetSceneAt negative", [](GameObject*) { return !SceneManager::GetSceneAt(-1); },
         "engine/scene/Scene.cpp"},
        {"SetActiveScene none",
         [](GameObject*) {
             Scene* before = SceneManager::GetActiveScene();
             SceneManager::SetActiveScene(nullptr);
             return SceneManager::GetActiveScene() == before;
         },
         "engine/scene/Scene.cpp"},
        {"DontDestroyOnLoad none",
         [](GameObject*) {
             // A call with no result to inspect returns true here, which leaves the logged error
             // as the whole check.
             SceneManager::DontDestroyOnLoad(nullptr);
             return true;
         },
         "engine/scene/Scene.cpp"},
        {"RemoveScene persistent",
         [](GameObject*) {
             World* w = World::Current();
             // The persistent scene has to survive a request to remove it.
             w->RemoveScene(w->PersistentScene());
             return w->PersistentScene() != nullptr;
         },
         "engine/scene/World.cpp"},
        {"Raycast from NaN",
         [](GameObject*) {
             return !Physics::Raycast({NaN, 0, 0}, {0, 0, 1});
         },
         "engine/physics/Physics.cpp"},
        {"RaycastAll along NaN",
         [](GameObject*) {
             return Physics::RaycastAll({0, 0, 0}, {0, NaN, 1}).empty();
         },
         "engine/physics/Physics.cpp"},
        {"CapsuleCastNonAlloc without a buffer",
         [](GameObject*) {
             // The buffer is null although the stated capacity is 4. The safe value is a count of
             // 0 hits, so a caller looping over the hits reads nothing.
             return Physics::CapsuleCastNonAlloc({0, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, nullptr,
                                                 4) == 0;
         },
         "engine/physics/Physics.cpp"},
        {"SphereCast with a NaN radius",
         [](GameObject*) {
             RaycastHit hit;
             return !Physics::SphereCast({0, 0, 0}, NaN, {0, 0, 1}, hit);
         },
         "engine/physics/Physics.cpp"},
        {"OverlapSphere at NaN",
         [](GameObject*) {
             return Physics::OverlapSphere({NaN, 0, 0}, 1.f).empty();
         },
         "engine/physics/Physics.cpp"},
        {"IgnoreLayerCollision layer 40",
         [](GameObject*) {
             Physics::IgnoreLayerCollision(40, 0);
             return true;
         },
         "engine/physics/Physics.cpp"},
        {"GetIgnoreLayerCollision layer -1",
         [](GameObject*) { return !Physics::GetIgnoreLayerCollision(0, -1); },
         "engine/physics/Physics.cpp"},
        {"SetVelocity NaN",
         [](GameObject* box) {
             auto* body = box->GetComponent<Rigidbody>();
             // A valid velocity goes in first. After the refusal it must still be there, which
             // tells "ignored" apart from "reset to zero".
             body->SetVelocity({1, 0, 0});
             body->SetVelocity({NaN, 0, 0});
             return body->velocity() == glm::vec3(1, 0, 0);
         },
         "engine/physics/Rigidbody.cpp"},
        {"AddForce NaN",
         [](GameObject* box) {
             auto* body = box->GetComponent<Rigidbody>();
             body->AddForce({0, NaN, 0});
             // A NaN that reached the velocity would fail isfinite.
             return std::isfinite(body->velocity().y);
         },
         "engine/physics/Rigidbody.cpp"},
        {"SetDrag negative",
         [](GameObject* box) {
             auto* body = box->GetComponent<Rigidbody>();
             body->SetDrag(0.5f);
             // The earlier 0.5 must stay: a negative value is refused, not clamped to 0.
             body->SetDrag(-1.f);
             return body->drag() == 0.5f;
         },
         "engine/physics/Rigidbody.cpp"},
        {"MovePosition NaN",
         [](GameObject* box) {
             auto* body = box->GetComponent<Rigidbody>();
             const glm::vec3 before = body->position();
             body->MovePosition({0, 0, NaN});
             return body->position() == before;
         },
         "engine/physics/Rigidbody.cpp"},
        {"HingeJoint axis of length 0",
         [](GameObject* box) {
             auto* hinge = box->AddComponent<HingeJoint>();
             const glm::vec3 before = hinge->axis();
             // A zero vector has no direction and can't be normalised, so the joint keeps the axis
             // it had.
             hinge->SetAxis({0, 0, 0});
             return hinge->axis() == before;
         },
         "engine/physics/Joint.cpp"},
        {"Mesh texture channel 7",
         [](GameObject*) {
             auto mesh = Mesh::Create("m");
             return mesh->uv(7).empty();
         },
         "engine/render/Mesh.cpp"},
        {"Mesh submesh 3",
         [](GameObject*) {
             auto mesh = Mesh::Create("m");
             return mesh->GetTriangles(3).empty();
         },
         "engine/render/Mesh.cpp"},
        {"LineRenderer point 5 of 2",
         [](GameObject* box) {
             auto* line = box->AddComponent<LineRenderer>();
             line->SetPositions({{1, 1, 1}, {2, 2, 2}});
             // Two points exist, so index 5 is past the end. The safe value is the origin, not the
             // last point.
             return line->GetPosition(5) == glm::vec3(0.f);
         },
         "engine/render/LineRenderer.cpp"},
        {"TrailRenderer point -1",
         [](GameObject* box) {
             return box->AddComponent<TrailRenderer>()->GetPosition(-1) == glm::vec3(0.f);
         },
         "engine/render/TrailRenderer.cpp"},
        {"RectTransform axis 2",
         [](GameObject*) {
             auto* rect = GameObject::Create("Rect")->AddComponent<RectTransform>();
             const glm::vec2 before = rect->sizeDelta();
             // The size has two components, so an axis of 2 is one past the last.
             rect->SetSizeWithCurrentAnchors(2, 50.f);
             return rect->sizeDelta() == before;
         },
         "engine/ui/RectTransform.cpp"},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.what);
        // A new box for every row, so components or velocities left by one call can't affect the
        // next.
        GameObject* box = CreateBox(std::string("Box ") + c.what, {0, 5, 0});
        // Cleared after the box is made, so that only messages from the call itself are counted.
        m_log.clear();
        // The recorder has no way to clear its list, so new reports are measured against this
        // count.
        const std::size_t reportsBefore = m_recorder.Reports().size();
        EXPECT_TRUE(c.call(box)) << "the safe value";
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the file name and a colon.
        EXPECT_EQ(errors[0].rfind(std::string(c.file) + ":", 0), 0u) << errors[0];
        // file:line: then the message, which says what to do instead.
        EXPECT_GT(errors[0].size(), std::string(c.file).size() + 10) << errors[0];
        const auto reports = m_recorder.Reports();
        // Release builds log the error but send no report, while debug builds send exactly one.
        ASSERT_EQ(reports.size(), reportsBefore + (DEBUG_BUILD ? 1u : 0u));
        if (DEBUG_BUILD) {
            EXPECT_EQ(reports.back().first, Check::Kind::BadInput);
            EXPECT_EQ(reports.back().second, errors[0]);
        }
    }
}

TEST_F(CheckTest, GoodInputReportsNothing) {
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetVelocity({1, 2, 3});
    body->AddForce({0, 1, 0});
    // The ray starts at y = 20 and is 1 long, so it ends well above the box at y = 5. A miss is a
    // normal answer and must not be reported.
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 1.f));
    EXPECT_NE(SceneManager::GetSceneAt(0), nullptr);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(m_recorder.Reports().empty());
}

TEST_F(CheckTest, ACallFromAnotherThreadIsReportedAndOneFromTheMainThreadIsNot) {
    if (!DEBUG_BUILD) GTEST_SKIP() << "the main-thread guard is compiled out of release builds";
    ASSERT_TRUE(MainThread::IsCurrent());
    // The same kind of calls from the main thread come first, to show that the guard stays quiet
    // for proper use.
    World::Current();
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(m_recorder.Reports().empty());

    struct Entry {
        const char* what;
        std::function<void()> call;
        const char* file;
    };
    // GetSceneAt is listed with World.cpp, although its index error names Scene.cpp: the first
    // thread report for that call comes from a guard in World.cpp.
    const std::vector<Entry> entries = {
        {"World::Current", [] { World::Current(); }, "engine/scene/World.cpp"},
        {"SceneManager::GetSceneAt", [] { SceneManager::GetSceneAt(0); }, "engine/scene/World.cpp"},
        {"Physics::Raycast",
         [] {
             Physics::Raycast({0, 0, 0}, {0, 0, 1});
         },
         "engine/physics/Physics.cpp"},
        {"Physics::SyncTransforms", [] { Physics::SyncTransforms(); },
         "engine/physics/Physics.cpp"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        const std::size_t before = m_recorder.Reports().size();
        // Joined before the next frame: nothing else touches the world meanwhile.
        std::thread worker(e.call);
        // After the join the worker can add no more reports, so the list read next is complete.
        worker.join();
        const auto reports = m_recorder.Reports();
        // More than one report is allowed, as a call may pass several guards. Only the first new
        // one is examined.
        ASSERT_GT(reports.size(), before);
        EXPECT_EQ(reports[before].first, Check::Kind::WrongThread);
        EXPECT_EQ(reports[before].second.rfind(std::string(e.file) + ":", 0), 0u)
            << reports[before].second;
        EXPECT_NE(reports[before].second.find("main thread"), std::string::npos);
    }
}

}  // namespace
}  // namespace EngineTest
