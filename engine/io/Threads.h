#pragma once
// Work off the main thread: a fixed thread pool, a one-shot worker task whose finished flag the
// main thread polls, and the main-thread check.
//
// Hand-over rule: a worker publishes its results by storing a flag with release ordering after
// everything else it wrote; the main thread loads the flag with acquire ordering and reads the
// results only after it saw the flag set. No locks are needed on either side.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

/// A fixed set of worker threads serving one queue, in the order tasks were enqueued.
class ThreadPool {
public:
    /// The CPUs this process may run on (its affinity mask, so `taskset` and container CPU
    /// sets count), at least 1. Falls back to the hardware thread count when the mask cannot be
    /// read. Answers for the calling thread.
    static unsigned AllowedCpuCount();
    /// Workers for `allowedCpus` CPUs: one is left to the main thread, at least 1 worker.
    static unsigned WorkerCountFor(unsigned allowedCpus);
    /// WorkerCountFor(AllowedCpuCount()): more workers than allowed CPUs only time-slice the
    /// ones there are, and a cut then waits behind the others' turns.
    static unsigned DefaultWorkerCount();
    /// The process pool, started on first use with DefaultWorkerCount() workers and shut down
    /// at process exit.
    static ThreadPool& Shared();

    explicit ThreadPool(unsigned workers = DefaultWorkerCount());
    /// Shutdown().
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Queues a task for a worker. A task that throws is logged and the worker carries on.
    /// False (and the task never runs) once shutdown has begun, or for an empty task.
    /// Any thread.
    bool Enqueue(std::function<void()> task);
    /// Refuses new tasks, lets the workers finish every queued task and joins them. Idempotent.
    /// Must not be called from one of this pool's own tasks (logged and ignored).
    void Shutdown();
    unsigned WorkerCount() const { return static_cast<unsigned>(m_workers.size()); }

private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

/// Runs one action off the main thread and tells the main thread when it is done. Copies share
/// the same task; the action keeps running when every copy is gone. A new-thread action still
/// running at process exit is abandoned (its thread is detached), so long or endless actions
/// belong on a pool, which finishes its queue before the process ends.
class WorkerTask {
public:
    enum class Runner {
        NewThread,   ///< a thread of its own, started at once
        SharedPool,  ///< a work item of ThreadPool::Shared()
    };

    /// Starts the action at once. A task that cannot start (no thread, pool shut down) is
    /// finished at once with an error.
    explicit WorkerTask(std::function<void()> action, Runner runner = Runner::NewThread);
    /// Runs the action as a work item of the given pool.
    WorkerTask(std::function<void()> action, ThreadPool& pool);

    /// True once the action has returned or thrown (acquire: everything the action wrote is
    /// visible to the caller afterwards). Always becomes true, also when the action throws.
    bool IsFinished() const;
    /// True once finished without an error.
    bool Succeeded() const;
    /// Once finished: the text of what the action threw (also logged), empty after a clean run.
    /// Empty while the action runs.
    std::string Error() const;

private:
    struct State {
        std::function<void()> action;
        std::string error;  // written by the worker before `finished`, read only after it
        std::atomic<bool> finished{false};
    };
    static void Execute(const std::shared_ptr<State>& state);
    static void FinishWithError(State& state, std::string error);

    std::shared_ptr<State> m_state;
};

/// The thread that owns scenes, objects, physics and the preferences store.
class MainThread {
public:
    /// Makes the calling thread the main thread. Until called, the thread that ran static
    /// initialisation (the process's first thread) is the main thread.
    static void MarkCurrent();
    static bool IsCurrent();
    /// Logs where it was called from and aborts when not on the main thread. Use the macro.
    static void AssertCurrent(const char* file, int line, const char* function);
};

}  // namespace Engine

/// Asserts in debug builds that the caller runs on the main thread; nothing in release builds.
#ifdef NDEBUG
#define ENGINE_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ENGINE_ASSERT_MAIN_THREAD() \
    ::Engine::MainThread::AssertCurrent(__FILE__, __LINE__, static_cast<const char*>(__func__))
#endif
