#pragma once
// Shared fixture and recording components for the engine tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/World.h"

namespace EngineTest {

/// Every message a Recorder received, as "object:Message".
std::vector<std::string>& Journal();

/// Records its messages; its fields exercise the loader.
class Recorder : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& what) { Journal().push_back(name() + ":" + what); }

    int m_count = 0;
    float m_speed = 0.f;
    std::string m_label;
    bool m_recordUpdates = false;
    Engine::Ref<Engine::GameObject> m_target;
    Engine::Ref<Recorder> m_peer;
    std::vector<int> m_numbers;
    Engine::Color m_tint;
    glm::vec3 m_offset{0.f};
    Engine::Ref<Engine::GameObject> m_spawn;  // a template
};

/// A fresh World per test, pointed at tests/engine/assets, with the log captured.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `frames` frames of `delta` real seconds.
    void Step(int frames = 1, float delta = 1.f / 60.f);
    std::vector<std::string> Errors() const;
    static std::filesystem::path AssetsDir();

    std::unique_ptr<Engine::World> m_world;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_log;
    Engine::Log::Sink m_previousSink;
};

}  // namespace EngineTest
