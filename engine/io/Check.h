#pragma once
// Checked errors at the engine's entry points. A failed check logs "file:line: message" as an
// error, where the message names the fix, and the caller returns its safe value; in debug builds
// the report also goes to the installed reporter (the framework's assert manager shows it; the
// engine knows nothing of the framework).
//
//   ENGINE_FAIL_COND_V_MSG(index < 0 || index >= count, nullptr,
//                          "GetSceneAt: index out of range; ask SceneCount first");
//
// The main-thread guard (debug builds only, nothing otherwise) reports a call from another
// thread into code that touches main-thread state; it does not change what the call does.

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Check {
public:
    enum class Kind { BadInput, WrongThread };
    /// Receives "file:line: message". Called on the thread that failed the check.
    using Reporter = std::function<void(Kind kind, const std::string& report)>;

    /// Installs the reporter of debug builds and returns the one it replaces (none at start).
    static Reporter SetReporter(Reporter reporter);
    /// Logs the failure and, in debug builds, reports it. Use the macros.
    static void Fail(const char* file, int line, std::string_view message);
    /// Reports `function` when the calling thread is not the main thread. Use the macro.
    static void MainThreadOnly(const char* file, int line, const char* function);
    /// `file` from its engine/ folder on ("engine/scene/Scene.cpp"), or its name.
    static std::string_view ShortFile(const char* file);
};

}  // namespace Engine

#define ENGINE_FAIL_COND_MSG(condition, message)                  \
    do {                                                          \
        if (condition) [[unlikely]] {                             \
            ::Engine::Check::Fail(__FILE__, __LINE__, (message)); \
            return;                                               \
        }                                                         \
    } while (false)

#define ENGINE_FAIL_COND_V_MSG(condition, safeValue, message)     \
    do {                                                          \
        if (condition) [[unlikely]] {                             \
            ::Engine::Check::Fail(__FILE__, __LINE__, (message)); \
            return safeValue;                                     \
        }                                                         \
    } while (false)

#ifdef NDEBUG
#define ENGINE_CHECK_MAIN_THREAD() ((void)0)
#else
#define ENGINE_CHECK_MAIN_THREAD() \
    ::Engine::Check::MainThreadOnly(__FILE__, __LINE__, static_cast<const char*>(__func__))
#endif
