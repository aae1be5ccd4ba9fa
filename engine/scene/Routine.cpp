/*
 * Runs coroutines as routines that pause and continue across frames. Start wraps a routine in a
 * shared RoutineState and Resume runs it to its next wait, where the matching await_transform
 * records in that state what is awaited. The Process passes then resume the routines whose wait is
 * met. Nested routines share the state of their root, so one record describes the whole chain.
 * Ending a routine only marks it finished and frees its frame; the list entry goes when a pass
 * calls Compact.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedStep };

// Owned by the scheduler's list and, briefly, by snapshots; handles hold it weakly and promises
// point to it raw, which works because the state owns the root frame.
struct RoutineState {
    Behaviour* host = nullptr;
    // Copied at start so that log messages need not touch the host, whose pointer is afterwards
    // only compared.
    std::string hostName;
    Routine root;
    std::coroutine_handle<> current;  // innermost suspended coroutine of this routine
    WaitKind kind = WaitKind::None;
    long frame = 0;  // frame in which the wait began
    double deadline = 0;
    std::function<bool()> condition;
    RoutineScheduler::Clock clock;  // the time at the latest resume
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// --- Routine ------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    if (auto next = h.promise().continuation) return next;
    // The root has no continuation, so control returns to Resume. Its frame stays suspended at the
    // final point, which keeps done() and the stored error readable there.
    return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    // The handle may belong to a nested routine; the next Resume continues there, not at the root.
    state->current = h;
}

namespace {
// Runs before the coroutine suspends. Clearing the condition drops the one left by an earlier
// wait, so callers set their deadline or condition after this call.
Routine::promise_type::WaitAwaiter Begin(RoutineState* state, WaitKind kind) {
    state->kind = kind;
    state->frame = state->clock.frame;
    state->condition = nullptr;
    return Routine::promise_type::WaitAwaiter{state};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrame) {
    return Begin(state, WaitKind::Frame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    auto a = Begin(state, WaitKind::Seconds);
    // Counts from the latest resume: at time 10.0 a wait of 0.5 gives 10.5, and with updates at
    // 10.4 and 10.6 it resumes at 10.6. The next wait then counts from 10.6.
    state->deadline = state->clock.time + wait.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds wait) {
    auto a = Begin(state, WaitKind::RealSeconds);
    state->deadline = state->clock.realtime + wait.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    auto a = Begin(state, WaitKind::Until);
    state->condition = std::move(wait.condition);
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
    auto a = Begin(state, WaitKind::While);
    state->condition = std::move(wait.condition);
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitEndOfFrame) {
    return Begin(state, WaitKind::EndOfFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFixedStep) {
    return Begin(state, WaitKind::FixedStep);
}

// Hands the parent's state to the child before it first runs, since its waits write there.
// Returning the child's handle starts it at once, and the continuation brings control back when it
// ends.
std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(
    Handle parent) noexcept {
    auto& childPromise = child.m_handle.promise();
    childPromise.state = parent.promise().state;
    childPromise.continuation = parent;
    return child.m_handle;
}

// Rethrows the child's error inside the parent, which may catch it; otherwise it climbs to the
// root and Resume logs it.
void Routine::promise_type::NestedAwaiter::await_resume() {
    if (child.m_handle && child.m_handle.promise().error) {
        std::rethrow_exception(child.m_handle.promise().error);
    }
}

// --- RoutineHandle ------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const {
    auto state = m_state.lock();
    return state && !state->finished && !state->stopRequested;
}

// Compares ownership rather than pointers, so handles still compare correctly after their state is
// gone. Two empty handles are equal.
bool RoutineHandle::operator==(const RoutineHandle& other) const {
    return !m_state.owner_before(other.m_state) && !other.m_state.owner_before(m_state);
}

// --- RoutineScheduler ---------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : m_states) {
        state->finished = true;
        state->root = Routine();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine, const Clock& clock) {
    if (!routine.IsValid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->host = host;
    state->hostName = host && host->gameObject() ? host->gameObject()->name() : std::string("?");
    state->root = std::move(routine);
    // Must precede the first resume, because every wait writes through this pointer.
    state->root.m_handle.promise().state = state.get();
    state->current = state->root.m_handle;
    // Listed before it runs, so a StopAll made during the first stretch finds it.
    m_states.push_back(state);
    Resume(state, clock);
    return RoutineHandle(state);
}

// The reference must not point into m_states: the resumed code may start routines and reallocate
// that list. Callers pass a local or a snapshot element.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state, const Clock& clock) {
    state->clock = clock;
    state->kind = WaitKind::None;
    state->running = true;
    state->current.resume();
    state->running = false;
    auto& promise = state->root.m_handle.promise();
    if (state->root.m_handle.done()) {
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Error("routine on '" + state->hostName +
                           "' ended by an exception: " + e.what());
            } catch (...) {
                Log::Error("routine on '" + state->hostName + "' ended by an unknown exception");
            }
        }
        Finish(state);
    } else if (state->stopRequested) {
        // The coroutine is suspended again here, so a stop requested while it ran can now destroy
        // its frame.
        Finish(state);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    // Set before the frame is destroyed, so a Stop called from a local's destructor returns early
    // instead of destroying it again.
    state->finished = true;
    // Destroying the root frame destroys any nested routine it was awaiting.
    state->root = Routine();
    state->condition = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.m_state.lock();
    if (!state || state->finished) return;
    if (state->running) {
        state->stopRequested = true;  // ends at its next wait
    } else {
        Finish(state);
    }
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    // Indexing and a copied pointer keep the loop valid if destroying a frame adds routines to the
    // list.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        auto state = m_states[i];
        if (state->host != host || state->finished) continue;
        if (state->running) {
            state->stopRequested = true;
        } else {
            Finish(state);
        }
    }
}

namespace {
bool Ready(const RoutineState& s, const RoutineScheduler::Clock& clock) {
    // A wait begun in frame 7 is first considered in frame 8, even WaitSeconds of 0.
    if (s.frame >= clock.frame) return false;  // never in the frame the wait began
    switch (s.kind) {
        case WaitKind::Frame:
            return true;
        case WaitKind::Seconds:
            return clock.time >= s.deadline;
        case WaitKind::RealSeconds:
            return clock.realtime >= s.deadline;
        case WaitKind::Until:
            // An empty condition counts as met, for WaitWhile too, since calling it would throw.
            return !s.condition || s.condition();
        case WaitKind::While:
            return !s.condition || !s.condition();
        default:
            return false;
    }
}
}  // namespace

void RoutineScheduler::ProcessUpdate(const Clock& clock) {
    // Routines started during the pass are not visited by it, and the copies keep each state alive
    // throughout.
    const auto snapshot = m_states;
    for (const auto& state : snapshot) {
        if (state->finished || state->running) continue;
        bool ready = false;
        try {
            ready = Ready(*state, clock);
        } catch (const std::exception& e) {
            Log::Error("routine on '" + state->hostName +
                       "' ended: its wait condition threw: " + e.what());
            Finish(state);
            continue;
        }
        if (ready) Resume(state, clock);
    }
    Compact();
}

void RoutineScheduler::ProcessEndOfFrame(const Clock& clock) {
    const auto snapshot = m_states;
    for (const auto& state : snapshot) {
        // No frame check: a wait begun in this frame's update ends here, while one begun during
        // this pass waits for the next.
        if (!state->finished && !state->running && state->kind == WaitKind::EndOfFrame)
            Resume(state, clock);
    }
    Compact();
}

void RoutineScheduler::ProcessFixedStep(const Clock& clock) {
    const auto snapshot = m_states;
    for (const auto& state : snapshot) {
        // Each call resumes a waiting routine once, so a loop on WaitFixedStep can advance several
        // times in one frame.
        if (!state->finished && !state->running && state->kind == WaitKind::FixedStep)
            Resume(state, clock);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(m_states, [](const auto& s) { return s->finished; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(m_states.begin(), m_states.end(),
                                                  [](const auto& s) { return !s->finished; }));
}

}  // namespace Engine
