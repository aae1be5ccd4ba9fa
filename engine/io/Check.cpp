/*
 * Turns a failed check into one "file:line: message" text, logs it as an error and, in debug
 * builds, passes it to the installed reporter. Fail and MainThreadOnly both shorten the path with
 * ShortFile and end in Report; neither stops the caller, which has to return by itself. The
 * reporter is shared between threads and guarded by one mutex.
 */
#include "engine/io/Check.h"

#include <mutex>

#include "engine/io/Log.h"
#include "engine/io/Threads.h"

namespace Engine {
namespace {

std::mutex& ReporterMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Hold ReporterMutex while using the returned reference.
Check::Reporter& TheReporter() {
    static Check::Reporter s_reporter;
    return s_reporter;
}

void Report([[maybe_unused]] Check::Kind kind, [[maybe_unused]] const std::string& report) {
#ifndef NDEBUG
    // A copy, so a reporter may install another or report again without holding the lock.
    Check::Reporter reporter;
    {
        std::lock_guard lock(ReporterMutex());
        reporter = TheReporter();
    }
    if (reporter) reporter(kind, report);
#endif
}

}  // namespace

// An empty reporter switches reporting off. Release builds store the reporter too, but Report does
// nothing there.
Check::Reporter Check::SetReporter(Reporter reporter) {
    std::lock_guard lock(ReporterMutex());
    Reporter previous = std::move(TheReporter());
    TheReporter() = std::move(reporter);
    return previous;
}

std::string_view Check::ShortFile(const char* file) {
    const std::string_view path(file);
    // The last "engine/" counts, so "/engine/src/engine/io/Check.cpp" gives "engine/io/Check.cpp".
    // The view points into `file` and is valid no longer than it.
    const std::size_t engine = path.rfind("engine/");
    if (engine != std::string_view::npos) return path.substr(engine);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Check::Fail(const char* file, int line, std::string_view message) {
    std::string report(ShortFile(file));
    report += ":" + std::to_string(line) + ": ";
    report += message;
    Log::Error(report);
    Report(Kind::BadInput, report);
}

void Check::MainThreadOnly(const char* file, int line, const char* function) {
    if (::Engine::MainThread::IsCurrent()) return;
    std::string report(ShortFile(file));
    report += ":" + std::to_string(line) + ": " + std::string(function) +
              " called off the main thread; it touches main-thread state: hand the work back "
              "through a WorkerTask and call it from the main thread";
    Log::Error(report);
    Report(Kind::WrongThread, report);
}

}  // namespace Engine
