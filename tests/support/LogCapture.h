#pragma once
// Collects every engine log line written while it lives (and keeps them off stderr).

#include <mutex>
#include <string>
#include <vector>

#include "engine/io/Log.h"

namespace TestSupport {

class LogCapture {
public:
    LogCapture() {
        m_previous = Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& text) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({level, text});
        });
    }
    ~LogCapture() { Engine::Log::SetSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines of at least the given level that contain the text.
    int Count(Engine::LogLevel level, const std::string& text = "") const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const Line& line : m_lines) {
            if (line.level >= level && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    Engine::Log::Sink m_previous;
};

}  // namespace TestSupport
