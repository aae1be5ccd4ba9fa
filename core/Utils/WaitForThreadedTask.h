#pragma once
// A wait object for resumable routines: runs an action on a new thread and keeps waiting until
// the action has returned. The worker's clear of the running flag is a release and every read
// an acquire, so whatever the action wrote is visible to the routine once it resumes.
//
//     WaitForThreadedTask task([answer, text] { *answer = Decode(text); });
//     co_await task.Wait();

#include <functional>
#include <string>

#include "engine/io/Threads.h"
#include "engine/scene/Routine.h"

namespace TNCore::Utils {

class WaitForThreadedTask {
public:
    /// Starts the thread at once. `threadPriority` is accepted for callers that pass one; the
    /// thread always runs at the default priority.
    explicit WaitForThreadedTask(std::function<void()> action, int threadPriority = 0);
    /// Never blocks: a thread still running keeps its own share of the state alive.
    ~WaitForThreadedTask() = default;
    WaitForThreadedTask(const WaitForThreadedTask&) = delete;
    WaitForThreadedTask& operator=(const WaitForThreadedTask&) = delete;

    /// True from construction until the action has returned or thrown.
    bool keepWaiting() const { return isRunning(); }
    bool isRunning() const;
    /// The routine wait: resumes on the first frame on which the action has returned. The wait
    /// shares the task's state, so it stays valid after this object is gone.
    Engine::WaitWhile Wait() const;
    /// After the wait: true when the action threw (or no thread could be started); the error
    /// has been logged.
    bool HasFailed() const;
    /// After the wait: what the action threw, empty after a clean run.
    std::string GetError() const;

private:
    Engine::WorkerTask m_task;
};

}  // namespace TNCore::Utils
