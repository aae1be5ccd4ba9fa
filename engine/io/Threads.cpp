#include "engine/io/Threads.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "engine/io/Log.h"

namespace Engine {
namespace {
std::atomic<std::thread::id> s_mainThread{std::this_thread::get_id()};

std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

// ---- ThreadPool ----

unsigned ThreadPool::AllowedCpuCount() {
    // Sized for the machine's possible CPUs, so masks beyond CPU_SETSIZE are read too.
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    const int possible = static_cast<int>(std::max(configured, 1024L));
    if (cpu_set_t* set = CPU_ALLOC(possible)) {
        const std::size_t size = CPU_ALLOC_SIZE(possible);
        CPU_ZERO_S(size, set);
        const int count = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    const unsigned hardware = std::thread::hardware_concurrency();  // 0 when unknown
    return std::max(hardware, 1u);
}

unsigned ThreadPool::WorkerCountFor(unsigned allowedCpus) {
    return allowedCpus > 1 ? allowedCpus - 1 : 1;
}

unsigned ThreadPool::DefaultWorkerCount() {
    return WorkerCountFor(AllowedCpuCount());
}

ThreadPool& ThreadPool::Shared() {
    // A function-local static: destroyed (and so shut down, joining its workers) at exit.
    static ThreadPool pool;
    return pool;
}

ThreadPool::ThreadPool(unsigned workers) {
    workers = std::max(workers, 1u);
    m_workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this] { Serve(); });
        } catch (const std::system_error& error) {
            Log::Error(std::string("thread pool could start only ") + std::to_string(i) + " of " +
                       std::to_string(workers) + " workers: " + error.what());
            break;
        }
    }
    if (m_workers.empty()) {
        // Without a worker nothing queued would ever run: refuse work so callers learn of it.
        m_stopping = true;
    }
}

ThreadPool::~ThreadPool() {
    Shutdown();
}

bool ThreadPool::Enqueue(std::function<void()> task) {
    if (!task) return false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return false;
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void ThreadPool::Shutdown() {
    const auto self = std::this_thread::get_id();
    for (const auto& worker : m_workers) {
        if (worker.get_id() == self) {
            Log::Error("ThreadPool::Shutdown called from one of its own tasks: ignored");
            return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers) {
        if (worker.joinable()) worker.join();
    }
}

void ThreadPool::Serve() {
#if defined(__linux__)
    // Below the main thread: when every allowed CPU is busy (other programs, or the workers
    // themselves), the frame's thread is given the CPU first, and a cut in the background never
    // stretches a frame. Linux keeps a nice value per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), getpriority(PRIO_PROCESS, 0) + 5);
#endif
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Queued work is finished even when stopping, so no waiting task is left unfinished.
            if (m_queue.empty()) return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            task();
        } catch (...) {
            Log::Error("thread pool task failed: " + DescribeCurrentException());
        }
        // A thread waiting for this CPU (the main thread, when the process may use one CPU)
        // gets it between tasks, not only when this worker's time slice ends: a run of queued
        // cuts otherwise held a shared CPU for 5 ms at a stretch.
        std::this_thread::yield();
    }
}

// ---- WorkerTask ----

WorkerTask::WorkerTask(std::function<void()> action, Runner runner)
    : m_state(std::make_shared<State>()) {
    m_state->action = std::move(action);
    if (runner == Runner::SharedPool) {
        if (!ThreadPool::Shared().Enqueue([state = m_state] { Execute(state); })) {
            FinishWithError(*m_state, "the thread pool is shut down");
        }
        return;
    }
    try {
        std::thread([state = m_state] { Execute(state); }).detach();
    } catch (const std::system_error& error) {
        FinishWithError(*m_state, std::string("could not start a thread: ") + error.what());
    }
}

WorkerTask::WorkerTask(std::function<void()> action, ThreadPool& pool)
    : m_state(std::make_shared<State>()) {
    m_state->action = std::move(action);
    if (!pool.Enqueue([state = m_state] { Execute(state); })) {
        FinishWithError(*m_state, "the thread pool is shut down");
    }
}

void WorkerTask::Execute(const std::shared_ptr<State>& state) {
    try {
        state->action();
    } catch (...) {
        FinishWithError(*state, DescribeCurrentException());
        return;
    }
    // Release the action's captures on the worker, before the main thread is told.
    state->action = nullptr;
    state->finished.store(true, std::memory_order_release);
}

void WorkerTask::FinishWithError(State& state, std::string error) {
    Log::Error("worker task failed: " + error);
    state.error = error.empty() ? std::string("failed") : std::move(error);
    state.action = nullptr;
    state.finished.store(true, std::memory_order_release);
}

bool WorkerTask::IsFinished() const {
    return m_state->finished.load(std::memory_order_acquire);
}

bool WorkerTask::Succeeded() const {
    return IsFinished() && m_state->error.empty();
}

std::string WorkerTask::Error() const {
    return IsFinished() ? m_state->error : std::string();
}

// ---- MainThread ----

void MainThread::MarkCurrent() {
    s_mainThread.store(std::this_thread::get_id());
}

bool MainThread::IsCurrent() {
    return s_mainThread.load() == std::this_thread::get_id();
}

void MainThread::AssertCurrent(const char* file, int line, const char* function) {
    if (IsCurrent()) return;
    Log::Error(std::string(file) + ":" + std::to_string(line) + ": " + function +
               " must be called on the main thread (it touches main-thread state); hand the "
               "work back through a WorkerTask flag instead");
    std::abort();
}

}  // namespace Engine
