#pragma once
// The chunk generator's fixed tables: offsets, the special chunks, the scenes by difficulty, the
// scenario sizes and the simple level list.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace TNGameplay {

class Chunks {
public:
    static inline const glm::vec3 SCENARIO_START_OFFSET{0.f, 0.f, 0.f};
    static inline const glm::vec3 CHUNK_BETWEEN_OFFSET{0.f, 0.f, 0.f};
    static inline const glm::vec3 CHUNK_START_OFFSET{0.f, 0.f, 0.f};
    static constexpr std::int32_t RandomSeedFudge = 360;
    // Empty names load nothing.
    static inline const std::string StarterChunk;
    static inline const std::string FinalChunk;
    static inline const std::string InBetweenChunk;
    /// Scene names by difficulty, 0 (easy) to 4 (hard).
    static inline const std::array<std::vector<std::string>, 5> ChunksByDifficulty = {
        std::vector<std::string>{"Template"}, std::vector<std::string>{"Template"},
        std::vector<std::string>{"Template"}, std::vector<std::string>{"Template"},
        std::vector<std::string>{"Template"}};
    /// Chunks per scenario index; the last entry holds for every later index.
    static inline const std::vector<std::int32_t> ScenarioSizes = {3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
    static constexpr std::int32_t IncreaseDifficultEveryXLevels = 5;
    /// Scene names per scenario index that replace the generated chunks.
    static inline const std::vector<std::vector<std::string>> LevelOverride;
    static inline const std::vector<std::string> SimpleLevels = {
        "B31", "B04", "B03", "B07", "B13", "B16", "B33", "B30", "B37", "B17", "B40", "B01", "B36",
        "B35", "B25", "B06", "B18", "B10", "B27", "B34", "B39", "B05", "B11", "B26", "B12", "B02",
        "B20", "B19", "B38", "B23", "B29", "B15", "B22", "B32", "B21", "B14", "B24", "B28", "B08"};
};

}  // namespace TNGameplay
