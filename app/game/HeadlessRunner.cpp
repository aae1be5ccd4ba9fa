/*
 * Plays a fixed number of frames on the current World without looking at the clock, so a script
 * meets the same frame numbers and steps in each run. Run draws through whatever back end the
 * caller has attached, which lets the offscreen screenshot share it.
 */
#include "HeadlessRunner.h"

#include <string>

#include "QuitSignal.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

Engine::InputScript HeadlessRunner::DemoInput() {
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    Engine::InputScript s;
    using K = Engine::InputScript::Event::Kind;
    s.Add({60, K::Down, {w * 0.5f, h * 0.3f}});
    // The pointer moves evenly from 0.5 to 0.7 of the width: frame 90 gives 0.5 + 0.2 * 30 / 60 =
    // 0.6. Frame 120 reaches the release point.
    for (long f = 61; f <= 120; ++f)
        s.Add({f, K::Move, {w * (0.5f + 0.2f * (f - 60) / 60.f), h * 0.3f}});
    s.Add({121, K::Up, {w * 0.7f, h * 0.3f}});
    return s;
}

HeadlessResult HeadlessRunner::Run(long frames, const Engine::InputScript& input) {
    HeadlessResult result;
    Engine::World* world = Engine::World::Current();
    if (!world) return result;
    const Engine::HandlerKey key(&result);
    Engine::SceneManager::SceneLoaded().Add(key,
                                            [&result](Engine::Scene*) { ++result.scenesLoaded; });
    for (long f = 0; f < frames; ++f) {
        if (QuitSignal::Requested()) {
            Engine::Log::Info("frame " + std::to_string(f) + ": quit requested (signal " +
                              std::to_string(QuitSignal::Signal()) + ")");
            break;
        }
        // Input comes before the tick, so frame f already sees its own events.
        input.Apply(f);
        world->Tick(FRAME_DELTA);
        ++result.frames;
    }
    Engine::SceneManager::SceneLoaded().Remove(key);
    return result;
}
