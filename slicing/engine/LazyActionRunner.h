#pragma once
// Spreads post-slice work (collider swaps) over frames: one action per frame, then the runner
// removes itself.

#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Gorvane::ObjectSlicer {

class LazyActionRunner final : public Engine::Behaviour {
public:
    void OnEnable() override { m_postponeActions.emplace(); }
    void OnDisable() override { m_postponeActions.reset(); }

    /// Queues `action`; runs it at once when the runner is not enabled.
    void AddLazyAction(std::function<void()> action);
    /// Runs the queued actions one per frame, the first one frame from now (actions added
    /// meanwhile too), then destroys this runner. With nothing queued it is destroyed now.
    void RunLazyActions();
    int PendingCount() const { return m_postponeActions ? int(m_postponeActions->size()) : 0; }

private:
    Engine::Routine ProcessSlicePostponeActions();

    std::optional<std::vector<std::function<void()>>> m_postponeActions;
};

}  // namespace Gorvane::ObjectSlicer
