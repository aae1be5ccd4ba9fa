#pragma once
// Draws the current World once per frame, in the frame's render phase, through a back end:
// for each enabled camera (lowest depth first) the renderers whose bounds it can see, opaque
// items first, then transparent ones by sorting order and from far to near. Meshes that fail
// validation are not drawn (their problem is logged once per mesh change); a missing material
// or shader draws with the magenta error shader.
//
// Without Attach nothing is drawn (a plain headless run); tests attach the null back end.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

class World;

class RenderSystem {
public:
    /// Makes `world` draw through `backend` each frame from now on (replacing any earlier back
    /// end); returns the world's render system.
    static RenderSystem& Attach(World& world, std::shared_ptr<RenderBackend> backend);

    /// Something drawn over every camera's picture before the frame ends (the UI); called with
    /// the back end and the target size in pixels, in the order added.
    using Overlay = std::function<void(RenderBackend&, const glm::ivec2&)>;
    void AddOverlay(Overlay overlay) { m_overlays.push_back(std::move(overlay)); }

    /// Draws one frame now (the render phase calls it).
    void Render();
    RenderBackend* backend() const { return m_backend.get(); }
    const RenderStats& stats() const { return m_stats; }

private:
    void DrawCamera(const Camera& camera, const glm::ivec2& target);
    bool Accept(const std::shared_ptr<const Mesh>& mesh);

    std::shared_ptr<RenderBackend> m_backend;
    std::vector<Overlay> m_overlays;
    int m_hook = 0;
    RenderStats m_stats;
    struct Reported {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
    };
    std::map<const Mesh*, Reported> m_reported;
};

}  // namespace Engine
