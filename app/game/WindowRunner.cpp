/*
 * Drives the World from real time in a window, or draws a fixed run offscreen and saves its last
 * frame. Both paths create a GL back end, attach it to the World, run frames and detach it again.
 * In the window loop a frame goes through events, quit check, scripted input, tick and pacing, in
 * that order. The caller's result collects the counts and timings on the way, and its frame count
 * also serves as the script's clock, so it must start at zero.
 */
#include "WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "QuitSignal.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvents.h"
#include "engine/io/Log.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Application.h"
#include "engine/scene/FramePacer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopApplicationMessages.h"

namespace {

// The window is the desktop's operating system: its focus and quit events are the application
// messages a phone's native side would send.
void PostAppMessage(const char* message) {
    // The cast gives null when the registered service is another implementation or there is none;
    // the message is then dropped.
    auto messages = std::dynamic_pointer_cast<Platform::DesktopApplicationMessages>(
        Platform::Services::Get<Platform::IApplicationMessages>());
    if (messages) messages->Post(message);
}

// Copies the drawable's size in pixels to Screen, with the whole area as safe area. An empty size
// is skipped, so Screen keeps its last usable one, and an unchanged size isn't set again.
void SyncScreen(const Engine::GLRenderBackend& gl) {
    const glm::ivec2 size = gl.targetSize();
    if (size.x > 0 && size.y > 0 &&
        (size.x != Engine::Screen::Width() || size.y != Engine::Screen::Height())) {
        Engine::Screen::SetSize(size.x, size.y);
        Engine::Screen::SetSafeArea({0, 0, size.x, size.y});
    }
}

}  // namespace

bool WindowRunner::Run(long frames, const Engine::InputScript& input, HeadlessResult& result,
                       std::string& error) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        error = "no world";
        return false;
    }
    Engine::GLRenderBackend::Options o;
    o.width = DEFAULT_WIDTH;
    o.height = DEFAULT_HEIGHT;
    auto created = Engine::GLRenderBackend::Create(o, &error);
    if (!created) return false;
    std::shared_ptr<Engine::GLRenderBackend> gl(std::move(created));
    Engine::Log::Info("window: " + std::to_string(o.width) + "x" + std::to_string(o.height) + ", " +
                      gl->description());
    Engine::RenderSystem::Attach(*world, gl);
    SDL_Window* window = gl->window();
    // Screen needs the window's real size before the first tick; later changes arrive as Resized
    // events.
    SyncScreen(*gl);

    const Engine::HandlerKey key(&result);
    Engine::SceneManager::SceneLoaded().Add(key,
                                            [&result](Engine::Scene*) { ++result.scenesLoaded; });
    // Read after the window is open, so the time spent opening it isn't part of the first frame's
    // delta.
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 timedFrom = last;  // the end of the first frame, once it has run
    Engine::FramePacer pacer;
    bool running = true, paused = false;
    // A negative count sets no limit; zero runs no frame at all.
    while (running && (frames < 0 || result.frames < frames)) {
        const Uint64 started = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            glm::ivec2 windowSize, drawable;
            SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
            SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
            switch (Engine::WindowEvents::Handle(e, windowSize, drawable)) {
                case Engine::WindowEvent::Quit:
                    PostAppMessage(Platform::AppMessage::WILL_TERMINATE);
                    // This only clears the flag: the remaining events are still handled and the
                    // current frame is still played, unless a signal breaks the loop first.
                    running = false;
                    break;
                case Engine::WindowEvent::Resized:
                    SyncScreen(*gl);
                    break;
                // Minimising is what a phone's home button does: the game is paused.
                case Engine::WindowEvent::Minimized:
                    // The argument is an assignment, so the flag and the call stay in step.
                    // Testing the flag first means a repeated minimise event pauses the World only
                    // once.
                    if (!paused) world->SendApplicationPause(paused = true);
                    PostAppMessage(Platform::AppMessage::WILL_RESIGN_ACTIVE);
                    break;
                case Engine::WindowEvent::Restored:
                    if (paused) world->SendApplicationPause(paused = false);
                    PostAppMessage(Platform::AppMessage::DID_BECOME_ACTIVE);
                    break;
                case Engine::WindowEvent::None:
                    break;
            }
        }
        if (QuitSignal::Requested()) {
            // A signal is the desktop's way of ending the app: the same path as closing it.
            Engine::Log::Info("quit requested (signal " + std::to_string(QuitSignal::Signal()) +
                              ")");
            PostAppMessage(Platform::AppMessage::WILL_TERMINATE);
            break;
        }
        input.Apply(result.frames);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall of 0.25 s is fed as 0.1 s, while a 0.016 s frame passes unchanged. Since last
        // then moves to now, the 0.15 s cut off is never caught up.
        const float delta = std::clamp(
            static_cast<float>(static_cast<double>(now - last) / frequency), 0.f, MAX_FRAME_DELTA);
        last = now;
        world->Tick(delta);
        ++result.frames;
        const int target = Engine::Application::TargetFrameRate();
        // The first frame is left out, to match timedFrames, and a target of zero or less has no
        // frame length to compare with.
        if (result.frames > 1 && target > 0) {
            const double work =
                static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
            if (work > 1.0 / target) ++result.slowFrames;
            // At a target of 60, a frame with 10 ms of work adds 16.7 ms, and one with 25 ms adds
            // 25 ms and counts as slow.
            result.allowedSeconds += std::max(work, 1.0 / target);
        }
        // The work is measured before this call, so the pacer's own sleep doesn't count as work.
        pacer.EndFrame(target);
        // A busy machine that hands the processor back late after the frame's sleep makes the
        // frame longer than its work and the target allow; that is the machine's, not the loop's.
        if (result.frames > 1 && target > 0) result.allowedSeconds += pacer.lastWakeDelay();
        if (result.frames == 1) timedFrom = SDL_GetPerformanceCounter();
    }
    // With a single frame both fields stay 0, and main then prints its summary without a rate.
    if (result.frames > 1) {
        result.timedFrames = result.frames - 1;
        result.seconds = static_cast<double>(SDL_GetPerformanceCounter() - timedFrom) / frequency;
    }
    // Under vsync the swap's wait is part of every frame's work: the count says nothing then.
    if (pacer.vsyncHoldsTarget()) {
        Engine::Log::Info("window: the display's refresh paces frames");
    } else if (result.timedFrames > 0) {
        char allowed[32];
        // For example, 120 timed frames over 2.5 allowed seconds print as 48.0.
        std::snprintf(allowed, sizeof allowed, "%.1f",
                      result.allowedSeconds > 0 ? result.timedFrames / result.allowedSeconds : 0.0);
        Engine::Log::Info("window: " + std::to_string(result.slowFrames) + " of " +
                          std::to_string(result.timedFrames) +
                          " frames took longer to make than a frame at the target rate; their work "
                          "and the machine's late wake-ups allowed " +
                          allowed + " frames a second");
    }
    // The handler holds a reference to the caller's result, so it must be gone before this
    // function returns.
    Engine::SceneManager::SceneLoaded().Remove(key);
    // Objects of the world outlive this function; they must not keep drawing into a closed context.
    Engine::RenderSystem::Attach(*world, nullptr);
    return true;
}

bool WindowRunner::Screenshot(const std::string& file, long frames,
                              const Engine::InputScript& input, HeadlessResult& result,
                              std::string& error) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        error = "no world";
        return false;
    }
    Engine::GLRenderBackend::Options o;
    o.offscreen = true;
    // A Screen size that is already set is kept; the defaults fill in only for a dimension that
    // isn't positive.
    o.width = Engine::Screen::Width() > 0 ? Engine::Screen::Width() : DEFAULT_WIDTH;
    o.height = Engine::Screen::Height() > 0 ? Engine::Screen::Height() : DEFAULT_HEIGHT;
    auto created = Engine::GLRenderBackend::Create(o, &error);
    if (!created) {
        error = "no offscreen OpenGL context: " + error;
        return false;
    }
    std::shared_ptr<Engine::GLRenderBackend> gl(std::move(created));
    Engine::RenderSystem::Attach(*world, gl);
    // The headless loop draws into the attached GL target here, and at least one frame runs so
    // that there is a picture to read.
    result = HeadlessRunner::Run(std::max(frames, 1L), input);
    Engine::PixelImage image;
    // The pixels are read while the back end is attached, and the outcome is checked only after
    // detaching, so a failed read also leaves the World without this back end.
    bool ok = gl->ReadPixels(image.rgba, image.width, image.height);
    Engine::RenderSystem::Attach(*world, nullptr);
    if (!ok) {
        error = "reading the frame back failed";
        return false;
    }
    if (!Engine::ImageFile::WritePNG(file, image, &error)) return false;
    Engine::Log::Info("screenshot: " + file + " (" + std::to_string(image.width) + "x" +
                      std::to_string(image.height) + ", " + gl->description() + ")");
    return true;
}
