#pragma once
// Resumable routines: C++20 coroutines hosted on a Behaviour. A routine returns `Routine` and
// waits with co_await on one of the wait types below, or on another Routine (which then runs to
// its end inside this one). Lambda coroutines must not capture: captures dangle once the lambda
// object is gone; pass what they need as parameters.
//
//   Engine::Routine Blink(Light* light) {
//       co_await Engine::WaitSeconds{0.5f};
//       light->Toggle();
//   }
//   behaviour->StartRoutine(Blink(light));

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Behaviour;

/// Resumes in the next frame, after Update.
struct WaitFrame {};
/// Resumes once this many seconds of scaled time have passed (time scale 0 halts it).
struct WaitSeconds {
    float seconds = 0.f;
};
/// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0.f;
};
namespace Detail {
// GCC 12 destroys a temporary twice when it is built by aggregate initialisation inside a co_await
// expression, and a lambda's closure is built that way: a condition written in place that captures
// something with a destructor (a Ref, a string, a shared_ptr) is freed twice when the routine ends.
// Such a condition must be a named local (passed as an lvalue, which is copied) or a
// std::function; captures of pointers and plain values are safe in place.
template <class F>
inline constexpr bool IsSafeConditionArgument =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    (!std::is_aggregate_v<std::remove_cvref_t<F>> &&
     std::is_copy_assignable_v<std::remove_cvref_t<F>>);

// A constructor, not aggregate initialisation, so the std::function member itself is not hit by the
// same fault.
template <class Self>
struct ConditionWait {
    ConditionWait() = default;
    template <class F, std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, Self> &&
                                            std::is_constructible_v<std::function<bool()>, F&&>,
                                        int> = 0>
    ConditionWait(F&& f) : condition(std::forward<F>(f)) {
        static_assert(IsSafeConditionArgument<F>,
                      "a condition that captures values with destructors must be a named local "
                      "before co_await (GCC 12 destroys such a temporary twice)");
    }
    std::function<bool()> condition;
};
}  // namespace Detail

/// Checked once per frame after Update, from the next frame on; resumes when true.
struct WaitUntil : Detail::ConditionWait<WaitUntil> {
    using ConditionWait::ConditionWait;
};
/// Checked like WaitUntil; resumes when false.
struct WaitWhile : Detail::ConditionWait<WaitWhile> {
    using ConditionWait::ConditionWait;
};
/// Resumes at the end of the current frame, after rendering.
struct WaitEndOfFrame {};
/// Resumes after the next fixed (physics) step.
struct WaitFixedStep {};

struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            RoutineState* state;
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) noexcept;
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(WaitFrame);
        WaitAwaiter await_transform(WaitSeconds wait);
        WaitAwaiter await_transform(WaitRealSeconds wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(WaitWhile wait);
        WaitAwaiter await_transform(WaitEndOfFrame);
        WaitAwaiter await_transform(WaitFixedStep);

        /// Awaiting another Routine runs it to its end inside this one.
        struct NestedAwaiter;
        NestedAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_handle); }

private:
    friend class RoutineScheduler;
    friend struct promise_type::NestedAwaiter;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

struct Routine::promise_type::NestedAwaiter {
    Routine child;
    bool await_ready() noexcept { return !child.m_handle || child.m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine child) {
    return NestedAwaiter{std::move(child)};
}

/// Identifies a started routine; empty or finished handles are safe to use.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool operator==(const RoutineHandle& other) const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    std::weak_ptr<RoutineState> m_state;
};

/// Holds and resumes the routines of one World. The World calls the Process* steps at their
/// place in the frame.
class RoutineScheduler {
public:
    struct Clock {
        long frame = 0;
        double time = 0;      // scaled
        double realtime = 0;  // unscaled
    };

    ~RoutineScheduler();

    /// Starts `routine` for `host`, running it at once up to its first wait.
    RoutineHandle Start(Behaviour* host, Routine routine, const Clock& clock);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour* host);

    void ProcessUpdate(const Clock& clock);
    void ProcessEndOfFrame(const Clock& clock);
    void ProcessFixedStep(const Clock& clock);

    std::size_t Count() const;

private:
    void Resume(const std::shared_ptr<RoutineState>& state, const Clock& clock);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> m_states;
};

}  // namespace Engine
