/*
 * Funnels each message through Write, which hands it to the installed sink or prints it to stderr
 * under one mutex, so lines logged from several threads do not mix. The verbose flag is an atomic
 * read before the lock, so a dropped Info line costs no locking.
 */
#include "engine/io/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
std::mutex s_mutex;
Log::Sink s_sink;
std::atomic<bool> s_verbose{true};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info && !s_verbose.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s_mutex);
    // Runs with s_mutex held: a sink that logs or calls SetSink would lock it twice.
    if (s_sink) {
        s_sink(level, std::string(message));
        return;
    }
    // The view need not end in a zero byte, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(s_mutex);
    Sink previous = std::move(s_sink);
    s_sink = std::move(sink);
    return previous;
}

void Log::SetVerbose(bool verbose) {
    s_verbose.store(verbose, std::memory_order_relaxed);
}

}  // namespace Engine
