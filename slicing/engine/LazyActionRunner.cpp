/*
 * Holds actions while enabled; once RunLazyActions is called, a routine works through them in the
 * order they were added and then destroys the runner.
 */
#include "slicing/engine/LazyActionRunner.h"

#include "engine/scene/Reflection.h"

namespace Gorvane::ObjectSlicer {

void LazyActionRunner::AddLazyAction(std::function<void()> action) {
    if (!action) return;
    if (m_postponeActions)
        m_postponeActions->push_back(std::move(action));
    else
        action();
}

void LazyActionRunner::RunLazyActions() {
    if (!m_postponeActions) return;
    if (m_postponeActions->empty()) {
        Engine::Object::Destroy(this);
        return;
    }
    StartRoutine(ProcessSlicePostponeActions());
}

Engine::Routine LazyActionRunner::ProcessSlicePostponeActions() {
    for (std::size_t i = 0; m_postponeActions && i < m_postponeActions->size(); ++i) {
        co_await Engine::WaitFrame{};
        // Disabling the runner during the wait resets the list, so it is checked again before
        // indexing; actions still queued at that point are dropped.
        if (!m_postponeActions || i >= m_postponeActions->size()) break;
        // Copied out: the action may add more actions and so move the list.
        auto action = (*m_postponeActions)[i];
        action();
    }
    Engine::Object::Destroy(this);
}

}  // namespace Gorvane::ObjectSlicer

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::LazyActionRunner, "LazyActionRunner");
