#pragma once
// Loads the scenes that make up a scenario (here: one level) additively by name, keeps the scene
// names and chunk roots loaded under each scenario index, and unloads them on request. The game
// loop loads one level scene by name and cleans it again; the chunk generator, which builds a
// scenario from several scenes chosen by difficulty, has no caller in this game. Loaded and
// cleaned callbacks come one frame after the request. Main thread only.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "gameplay/Scenario/ScenarioDifficulty.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class Chunk;

class ScenarioManager : public TNCore::Utils::SceneSingleton<ScenarioManager> {
public:
    enum class Loader : std::int32_t {
        OVERRIDE_DIFFICULTY = 0,
        LOAD_SIMPLE = 1,
        SCALE_DIFFICULTY = 2
    };
    using Callback = std::function<void()>;

    static void Reflect(Engine::FieldList& f);

    /// Loads one scene under `scenarioIndex` and calls `loaded` one frame later, when the scene
    /// is in place. With keepSamePos the scenario starts where the previous one started;
    /// otherwise with resetPosition at the origin, else where the previous one ended.
    void GenerateSceneByName(std::int32_t scenarioIndex, const std::string& sceneName,
                             Callback loaded, bool resetPosition, bool keepSamePos);
    /// Builds a scenario of several chunks by the generator mode and calls `loaded` one frame
    /// later.
    void GenerateScenario(std::int32_t scenarioIndex, Callback loaded, bool resetPosition);
    /// Records the scene under the index and loads it additively; an empty name does nothing.
    void LoadChunk(const std::string& sceneName, std::int32_t scenarioIndex);
    /// Destroys the chunk roots of the index, unloads its scenes and forgets it; `cleaned` runs
    /// one frame later. An index without registered chunks unloads nothing (still forgotten).
    void CleanScenario(std::int32_t scenarioIndex, Callback cleaned);
    /// CleanScenario for every index.
    void CleanAll(Callback cleaned);
    /// Places the next chunk after this one and registers it under the scenario being loaded.
    void RegisterChunk(Chunk* chunk);

    /// Where the next chunk goes (the origin while no manager exists; none is created).
    static glm::vec3 NextChunkPosition();
    /// Where the current scenario started.
    static glm::vec3 CurrentChunkPosition();

    std::vector<Chunk*> GetChunksForLevel(std::int32_t scenarioIndex) const;
    std::int32_t GetScenarioSize(std::int32_t scenarioIndex) const;
    /// (position − first y) / (last y − first y); 0 when both y are 0.
    float CalculateProgress(float position) const;
    void Configure(Loader loader, const ScenarioDifficulty& difficulty, bool assureEveryChunk);
    std::string AllLevelsGuarantee() const { return std::string(); }
    /// min(number of simple levels, m_loopedLevelbuffer).
    std::int32_t LoppedLevelBuffer() const;
    const ScenarioDifficulty& GetScenarioDifficulty() const { return m_difficultyOverride; }

    // Read by tests and tools.
    const std::map<std::int32_t, std::vector<std::string>>& LoadedChunkNames() const {
        return m_loadedChunkNames;
    }
    std::int32_t LoadingScenario() const { return m_loadingScenario; }
    const std::vector<std::int32_t>& DifficultyArray() const { return m_difficultyArray; }

    // Editor-set.
    Loader m_loader = Loader::OVERRIDE_DIFFICULTY;
    /// Per-level difficulty lists of the override mode; counts as set when it lists levels.
    ScenarioDifficulty m_difficultyOverride;
    bool m_assureEveryChunk = false;
    /// Simple-level mode: how many of the last simple levels repeat past the end; -1 keeps the
    /// last one.
    std::int32_t m_loopedLevelbuffer = -1;

private:
    void Unload(std::int32_t scenarioIndex);
    void SetStartPosition(bool resetPosition, bool keepSamePos);
    void BuildDifficultyArray(std::int32_t scenarioIndex);
    static Engine::Routine LoadedStep(Callback loaded);

    glm::vec3 m_lastPosition{0.f};
    glm::vec3 m_firsPosition{0.f};
    std::map<std::int32_t, std::vector<std::string>> m_loadedChunkNames;
    std::map<std::int32_t, std::vector<Engine::Ref<Chunk>>> m_loadedChunkRoots;
    std::map<std::int32_t, std::int32_t> m_levelSizes;
    std::vector<std::int32_t> m_difficultyArray;
    std::int32_t m_loadingScenario = 0;
};

/// Scene helpers by name.
class SceneHelper {
public:
    /// Loads the active scene again, alone.
    static void ReloadScene();
    /// Loads a scene additively when the engine knows the name; whether it did.
    static bool LoadSceneByName(const std::string& name);
    static bool IsSceneValid(const std::string& name);
    /// Starts the unload of a loaded scene of that name; whether there was one.
    static bool UnloadScene(const std::string& name);
};

}  // namespace TNGameplay
