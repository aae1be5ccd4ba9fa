#pragma once
// Engine log: one line per message to stderr, with an optional capture sink for tests.
// Thread-safe; messages from worker threads are allowed.

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Replaces the output (nullptr restores stderr). Returns the previous sink.
    static Sink SetSink(Sink sink);
    /// When false, Info lines are dropped (warnings and errors always pass).
    static void SetVerbose(bool verbose);
};

}  // namespace Engine
