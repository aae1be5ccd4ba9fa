#pragma once
// The component through which the game loop reads the level table; it sits on the game loop's
// object. The table is made at the first read and lives as long as this component.

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "gameplay/Levels/LevelData.h"

class LevelManager : public Engine::Behaviour {
public:
    /// The row of a level index (see LevelData::GetLevel); makes the table on the first call,
    /// which also starts its first fetch.
    LevelData::Level GetDataForLevel(std::int32_t level);
    /// The table, none before the first GetDataForLevel.
    LevelData* GetLevelData() const { return m_data.get(); }

private:
    std::unique_ptr<LevelData> m_data;
};
