/*
 * Gives the engine tests a world to run in and ways to observe it. SetUp empties the journal,
 * redirects the log into m_log, selects the test assets and only then creates the world, so
 * whatever the world logs is captured. Step drives frames, and tests read the results through
 * Errors or the journal.
 */
#include "EngineTestSupport.h"

#include "engine/scene/GameObject.h"
#include "support/SourcePaths.h"

namespace EngineTest {

// One list shared by the whole process, created on first use. SetUp empties it so that tests don't
// see each other's notes.
std::vector<std::string>& Journal() {
    static std::vector<std::string> s_journal;
    return s_journal;
}

void Recorder::Reflect(Engine::FieldList& f) {
    f.Field("m_count", &Recorder::m_count)
        .Field("m_speed", &Recorder::m_speed)
        .Field("m_label", &Recorder::m_label)
        .Field("m_recordUpdates", &Recorder::m_recordUpdates)
        .Field("m_target", &Recorder::m_target)
        .Field("m_peer", &Recorder::m_peer)
        .Field("m_numbers", &Recorder::m_numbers)
        .Field("m_tint", &Recorder::m_tint)
        .Field("m_offset", &Recorder::m_offset)
        .Field("m_spawn", &Recorder::m_spawn);
}

void Recorder::Update() {
    if (m_recordUpdates) Note("Update");
}

ENGINE_REGISTER_COMPONENT(Recorder, "Test.Recorder");

void EngineFixture::SetUp() {
    Journal().clear();
    m_previousSink = Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
        m_log.emplace_back(level, line);
    });
    Engine::Assets::SetRoot(AssetsDir());
    m_world = std::make_unique<Engine::World>();
}

void EngineFixture::TearDown() {
    // The world goes first, while the sink that writes to m_log is still installed, so messages
    // logged during destruction are captured too.
    m_world.reset();
    Engine::Log::SetSink(m_previousSink);
}

void EngineFixture::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) m_world->Tick(delta);
}

std::vector<std::string> EngineFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& [level, line] : m_log) {
        if (level == Engine::LogLevel::Error) out.push_back(line);
    }
    return out;
}

std::filesystem::path EngineFixture::AssetsDir() {
    return TestSupport::SourceRoot() / "tests" / "engine" / "assets";
}

}  // namespace EngineTest
