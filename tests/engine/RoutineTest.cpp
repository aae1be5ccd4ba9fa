/*
 * Runs coroutines on a Behaviour and checks in which frame each one resumes and when it ends. The
 * routines in the unnamed namespace append to their host's log or to the shared Journal, and the
 * tests start them with StartRoutine, advance time with Step and compare the entries. Starting a
 * routine runs it at once up to its first wait; after that it moves on just when Step runs frames.
 * The later tests cover the ways a routine ends early, the lifetime of wait conditions, and the
 * fixed-step clock.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Carries the log the routines write to. self lets a routine stop itself by handle, and the test
// must fill it from StartRoutine's result before the next Step.
class Host : public Behaviour {
public:
    std::vector<std::string> log;
    RoutineHandle self;
};

Routine WaitThen(Host* h, float seconds, bool real) {
    if (real)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    h->log.push_back("done");
}

// Logs before it waits, so n entries need n - 1 further frames, and the routine itself ends one
// frame after its last entry.
Routine CountFrames(Host* h, int n) {
    for (int i = 0; i < n; ++i) {
        h->log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await WaitFrame{};
    }
}

Routine Child(Host* h) {
    h->log.push_back("child start");
    co_await WaitFrame{};
    h->log.push_back("child end");
}

// Child starts inside the parent's own run, with no frame in between, and the parent goes on in
// the same frame in which the child ends.
Routine Parent(Host* h) {
    h->log.push_back("parent start");
    co_await Child(h);
    h->log.push_back("parent end");
}

Routine StopsItself(Host* h) {
    co_await WaitFrame{};  // the handle is known once StartRoutine returned
    h->log.push_back("before stop");
    // Stopping does not unwind the running coroutine: the code up to the next co_await still
    // executes, and the routine is not resumed from there.
    h->StopRoutine(h->self);
    h->log.push_back("runs to the next wait");
    co_await WaitFrame{};
    h->log.push_back("never");
}

// Writes to Journal() because the host's log goes away with the host. After DestroyImmediate the
// pointer h must not be used again, though the coroutine still runs on to its next wait.
Routine DestroysHost(Host* h) {
    co_await WaitFrame{};
    Journal().push_back("destroying");
    Object::DestroyImmediate(h->gameObject());
    co_await WaitFrame{};
    Journal().push_back("never");
}

Routine Throws(Host* h) {
    co_await WaitFrame{};
    throw std::runtime_error("routine failure");
}

Routine WaitsForFlag(Host* h, const bool* flag) {
    // The closure captures a plain pointer, which is why it may be built in place inside co_await.
    // The flag itself must outlive the wait.
    co_await WaitUntil{[flag] { return *flag; }};
    h->log.push_back("flag seen at " + std::to_string(Time::FrameCount()));
}

// Conditions that own something (a Ref, a string, a std::function) live across the wait and are
// freed once when the routine ends; the sanitizer build catches a second free.
Routine WaitsOnOwningConditions(Ref<Host> ref, std::string tag, const bool* go) {
    // Named locals, not closures written inside co_await, since both conditions capture a Ref and
    // a string; the static_asserts further down hold this rule.
    auto notYet = [ref, tag, go] { return ref && !*go && tag == "tagged condition text"; };
    co_await WaitWhile{notYet};
    ref->log.push_back("while ended");
    // The size test is already true when this wait begins, because "while ended" was just logged,
    // so the first check ends the wait.
    std::function<bool()> seen = [ref, tag] { return ref && ref->log.size() == 1 && !tag.empty(); };
    co_await WaitUntil{std::move(seen)};
    ref->log.push_back(tag);
}

Routine EndOfFrameAndFixed(Host* h) {
    co_await WaitEndOfFrame{};
    h->log.push_back("end of frame " + std::to_string(Time::FrameCount()));
    co_await WaitFixedStep{};
    h->log.push_back("fixed");
}

}  // namespace

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, ScaledAndRealWaitsFollowTheirClocks) {
    struct Case {
        float timeScale;
        bool real;
        int framesOf100ms;
        bool done;
    };
    // Each wait is 0.5 s and each frame 0.1 s. The frame counts stay clear of exactly 0.5 s, where
    // float rounding would decide: 4 frames give 0.4 s, 6 give 0.6 s.
    const Case cases[] = {
        {1.f, false, 4, false},  {1.f, false, 6, true},  // 0.5 s scaled
        {0.f, false, 50, false},                         // time scale 0 halts scaled waits
        {0.f, true, 6, true},                            // but not real-time ones
        {2.f, false, 3, true},                           // 0.6 s scaled after 0.3 s real
    };
    for (const Case& c : cases) {
        // A fresh World and host for each case, so the log starts empty and nothing from the
        // earlier case can add to it.
        m_world = std::make_unique<World>();
        host = GameObject::Create("Host")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        host->StartRoutine(WaitThen(host, 0.5f, c.real));
        Step(c.framesOf100ms, 0.1f);
        EXPECT_EQ(!host->log.empty(), c.done)
            << "scale " << c.timeScale << " real " << c.real << " frames " << c.framesOf100ms;
    }
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndFrameWaitsResumeOncePerFrame) {
    Step();  // frame 1
    host->StartRoutine(CountFrames(host, 3));
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame 1"}));
    // Frames 2 and 3 add an entry each. Frame 4 finds the loop over and lets the routine finish,
    // which is what brings Count() to 0.
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
    EXPECT_EQ(m_world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    host->StartRoutine(Parent(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start"}));
    Step();
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
    host->self = host->StartRoutine(StopsItself(host));
    // The first frame runs the routine into its last wait; the second would log "never" if the
    // stop had not taken hold.
    Step(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"before stop", "runs to the next wait"}));
    EXPECT_FALSE(host->self.IsRunning());
}

TEST_F(RoutineTest, DestroyingTheHostFromInsideEndsTheRoutine) {
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where the raw
    // host pointer cannot.
    Ref<Host> ref(host);
    host->StartRoutine(DestroysHost(host));
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"destroying"}));
    EXPECT_EQ(m_world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutines) {
    RoutineHandle h = host->StartRoutine(CountFrames(host, 10));
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating does not revive the stopped routine: the log keeps the single entry written by
    // StartRoutine itself.
    host->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, AThrowingRoutineEndsAndIsLogged) {
    RoutineHandle h = host->StartRoutine(Throws(host));
    // The first frame reaches the throw. The second shows that the routine is not resumed and its
    // error not logged again.
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("routine failure"), std::string::npos);
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame) {
    bool flag = true;
    Step();  // frame 1
    host->StartRoutine(WaitsForFlag(host, &flag));
    EXPECT_TRUE(host->log.empty()) << "never in the frame the wait began";
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"flag seen at 2"}));
}

TEST_F(RoutineTest, ConditionsThatOwnValuesAreKeptUntilTheWaitEndsAndFreedOnce) {
    bool go = false;
    RoutineHandle h =
        host->StartRoutine(WaitsOnOwningConditions(Ref<Host>(host), "tagged condition text", &go));
    // While go is false the first wait holds its closure over several frames, with the copies of
    // the Ref and the string inside it.
    Step(3);
    EXPECT_TRUE(host->log.empty());
    go = true;
    // One frame ends the WaitWhile and a later one the WaitUntil, so a single Step would not be
    // enough.
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"while ended", "tagged condition text"}));
    EXPECT_FALSE(h.IsRunning());
}

// A capturing closure built in place inside co_await is refused at compile time; named locals,
// std::function values and closures over plain values are accepted.
TEST(RoutineConditionTest, InPlaceClosuresThatOwnValuesAreRefused) {
    std::string text = "x";
    auto owning = [text] { return text.empty(); };
    auto plain = [n = 3] { return n == 3; };
    using Owning = decltype(owning);
    using Plain = decltype(plain);
    // A plain type and an rvalue reference both stand for a temporary, and are refused when the
    // closure owns something. An lvalue reference stands for a named object and is accepted.
    static_assert(!Detail::IsSafeConditionArgument<Owning>);
    static_assert(!Detail::IsSafeConditionArgument<Owning&&>);
    static_assert(Detail::IsSafeConditionArgument<Owning&>);
    static_assert(Detail::IsSafeConditionArgument<const Owning&>);
    static_assert(Detail::IsSafeConditionArgument<Plain>);
    static_assert(Detail::IsSafeConditionArgument<std::function<bool()>>);
    static_assert(Detail::IsSafeConditionArgument<bool (*)()>);
    WaitUntil fromLocal{owning};
    EXPECT_TRUE(fromLocal.condition);
    // The stored condition is callable and gives the closure's own answer: text is "x", so empty()
    // is false.
    EXPECT_FALSE(fromLocal.condition());
    EXPECT_TRUE(WaitWhile{plain}.condition());
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaits) {
    host->StartRoutine(EndOfFrameAndFixed(host));
    // The end-of-frame wait finishes within the very frame that is stepped, leaving the routine
    // parked on the fixed-step wait.
    Step(1, 0.01f);  // frame 1: no fixed step yet (0.01 < 0.02)
    EXPECT_EQ(host->log, (std::vector<std::string>{"end of frame 1"}));
    Step(1, 0.01f);  // frame 2 reaches 0.02
    EXPECT_EQ(host->log.back(), "fixed");
}

TEST_F(RoutineTest, TimeScaleZeroHaltsFixedSteps) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    Step(1, 0.1f);
    // 0.1 s of frame time holds five fixed steps of 0.02 s. At time scale 0 the ten frames that
    // follow add none.
    EXPECT_EQ(c->fixed, 5);
    Time::SetTimeScale(0.f);
    Step(10, 0.1f);
    EXPECT_EQ(c->fixed, 5);
}
