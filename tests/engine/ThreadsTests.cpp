// Thread pool, worker tasks and the main-thread check. No test sleeps: waits are bounded
// spin/yield loops on the flags under test.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FilesTestSupport.h"
#include "engine/io/Preferences.h"
#include "engine/io/Threads.h"

using Engine::MainThread;
using Engine::ThreadPool;
using Engine::WorkerTask;
using EngineTests::LogCapture;

namespace {
// Yields until the condition holds; false when it never did within a generous bound, so a bug
// fails the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& condition) {
    // The bound counts iterations, not time, so how long a failing wait lasts depends on the
    // machine.
    for (long i = 0; i < 200'000'000; ++i) {
        if (condition()) return true;
        std::this_thread::yield();
    }
    // One last look, in case the condition came true during the final yield.
    return condition();
}

// Holds workers inside a task until opened.
class Gate {
public:
    // The release store pairs with the acquire load in Pass(), so what the opening thread wrote
    // before Open() is visible to the tasks that get through.
    void Open() { m_open.store(true, std::memory_order_release); }
    void Pass() const {
        while (!m_open.load(std::memory_order_acquire)) std::this_thread::yield();
    }

private:
    std::atomic<bool> m_open{false};
};
}  // namespace

// ---- ThreadPool ----

TEST(ThreadsPool, RunsEveryTaskOnItsOwnWorkers) {
    ThreadPool pool(3);
    EXPECT_EQ(pool.WorkerCount(), 3u);
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 1000; ++i) {
        // The task captures locals that are declared after the pool and so destroyed before it.
        // Its increment of done must therefore stay the last thing it does: once done is 1000, no
        // task touches them any more.
        ASSERT_TRUE(pool.Enqueue([&] {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            done.fetch_add(1, std::memory_order_release);
        }));
    }
    ASSERT_TRUE(WaitUntil([&] { return done.load(std::memory_order_acquire) == 1000; }));
    std::lock_guard lock(mutex);
    // At most 3, not exactly 3, because one quick worker may take the tasks of another.
    EXPECT_LE(threads.size(), 3u);
    // The enqueuing thread must not run tasks itself, not even while it waits.
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadsPool, ShutdownFinishesQueuedTasksThenRefusesNewOnes) {
    std::atomic<int> done{0};
    Gate gate;
    {
        ThreadPool pool(1);
        pool.Enqueue([&] {
            // Holds the pool's one worker, so the 100 tasks that follow pile up in the queue
            // behind it.
            gate.Pass();
            done.fetch_add(1);
        });
        for (int i = 0; i < 100; ++i) pool.Enqueue([&] { done.fetch_add(1); });
        // Has to come before Shutdown(), which waits for the queued tasks: with the gate closed it
        // would not return.
        gate.Open();
        pool.Shutdown();
        // The gated task plus the 100 queued ones. The refused task would add 1000, so the check
        // after the block would show it even if it ran late.
        EXPECT_EQ(done.load(), 101);
        EXPECT_FALSE(pool.Enqueue([&] { done.fetch_add(1000); }));
        pool.Shutdown();  // idempotent; the destructor shuts down once more
    }
    EXPECT_EQ(done.load(), 101);
}

TEST(ThreadsPool, ATaskThatThrowsIsLoggedAndTheWorkerCarriesOn) {
    LogCapture log;
    ThreadPool pool(1);
    std::atomic<bool> after{false};
    pool.Enqueue([] { throw std::runtime_error("task broke"); });
    // An int is not a std::exception, so a handler for that type alone would let it escape the
    // worker and end the process.
    pool.Enqueue([] { throw 42; });
    pool.Enqueue([&] { after.store(true); });
    // An empty function is refused when it is queued, so it adds nothing to the two log entries
    // expected below.
    EXPECT_FALSE(pool.Enqueue(nullptr));
    ASSERT_TRUE(WaitUntil([&] { return after.load(); }));
    // Brings the worker to an end before the log is read.
    pool.Shutdown();
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("task broke"), std::string::npos);
}

TEST(ThreadsPool, WorkersLeaveOneAllowedCpuToTheMainThreadAndAreNeverNone) {
    // One CPU is left free, but the result does not drop below 1, even for a count of 0. The last
    // row shows that there is no upper cap up to 256.
    const struct {
        unsigned cpus, workers;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {4, 3}, {15, 14}, {256, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(ThreadPool::WorkerCountFor(c.cpus), c.workers) << c.cpus << " CPUs";
    EXPECT_EQ(ThreadPool::Shared().WorkerCount(), ThreadPool::DefaultWorkerCount());
}

namespace {
// The allowed-CPU count and default worker count seen by a thread pinned to the first `cpus`
// CPUs of the process's own mask (as `taskset -c` would leave it); nullopt when the process may
// not use that many.
std::optional<std::pair<unsigned, unsigned>> CountsWhenPinnedTo(int cpus) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Pid 0 means the calling thread. The mask is read and not assumed to start at CPU 0, since a
    // container or taskset may leave any set of CPUs.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &pinned);
        ++taken;
    }
    if (taken < cpus) return std::nullopt;
    std::optional<std::pair<unsigned, unsigned>> out;
    // A thread of its own takes the pinning, because affinity belongs to a thread: the test's
    // thread keeps its mask, and nothing has to be restored.
    std::thread probe([&] {
        // If pinning fails, out stays empty and the caller sees the same nullopt as for too few
        // CPUs.
        if (pthread_setaffinity_np(pthread_self(), sizeof pinned, &pinned) != 0) return;
        out = std::make_pair(ThreadPool::AllowedCpuCount(), ThreadPool::DefaultWorkerCount());
    });
    // After the join, out can be read without a lock.
    probe.join();
    return out;
}
}  // namespace

TEST(ThreadsPool, ThePoolIsSizedFromTheCpusTheProcessMayUseNotTheMachine) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(ThreadPool::AllowedCpuCount(), static_cast<unsigned>(CPU_COUNT(&allowed)));

    const auto one = CountsWhenPinnedTo(1);
    // A running process may use at least one CPU, so this case is required. The cases for two and
    // three are skipped where the machine does not allow them.
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->first, 1u);
    EXPECT_EQ(one->second, 1u);
    if (const auto two = CountsWhenPinnedTo(2)) {
        EXPECT_EQ(two->first, 2u);
        EXPECT_EQ(two->second, 1u);
    }
    if (const auto three = CountsWhenPinnedTo(3)) {
        EXPECT_EQ(three->first, 3u);
        EXPECT_EQ(three->second, 2u);
    }
}

TEST(ThreadsPool, WorkersRunBelowTheThreadThatStartedThem) {
    // The frame's thread must win a busy CPU over a background cut.
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    ThreadPool pool(2);
    // Nice values run from -20 to 19, so -100 can stand for "not stored yet".
    std::atomic<int> workerNice{-100};
    ASSERT_TRUE(pool.Enqueue(
        [&] { workerNice.store(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))); }));
    ASSERT_TRUE(WaitUntil([&] { return workerNice.load() != -100; }));
    // Five steps nicer than the thread that made the pool, capped at 19, the lowest priority: from
    // 0 this gives 5, from 16 it gives 19.
    EXPECT_EQ(workerNice.load(), std::min(own + 5, 19));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own);  // caller unchanged
}

// ---- WorkerTask ----

namespace {
struct RunnerCase {
    const char* name;
    // Builds a task from an action, which lets the same tests run over each way of starting one.
    std::function<WorkerTask(std::function<void()>)> start;
};

ThreadPool& OwnPool() {
    // Static, so the pool outlives the single test and the tasks that test leaves behind; it is
    // built on first use.
    static ThreadPool pool(2);
    return pool;
}

const RunnerCase RUNNERS[] = {
    {"NewThread", [](auto action) { return WorkerTask(std::move(action)); }},
    {"SharedPool",
     [](auto action) { return WorkerTask(std::move(action), WorkerTask::Runner::SharedPool); }},
    {"OwnPool", [](auto action) { return WorkerTask(std::move(action), OwnPool()); }},
};

class ThreadsWorkerTask : public ::testing::TestWithParam<RunnerCase> {};
}  // namespace

TEST_P(ThreadsWorkerTask, IsFinishedOnlyOnceTheActionReturnedAndSeesEverythingItWrote) {
    Gate gate;
    // Deliberately without a lock or atomics: reading it is correct just because IsFinished()
    // turning true makes the worker's writes visible. A flag set too early would show here as a
    // short vector or a data race.
    std::vector<int> results;  // plain data, published by the finished flag
    std::thread::id ranOn;
    WorkerTask task = GetParam().start([&] {
        gate.Pass();
        ranOn = std::this_thread::get_id();
        for (int i = 0; i < 100000; ++i) results.push_back(i * 3);
    });
    // The gate is still closed, so this cannot race with a quick worker.
    EXPECT_FALSE(task.IsFinished());
    EXPECT_FALSE(task.Succeeded());
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return task.IsFinished(); }));
    EXPECT_TRUE(task.Succeeded());
    EXPECT_EQ(task.Error(), "");
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_EQ(results.size(), 100000u);
    EXPECT_EQ(results.back(), 99999 * 3);
}

TEST_P(ThreadsWorkerTask, AThrowingActionStillFinishesWithItsErrorTextAndALogLine) {
    struct Case {
        std::function<void()> action;
        const char* error;
    };
    // The second action throws something without a what(), so a fixed text stands in for it. The
    // third is an empty std::function, and calling that throws std::bad_function_call.
    const Case cases[] = {
        {[] { throw std::runtime_error("decode failed"); }, "decode failed"},
        {[] { throw 7; }, "not a std::exception"},
        {std::function<void()>(), "bad_function_call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new capture for each case, so the count of one line below belongs to this action
        // alone.
        LogCapture log;
        WorkerTask task = GetParam().start(c.action);
        ASSERT_TRUE(WaitUntil([&] { return task.IsFinished(); }));
        EXPECT_FALSE(task.Succeeded());
        EXPECT_NE(task.Error().find(c.error), std::string::npos) << task.Error();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos);
    }
}

TEST_P(ThreadsWorkerTask, KeepsRunningAfterEveryHandleIsGoneAndCopiesShareOneTask) {
    // Held by shared_ptr because the action must be able to outlive each handle. The gate's use
    // count also shows when the worker has let go of its captures.
    auto gate = std::make_shared<Gate>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::optional<WorkerTask> copy;
    {
        WorkerTask task = GetParam().start([gate, done] {
            gate->Pass();
            done->store(true, std::memory_order_release);
        });
        copy = task;
    }
    // The original handle is gone and the gate is closed, so the copy reports the state of the
    // shared task, which is still waiting.
    EXPECT_FALSE(copy->IsFinished());
    copy.reset();
    gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return done->load(std::memory_order_acquire); }));
    // The action's captures are released on the worker before it reports completion.
    ASSERT_TRUE(WaitUntil([&] { return gate.use_count() == 1; }));
}

// The name of the RunnerCase becomes the test's suffix, so a failure says which runner it was.
INSTANTIATE_TEST_SUITE_P(Runners, ThreadsWorkerTask, ::testing::ValuesIn(RUNNERS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadsWorkerTaskPool, ATaskForAShutDownPoolFinishesAtOnceWithAnError) {
    LogCapture log;
    ThreadPool pool(1);
    pool.Shutdown();
    bool ran = false;
    // The pool refuses the action, so the task has to complete inside its constructor: no worker
    // is left to do it, and a caller polling IsFinished() would wait forever.
    WorkerTask task([&] { ran = true; }, pool);
    EXPECT_TRUE(task.IsFinished());
    EXPECT_FALSE(task.Succeeded());
    EXPECT_NE(task.Error().find("shut down"), std::string::npos);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// ---- MainThread ----

class ThreadsMainThread : public ::testing::Test {
protected:
    void SetUp() override { MainThread::MarkCurrent(); }
    // Marks the test's thread again, because a test may have passed the mark to a thread that no
    // longer exists.
    void TearDown() override { MainThread::MarkCurrent(); }
};

TEST_F(ThreadsMainThread, IsCurrentOnlyOnTheMarkedThread) {
    EXPECT_TRUE(MainThread::IsCurrent());
    bool onWorker = true;
    // The join before the check makes the plain bool fit to read here.
    std::thread([&] { onWorker = MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(onWorker);

    bool afterMarking = false;
    std::thread([&] {
        // There is one mark, and marking moves it: the new thread becomes current and the test's
        // thread stops being so, as the last check shows.
        MainThread::MarkCurrent();
        afterMarking = MainThread::IsCurrent();
    }).join();
    EXPECT_TRUE(afterMarking);
    EXPECT_FALSE(MainThread::IsCurrent());
}

#ifndef NDEBUG
TEST_F(ThreadsMainThread, TheAssertStopsAMainThreadCallFromAWorkerInDebugBuilds) {
    // The threadsafe style runs the test binary afresh for the dying statement instead of going on
    // from a plain fork, which could copy locks held by pool threads from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The abort happens in the child process, and the regular expression is matched against what
    // it printed to stderr.
    EXPECT_DEATH({ std::thread([] { Engine::Preferences::Default(); }).join(); },
                 "must be called on the main thread");
    ENGINE_ASSERT_MAIN_THREAD();  // passes on the main thread
}
#endif
