/*
 * Keeps one frame rate setting for the whole process in an atomic; relaxed order is enough as no
 * other data depends on it.
 */
#include "engine/scene/Application.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<int> s_targetFrameRate{-1};
}

int Application::TargetFrameRate() {
    return s_targetFrameRate.load(std::memory_order_relaxed);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    s_targetFrameRate.store(framesPerSecond, std::memory_order_relaxed);
}

}  // namespace Engine
