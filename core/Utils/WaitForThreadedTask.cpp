#include "core/Utils/WaitForThreadedTask.h"

#include <exception>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace TNCore::Utils {

WaitForThreadedTask::WaitForThreadedTask(std::function<void()> action, int /*threadPriority*/)
    : m_state(std::make_shared<State>()) {
    auto run = [state = m_state, action = std::move(action)]() mutable {
        // The flag is cleared on every way out, so a waiting routine can never hang (a throwing
        // action is reported, not swallowed).
        try {
            if (action) action();
        } catch (const std::exception& e) {
            state->failed = true;
            state->error = e.what();
        } catch (...) {
            state->failed = true;
            state->error = "unknown exception";
        }
        if (state->failed) {
            Engine::Log::Error("WaitForThreadedTask: the threaded action failed: " + state->error);
        }
        state->running.store(false, std::memory_order_release);
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error& e) {
        m_state->failed = true;
        m_state->error = e.what();
        Engine::Log::Error(std::string("WaitForThreadedTask: no thread could be started: ") +
                           e.what());
        m_state->running.store(false, std::memory_order_release);
    }
}

WaitForThreadedTask::~WaitForThreadedTask() = default;

bool WaitForThreadedTask::isRunning() const {
    return m_state->running.load(std::memory_order_acquire);
}

bool WaitForThreadedTask::HasFailed() const { return !isRunning() && m_state->failed; }

const std::string& WaitForThreadedTask::GetError() const {
    static const std::string NONE;
    return isRunning() ? NONE : m_state->error;
}

}  // namespace TNCore::Utils
