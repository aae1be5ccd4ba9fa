/*
 * Gives each test its own World and collects the engine's log lines in m_log until the previous
 * sink is put back.
 */
#include "CoreTestSupport.h"

#include "support/TestContext.h"

namespace CoreTest {

void CoreFixture::SetUp() {
    m_previousSink = Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
        m_log.emplace_back(level, line);
    });
    m_world = std::make_unique<Engine::World>();
}

void CoreFixture::TearDown() {
    // Shut down before the sink is restored, so lines logged on the way out are still captured.
    TestSupport::ShutDown(m_world);
    Engine::Log::SetSink(m_previousSink);
}

void CoreFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_world->Tick(1.f / 60.f);
}

std::vector<std::string> CoreFixture::Warnings() const {
    std::vector<std::string> out;
    for (const auto& [level, line] : m_log) {
        // Every level other than Info counts.
        if (level != Engine::LogLevel::Info) out.push_back(line);
    }
    return out;
}

}  // namespace CoreTest
