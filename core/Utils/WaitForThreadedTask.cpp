#include "core/Utils/WaitForThreadedTask.h"

namespace TNCore::Utils {

// The engine's worker task owns the thread and its finished flag; it always finishes, also when
// the action throws (the error is logged there), so a waiting routine can never hang.
WaitForThreadedTask::WaitForThreadedTask(std::function<void()> action, int /*threadPriority*/)
    : m_task(std::move(action), Engine::WorkerTask::Runner::NewThread) {}

bool WaitForThreadedTask::isRunning() const {
    return !m_task.IsFinished();
}

Engine::WaitWhile WaitForThreadedTask::Wait() const {
    auto running = [task = m_task] { return !task.IsFinished(); };
    return Engine::WaitWhile{running};
}

bool WaitForThreadedTask::HasFailed() const {
    return m_task.IsFinished() && !m_task.Succeeded();
}

std::string WaitForThreadedTask::GetError() const {
    return m_task.IsFinished() ? m_task.Error() : std::string();
}

}  // namespace TNCore::Utils
