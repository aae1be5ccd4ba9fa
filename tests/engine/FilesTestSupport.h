#pragma once
// Shared by the files, paths, preferences and threads tests: a temporary folder and a log capture.

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "support/TempFolder.h"

namespace EngineTests {

/// A fresh folder under the system temporary folder, removed at the end.
using TempFolder = TestSupport::TempFolder;

/// Busy work of a given length: lets a child process run on for a random stretch before it is
/// killed, without sleeping.
inline void Spin(unsigned iterations) {
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < iterations; ++i) sink = sink + 1;
}

/// Collects every log line written while it lives (and keeps them off stderr).
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    LogCapture() {
        m_previous = Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& text) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({level, text});
        });
    }
    ~LogCapture() { Engine::Log::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const { return Texts(Engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(Engine::LogLevel::Warning); }

private:
    std::vector<std::string> Texts(Engine::LogLevel level) const {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> texts;
        for (const auto& line : m_lines) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    Engine::Log::Sink m_previous;
};

}  // namespace EngineTests
