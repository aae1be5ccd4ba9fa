#pragma once
// The back end that draws nothing: it counts what it is given and remembers the last frame's
// draws, so tests can see what would be drawn. The target has the screen's size.

#include "engine/render/RenderBackend.h"

namespace Engine {

class NullRenderBackend final : public RenderBackend {
public:
    struct Record {
        std::string mesh;
        int subMesh = 0;
        std::string shader;
        std::string material;
        glm::mat4 model{1.f};
    };

    const char* name() const override { return "null"; }
    glm::ivec2 BeginFrame() override;
    void BeginCamera(const CameraState& camera) override;
    void Draw(const DrawItem& item) override;
    void ClearTarget(const Color& color) override { m_clears.push_back(color); }
    void EndFrame() override { ++m_framesEnded; }

    /// Draws of the last frame, in order.
    const std::vector<Record>& draws() const { return m_draws; }
    /// Cameras set up in the last frame.
    const std::vector<CameraState>& cameras() const { return m_cameras; }
    /// Colours the last frame cleared the whole target to (when no camera drew).
    const std::vector<Color>& clears() const { return m_clears; }
    long totalDrawCalls() const { return m_totalDraws; }
    int framesEnded() const { return m_framesEnded; }

private:
    std::vector<Record> m_draws;
    std::vector<CameraState> m_cameras;
    std::vector<Color> m_clears;
    long m_totalDraws = 0;
    int m_framesEnded = 0;
};

}  // namespace Engine
