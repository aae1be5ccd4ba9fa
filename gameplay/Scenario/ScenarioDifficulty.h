#pragma once
// Editor-set difficulty lists of the chunk generator's override mode: per level, the difficulty
// of each chunk to place.

#include <cstdint>
#include <vector>

#include "engine/scene/Reflection.h"

namespace TNGameplay {

enum class Difficulty : std::int32_t {
    DIFFICULTY_EASY = 0,
    DIFFICULTY_EASY_MEDIUM = 1,
    DIFFICULTY_MEDIUM = 2,
    DIFFICULTY_MEDIUM_HARD = 3,
    DIFFICULTY_HARD = 4,
};

struct LevelDifficulty {
    std::vector<Difficulty> m_chunkDifficulties;
    static void Reflect(Engine::FieldList& f) {
        f.Field("m_chunkDifficulties", &LevelDifficulty::m_chunkDifficulties);
    }
};

struct ScenarioDifficulty {
    std::vector<LevelDifficulty> Levels;
    static void Reflect(Engine::FieldList& f) { f.Field("Levels", &ScenarioDifficulty::Levels); }
};

}  // namespace TNGameplay
