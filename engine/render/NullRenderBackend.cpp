/*
 * Records one frame's submissions for later reading. BeginFrame empties the lists, so they stay
 * readable after EndFrame until the next frame begins, while the draw and frame totals keep
 * running.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/input/Input.h"

namespace Engine {

glm::ivec2 NullRenderBackend::BeginFrame() {
    m_draws.clear();
    m_cameras.clear();
    m_clears.clear();
    return {Screen::Width(), Screen::Height()};
}

void NullRenderBackend::BeginCamera(const CameraState& camera) {
    m_cameras.push_back(camera);
}

void NullRenderBackend::Draw(const DrawItem& item) {
    Record r;
    // Names are copied, so a record outlives its mesh and material.
    r.mesh = item.mesh ? item.mesh->name() : std::string();
    r.subMesh = item.subMesh;
    r.shader = item.shader ? item.shader->name() : std::string();
    r.material = item.material ? item.material->name() : std::string();
    r.model = item.model;
    m_draws.push_back(std::move(r));
    ++m_totalDraws;
}

}  // namespace Engine
