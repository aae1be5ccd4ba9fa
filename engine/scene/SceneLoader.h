#pragma once
// Builds objects from scene and template files (internal to the engine).

#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace Engine {

class Scene;
class Transform;

class SceneLoader {
public:
    /// Builds every object of `doc` ({"objects": [...]} or one object) into `scene` or under
    /// `parent`, inside a batch: nothing wakes here. Problems are recorded in `ctx`; objects
    /// and components that can be built are built. Returns the roots built.
    static std::vector<GameObject*> Build(const Json& doc, LoadContext& ctx, Scene* scene,
                                          Transform* parent);
    /// Logs each problem of `ctx` once.
    static void ReportProblems(const LoadContext& ctx);
    /// Parses a file's JSON; none (with the reason in `error`) when malformed.
    static bool ParseFile(const std::string& text, Json& out, std::string& error);
};

}  // namespace Engine
