#pragma once
// A scene singleton that hosts routines for plain objects, which cannot run routines themselves.
// Routines run here survive scene loads with the helper and stop only when stopped or finished.

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Routine.h"

namespace TNCore::Utils {

class RoutineHelper : public SceneSingleton<RoutineHelper> {
public:
    /// Starts the routine on the helper's object; it runs at once up to its first wait.
    Engine::RoutineHandle Run(Engine::Routine routine) { return StartRoutine(std::move(routine)); }
    void Stop(const Engine::RoutineHandle& handle) { StopRoutine(handle); }
};

}  // namespace TNCore::Utils
