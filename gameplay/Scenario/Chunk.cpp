/*
 * Places a newly created chunk at the end of the one before and reports it to the scenario
 * manager.
 */
#include "gameplay/Scenario/Chunk.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "gameplay/Scenario/ScenarioManager.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(Chunk, "TNGameplay.Chunk");

void Chunk::Reflect(Engine::FieldList& f) {
    f.Field("m_endPoint", &Chunk::m_endPoint)
        .Field("m_helperLinesOffset", &Chunk::m_helperLinesOffset)
        .Field("m_drawHelperLines", &Chunk::m_drawHelperLines);
}

void Chunk::Awake() {
    // The position must be set before registering, because RegisterChunk adds the end point to it
    // to find where the next chunk starts.
    transform()->SetPosition(ScenarioManager::NextChunkPosition());
    if (ScenarioManager* manager = ScenarioManager::Instance()) manager->RegisterChunk(this);
}

void Chunk::HandleCleanChunks() {
    Engine::Object::Destroy(gameObject());
}

}  // namespace TNGameplay
