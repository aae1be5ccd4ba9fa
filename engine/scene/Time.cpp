/*
 * Reads frame times from the current World's TimeState, so the clock belongs to the World and Time
 * holds none itself.
 */
#include "engine/scene/Time.h"

#include "engine/scene/World.h"

namespace Engine {
namespace {
// With no World, a shared static state stands in, so callers need no null check.
World::TimeState* State() {
    static World::TimeState s_none;
    World* w = World::Current();
    return w ? &w->TimeData() : &s_none;
}
}  // namespace

float Time::DeltaTime() {
    return State()->delta;
}
float Time::UnscaledDeltaTime() {
    return State()->unscaledDelta;
}
float Time::FixedDeltaTime() {
    return FIXED_DELTA_TIME;
}
double Time::Elapsed() {
    return State()->time;
}
double Time::UnscaledElapsed() {
    return State()->unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return State()->realtime;
}
double Time::FixedTime() {
    return State()->fixedTime;
}
float Time::TimeScale() {
    return State()->timeScale;
}
void Time::SetTimeScale(float scale) {
    // Written so that NaN, which fails the comparison, also becomes 0.
    State()->timeScale = scale > 0.f ? scale : 0.f;
}
long Time::FrameCount() {
    return State()->frame;
}

}  // namespace Engine
