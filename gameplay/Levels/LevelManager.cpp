/*
 * Creates the level table on the first request and answers later requests from that same instance.
 */
#include "gameplay/Levels/LevelManager.h"

#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(LevelManager, "LevelManager");

LevelData::Level LevelManager::GetDataForLevel(std::int32_t level) {
    if (!m_data) m_data = std::make_unique<LevelData>();
    return m_data->GetLevel(level);
}
