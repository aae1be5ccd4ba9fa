/*
 * Builds a scenario by loading scenes additively, with each chunk placed where the last one ended.
 * A generate call sets the scenario index and start position, then requests scenes; a chunk that
 * wakes reads m_lastPosition, registers under m_loadingScenario and so moves m_lastPosition on. A
 * chunk that wakes after a newer generate call is therefore filed under the newer index. The scene
 * names and chunk handles kept per index are what a clean uses to find the scenes to unload.
 * SceneHelper works on scenes directly and leaves those records untouched.
 */
#include "gameplay/Scenario/ScenarioManager.h"

#include <algorithm>
#include <set>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "gameplay/Scenario/Chunk.h"
#include "gameplay/Scenario/Chunks.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(ScenarioManager, "TNGameplay.ScenarioManager");

void ScenarioManager::Reflect(Engine::FieldList& f) {
    f.Field("m_loader", &ScenarioManager::m_loader)
        .Field("m_difficultyOverride", &ScenarioManager::m_difficultyOverride)
        .Field("m_assureEveryChunk", &ScenarioManager::m_assureEveryChunk)
        .Field("m_loopedLevelbuffer", &ScenarioManager::m_loopedLevelbuffer);
}

Engine::Routine ScenarioManager::LoadedStep(Callback loaded) {
    // The wait means the callback does not run inside the generate or clean call that was given
    // it, but at least a frame later.
    co_await Engine::WaitFrame{};
    if (loaded) loaded();
}

void ScenarioManager::SetStartPosition(bool resetPosition, bool keepSamePos) {
    // keepSamePos wins over resetPosition. With a scenario that ran from y 0 to y 30, keeping the
    // position puts the next one at 0 again, in place of the old, while neither flag starts it at
    // 30, after the old.
    if (keepSamePos) {
        m_lastPosition = m_firsPosition;
    } else if (resetPosition) {
        m_firsPosition = glm::vec3(0.f);
        m_lastPosition = glm::vec3(0.f);
    } else {
        m_firsPosition = m_lastPosition;
    }
}

void ScenarioManager::GenerateSceneByName(std::int32_t scenarioIndex, const std::string& sceneName,
                                          Callback loaded, bool resetPosition, bool keepSamePos) {
    m_loadingScenario = scenarioIndex;
    SetStartPosition(resetPosition, keepSamePos);
    LoadChunk(sceneName, scenarioIndex);
    StartRoutine(LoadedStep(std::move(loaded)));
}

void ScenarioManager::LoadChunk(const std::string& sceneName, std::int32_t scenarioIndex) {
    if (sceneName.empty()) return;
    // Recorded on each request, duplicates included, because Unload looks for one scene per
    // recorded name.
    m_loadedChunkNames[scenarioIndex].push_back(sceneName);
    Engine::SceneManager::LoadSceneAdditive(sceneName);
}

void ScenarioManager::RegisterChunk(Chunk* chunk) {
    if (!chunk) return;
    // A chunk at y 10 with an end point of y 20 puts the next one at y 30, as both constant
    // offsets are zero.
    m_lastPosition = chunk->transform()->position() + chunk->EndPoint() +
                     Chunks::CHUNK_BETWEEN_OFFSET + Chunks::CHUNK_START_OFFSET;
    m_loadedChunkRoots[m_loadingScenario].push_back(Engine::Ref<Chunk>(chunk));
}

void ScenarioManager::CleanScenario(std::int32_t scenarioIndex, Callback cleaned) {
    if (scenarioIndex == -1) {
        // -1 stands for every recorded index, so it cannot serve as a scenario index of its own.
        // The keys are copied first so that the map is not being walked while scenes unload. The
        // records are dropped only after Unload, which reads them.
        std::vector<std::int32_t> indexes;
        for (const auto& [index, names] : m_loadedChunkNames) indexes.push_back(index);
        for (std::int32_t index : indexes) Unload(index);
        m_loadedChunkNames.clear();
        m_loadedChunkRoots.clear();
    } else {
        Unload(scenarioIndex);
        m_loadedChunkNames.erase(scenarioIndex);
        m_loadedChunkRoots.erase(scenarioIndex);
    }
    StartRoutine(LoadedStep(std::move(cleaned)));
}

void ScenarioManager::CleanAll(Callback cleaned) {
    CleanScenario(-1, std::move(cleaned));
}

void ScenarioManager::Unload(std::int32_t scenarioIndex) {
    auto roots = m_loadedChunkRoots.find(scenarioIndex);
    if (roots == m_loadedChunkRoots.end()) return;
    // The scenes this index's chunks live in, so that each recorded name unloads this index's
    // own copy of a scene even when another index loaded a scene of the same name, and a name
    // recorded twice unloads two scenes rather than the same one twice.
    std::vector<Engine::Scene*> ownScenes;
    for (const Engine::Ref<Chunk>& chunk : roots->second) {
        Chunk* live = chunk.Get();
        if (!live) continue;
        if (Engine::Scene* scene = live->gameObject()->scene();
            scene && std::find(ownScenes.begin(), ownScenes.end(), scene) == ownScenes.end())
            ownScenes.push_back(scene);
        Engine::Object::Destroy(live->gameObject());
    }
    auto names = m_loadedChunkNames.find(scenarioIndex);
    if (names == m_loadedChunkNames.end()) return;
    // Scenes already matched to a name in this call; without it, two records of one name would
    // both pick the first scene of that name.
    std::set<Engine::Scene*> taken;
    for (const std::string& name : names->second) {
        Engine::Scene* target = nullptr;
        for (Engine::Scene* scene : ownScenes) {
            if (!taken.count(scene) && scene->name() == name) {
                target = scene;
                break;
            }
        }
        // A scene without a chunk of its own: the first loaded one of that name not already
        // being unloaded.
        for (int i = 0; !target && i < Engine::SceneManager::SceneCount(); ++i) {
            Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i);
            if (scene && !taken.count(scene) && scene->name() == name &&
                std::find(ownScenes.begin(), ownScenes.end(), scene) == ownScenes.end())
                target = scene;
        }
        if (!target) continue;
        taken.insert(target);
        Engine::SceneManager::UnloadScene(target);
    }
}

glm::vec3 ScenarioManager::NextChunkPosition() {
    // Reads the live instance only: a chunk must not create the manager as a side effect.
    ScenarioManager* manager = Engine::FindObjectOfType<ScenarioManager>();
    return manager ? manager->m_lastPosition : glm::vec3(0.f);
}

glm::vec3 ScenarioManager::CurrentChunkPosition() {
    ScenarioManager* manager = Engine::FindObjectOfType<ScenarioManager>();
    return manager ? manager->m_firsPosition : glm::vec3(0.f);
}

std::vector<Chunk*> ScenarioManager::GetChunksForLevel(std::int32_t scenarioIndex) const {
    std::vector<Chunk*> out;
    auto it = m_loadedChunkRoots.find(scenarioIndex);
    if (it == m_loadedChunkRoots.end()) return out;
    // Chunks destroyed since they registered are left out, so the result can be shorter than the
    // number registered. The pointers do not keep their chunks alive.
    for (const Engine::Ref<Chunk>& chunk : it->second)
        if (Chunk* live = chunk.Get()) out.push_back(live);
    return out;
}

std::int32_t ScenarioManager::GetScenarioSize(std::int32_t scenarioIndex) const {
    auto it = m_levelSizes.find(scenarioIndex);
    return it == m_levelSizes.end() ? 0 : it->second;
}

// Fraction of the way from the scenario's start to its end along y: from 10 to 40, position 25
// gives 0.5. It is not clamped, so 55 gives 1.5, and it is 0 while the scenario has no height.
float ScenarioManager::CalculateProgress(float position) const {
    if (m_firsPosition.y == 0.f && m_lastPosition.y == 0.f) return 0.f;
    const float span = m_lastPosition.y - m_firsPosition.y;
    if (span == 0.f) return 0.f;
    return (position - m_firsPosition.y) / span;
}

void ScenarioManager::Configure(Loader loader, const ScenarioDifficulty& difficulty,
                                bool assureEveryChunk) {
    m_loader = loader;
    m_difficultyOverride = difficulty;
    m_assureEveryChunk = assureEveryChunk;
}

std::int32_t ScenarioManager::LoppedLevelBuffer() const {
    // Capped at the number of simple levels, because a larger buffer would make the looped index
    // in GenerateScenario negative.
    return std::min(static_cast<std::int32_t>(Chunks::SimpleLevels.size()), m_loopedLevelbuffer);
}

void ScenarioManager::BuildDifficultyArray(std::int32_t scenarioIndex) {
    const auto& sizes = Chunks::ScenarioSizes;
    // Negative indexes use the first size and indexes past the table use the last: index 7 reads
    // slot 7 and index 25 reads slot 9.
    const std::size_t slot = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(scenarioIndex, 0)), sizes.size() - 1);
    const std::int32_t length = sizes[slot];
    const std::int32_t total = scenarioIndex / Chunks::IncreaseDifficultEveryXLevels;
    m_difficultyArray.assign(static_cast<std::size_t>(length), 0);
    // The upper bound of Range is exclusive. Index 12 gives total 2, so the draws are 0 to 2;
    // index 0 draws -2 to 0, which becomes 0 throughout. High values are not limited here: index
    // 30 draws 4 to 6, and listFor brings them down to 4.
    for (std::int32_t& d : m_difficultyArray)
        d = std::max(Engine::Random::Range(total - 2, total + 1), 0);
    if (length >= 2) {
        // Fisher-Yates shuffle: each place from the last down swaps with a random place at or
        // before it.
        for (std::int32_t k = length - 1; k >= 1; --k)
            std::swap(m_difficultyArray[static_cast<std::size_t>(k)],
                      m_difficultyArray[static_cast<std::size_t>(Engine::Random::Range(0, k + 1))]);
    }
}

void ScenarioManager::GenerateScenario(std::int32_t scenarioIndex, Callback loaded,
                                       bool resetPosition) {
    // Set before any scene is requested, since RegisterChunk files a waking chunk under this
    // index.
    m_loadingScenario = scenarioIndex;
    m_levelSizes[scenarioIndex] = 0;
    SetStartPosition(resetPosition, false);
    // Moves only the place of the first chunk; m_firsPosition keeps the start without the offset.
    m_lastPosition += Chunks::SCENARIO_START_OFFSET;
    LoadChunk(Chunks::StarterChunk, scenarioIndex);

    const auto& byDifficulty = Chunks::ChunksByDifficulty;
    auto listFor = [&](std::int32_t difficulty) -> const std::vector<std::string>& {
        return byDifficulty[static_cast<std::size_t>(std::clamp(difficulty, 0, 4))];
    };
    // Tested after LOAD_SIMPLE below, so a level override has no effect on the simple list but
    // replaces both difficulty modes.
    const bool overridden = scenarioIndex >= 0 &&
                            static_cast<std::size_t>(scenarioIndex) < Chunks::LevelOverride.size();

    if (m_loader == Loader::LOAD_SIMPLE) {
        const auto& simple = Chunks::SimpleLevels;
        const std::int32_t count = static_cast<std::int32_t>(simple.size());
        std::int32_t sceneIndex = std::max(scenarioIndex, 0);
        if (sceneIndex >= count) {
            // Past the end, the last buffer levels repeat. With 39 levels and a buffer of 10,
            // index 39 gives 0 + 39 - 10 = 29, index 48 gives 38, and index 49 is back at 29.
            const std::int32_t buffer = LoppedLevelBuffer();
            // A buffer of -1 keeps the last level; so does any other buffer below 1, which
            // would otherwise divide by zero.
            sceneIndex = buffer >= 1 ? (sceneIndex - count) % buffer + count - buffer : count - 1;
        }
        // Recorded under the scenario index itself, where its chunk registers too, so the
        // clean of this index finds and unloads it.
        LoadChunk(simple[static_cast<std::size_t>(sceneIndex)], scenarioIndex);
        LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
    } else if (overridden) {
        const auto& names = Chunks::LevelOverride[static_cast<std::size_t>(scenarioIndex)];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
            LoadChunk(names[i], scenarioIndex);
            ++m_levelSizes[scenarioIndex];
        }
    } else if (m_loader == Loader::SCALE_DIFFICULTY) {
        BuildDifficultyArray(scenarioIndex);
        // Seeding by index makes the picks below repeat for the same index and difficulties.
        Engine::Random::InitState(scenarioIndex + Chunks::RandomSeedFudge);
        // The number drawn is not kept, but the draw moves the seeded sequence on one step, so
        // removing it would change the chunks picked afterwards.
        if (m_assureEveryChunk)
            Engine::Random::Range(0, static_cast<std::int32_t>(m_difficultyArray.size()));
        for (std::size_t i = 0; i < m_difficultyArray.size(); ++i) {
            const auto& list = listFor(m_difficultyArray[i]);
            if (list.empty()) continue;
            // The upper bound leaves the list's last entry out, as the tuning expects.
            const std::int32_t count = static_cast<std::int32_t>(list.size());
            // A list of one entry is used without a draw and so does not advance the random
            // sequence.
            const std::int32_t pick = count > 1 ? Engine::Random::Range(0, count - 1) : 0;
            if (i > 0) LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
            LoadChunk(list[static_cast<std::size_t>(pick)], scenarioIndex);
            ++m_levelSizes[scenarioIndex];
        }
    } else if (m_loader == Loader::OVERRIDE_DIFFICULTY) {
        Engine::Random::InitState(scenarioIndex + Chunks::RandomSeedFudge);
        const auto& levels = m_difficultyOverride.Levels;
        if (!levels.empty()) {
            // Levels past the last row reuse it: with 3 rows, index 7 reads row 2. The empty check
            // must come first, since the upper limit would be -1, below the lower one, which
            // std::clamp does not allow.
            const std::size_t row = static_cast<std::size_t>(
                std::clamp(scenarioIndex, 0, static_cast<std::int32_t>(levels.size()) - 1));
            for (Difficulty d : levels[row].m_chunkDifficulties) {
                const auto& list = listFor(static_cast<std::int32_t>(d));
                if (list.empty()) continue;
                // Unlike the SCALE_DIFFICULTY pick, this range includes the list's last entry.
                const std::int32_t pick =
                    Engine::Random::Range(0, static_cast<std::int32_t>(list.size()));
                LoadChunk(list[static_cast<std::size_t>(pick)], scenarioIndex);
            }
        }
    }
    LoadChunk(Chunks::FinalChunk, scenarioIndex);
    StartRoutine(LoadedStep(std::move(loaded)));
}

void SceneHelper::ReloadScene() {
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    if (!active) return;
    // Copied because the active scene is itself unloaded below, before its name is used to load it
    // again. That loop counts down so that a scene leaving the list does not shift the ones still
    // to be visited.
    const std::string name = active->name();
    // Alone: every other loaded scene goes too (the persistent objects stay).
    for (int i = Engine::SceneManager::SceneCount() - 1; i >= 0; --i)
        Engine::SceneManager::UnloadScene(Engine::SceneManager::GetSceneAt(i));
    Engine::SceneManager::LoadSceneAdditive(name);
}

bool SceneHelper::LoadSceneByName(const std::string& name) {
    if (!IsSceneValid(name)) return false;
    Engine::SceneManager::LoadSceneAdditive(name);
    return true;
}

bool SceneHelper::IsSceneValid(const std::string& name) {
    return Engine::SceneManager::CanLoadScene(name);
}

bool SceneHelper::UnloadScene(const std::string& name) {
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(name);
    // False covers both a name with no scene and a scene that is not loaded; in either case
    // nothing is unloaded.
    if (!scene || !scene->isLoaded()) return false;
    Engine::SceneManager::UnloadScene(scene);
    return true;
}

}  // namespace TNGameplay
