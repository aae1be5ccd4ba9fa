// The engine's checked errors reach the framework's assert manager (debug builds), and the
// service locator reports a call from another thread.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Bootstrap.h"
#include "core/Debugging/AssertDialog.h"
#include "core/Debugging/AssertManager.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Revovavo.h"
#include "engine/io/Check.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/TestContext.h"

namespace CoreTest {
namespace {

using TNCore::Debugging::AssertManager;

#ifdef NDEBUG
constexpr bool DEBUG_BUILD = false;
#else
constexpr bool DEBUG_BUILD = true;
#endif

// Tests that share one temporary data folder member and the Shown helper. Each test makes its own
// AssertManager, or lets start-up make it, because the moment of installing and removing the
// manager is part of what is tested.
class CheckedErrorsTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The base SetUp has to run before the skip: GoogleTest still calls TearDown for a skipped
        // test, and TearDown shuts down the World made there.
        if (!DEBUG_BUILD) GTEST_SKIP() << "reports reach the assert manager in debug builds only";
    }
    /// The text of the dialog, none when no dialog is open.
    std::string Shown(const AssertManager& asserts) const {
        // A closed dialog stays in existence as an inactive object and keeps its last entry, so a
        // non-null pointer alone does not mean that something is on screen.
        const auto* dialog = asserts.Dialog();
        return dialog && dialog->gameObject()->activeSelf() ? dialog->Entry().message : "";
    }
    // Start-up opens the save store there.
    TestSupport::DataFolder m_data;
};

TEST_F(CheckedErrorsTest, AFailedEngineCheckShowsOnTheNextFrameNotInsideTheEngineCall) {
    AssertManager asserts;
    asserts.ReceiveEngineReports();
    // The fresh World has no scene 42, so the lookup answers null and also fails a check inside
    // the engine, which is the report under test.
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(42), nullptr);
    // Inside the engine's call the dialog would be built mid-operation: it waits for the frame.
    EXPECT_EQ(asserts.Dialog(), nullptr);
    asserts.ShowReported();
    const std::string shown = Shown(asserts);
    // A search from position 0 can match only at the very start, so this is a prefix test. The
    // line number and wording after the colon stay open, and edits to Scene.cpp do not break it.
    EXPECT_EQ(shown.rfind("ENGINE\nengine/scene/Scene.cpp:", 0), 0u) << shown;
}

TEST_F(CheckedErrorsTest, AReportFromAWorkerThreadShowsOnTheMainThread) {
    AssertManager asserts;
    asserts.ReceiveEngineReports();
    std::thread worker([] { Engine::Check::Fail("engine/render/Mesh.cpp", 7, "from a worker"); });
    // Joining first guarantees that the report has arrived, so the null dialog below shows that it
    // was held back and not merely late.
    worker.join();
    EXPECT_EQ(asserts.Dialog(), nullptr);
    asserts.ShowReported();
    EXPECT_EQ(Shown(asserts), "ENGINE\nengine/render/Mesh.cpp:7: from a worker");
}

TEST_F(CheckedErrorsTest, TheReporterBeforeStillHearsAndIsBackWhenTheManagerGoes) {
    std::vector<std::string> heard;
    // This reporter goes in before the manager exists, so it is the one the manager takes over
    // from and must hand back.
    Engine::Check::Reporter before = Engine::Check::SetReporter(
        [&heard](Engine::Check::Kind, const std::string& report) { heard.push_back(report); });
    {
        AssertManager asserts;
        asserts.ReceiveEngineReports();
        // While the manager lives, a report passes through it and on to the earlier reporter, so
        // "one" is heard exactly once. After the scope ends "two" goes straight there.
        Engine::Check::Fail("engine/a.cpp", 1, "one");
    }
    Engine::Check::Fail("engine/a.cpp", 2, "two");
    EXPECT_EQ(heard, (std::vector<std::string>{"engine/a.cpp:1: one", "engine/a.cpp:2: two"}));
    // The lambda refers to the local vector, so it must be taken out before the test returns.
    Engine::Check::SetReporter(before);
}

TEST_F(CheckedErrorsTest, StartUpInstallsTheAssertManagerAndItsDialogShowsAFailedCheck) {
    // Default factories replace anything set earlier, so this start-up does not depend on which
    // tests ran before.
    TNCore::Bootstrap::Factories() = TNCore::Bootstrap::ServiceFactories{};
    Engine::GameObject::Create("Bootstrap")->AddComponent<TNCore::Bootstrap>();
    // The frame lets start-up install the manager. The check has to fail after that, and the
    // second Step then shows the held report.
    Step();
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(42), nullptr);
    Step();
    auto* dialog = Engine::FindObjectOfType<TNCore::Debugging::AssertDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Entry().message.rfind("ENGINE\nengine/scene/Scene.cpp:", 0), 0u)
        << dialog->Entry().message;
}

TEST_F(CheckedErrorsTest, TheLocatorReportsACallFromAnotherThread) {
    std::mutex mutex;
    std::vector<std::pair<Engine::Check::Kind, std::string>> reports;
    Engine::Check::Reporter before =
        Engine::Check::SetReporter([&](Engine::Check::Kind kind, const std::string& report) {
            // The reporter runs on the thread that reports, here the worker, hence the lock. The
            // reads after join need none.
            std::lock_guard lock(mutex);
            reports.emplace_back(kind, report);
        });
    // The same call from the main thread comes first and must stay silent, so the single report
    // counted below can only be the worker's.
    TNCore::Revovavo::Instance();
    EXPECT_TRUE(reports.empty());
    std::thread worker([] { TNCore::Revovavo::Instance(); });
    worker.join();
    // Put back before the assertions, since a failing ASSERT leaves the function at once and would
    // leave a reporter that refers to dead locals.
    Engine::Check::SetReporter(before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, Engine::Check::Kind::WrongThread);
    EXPECT_NE(reports[0].second.find("Revovavo.cpp:"), std::string::npos) << reports[0].second;
    EXPECT_NE(reports[0].second.find("main thread"), std::string::npos);
}

}  // namespace
}  // namespace CoreTest
