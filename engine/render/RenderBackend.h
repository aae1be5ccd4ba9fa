#pragma once
// What the render system hands a back end each frame: per camera its matrices, viewport and
// clear, then draw items (a validated mesh's submesh with a material and a model matrix),
// opaque ones first, then transparent ones back to front. Two back ends implement it: the null
// back end (tests, headless runs) and OpenGL.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct CameraState {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
    /// Pixels: x, y (bottom-left), width, height.
    glm::ivec4 viewport{0, 0, 1, 1};
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color background = Color::Black();
    Color ambient = Color::Black();
    /// The direction the light shines in.
    glm::vec3 lightDirection{0.f, -1.f, 0.f};
    Color lightColor = Color::White();
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<const Material> material;
    /// The shader to draw with (the error shader for a material whose shader is missing).
    const Shader* shader = nullptr;
    glm::mat4 model{1.f};
    int sortingOrder = 0;
    /// Distance from the camera, for ordering transparent items.
    float distance = 0.f;
    bool transparent() const { return shader && shader->kind() == ShaderKind::Transparent; }
};

/// Draw items gathered from the renderers for one camera.
struct RenderQueue {
    std::vector<DrawItem> items;
    void Add(DrawItem item) { items.push_back(std::move(item)); }
};

struct RenderStats {
    int frames = 0;
    int cameras = 0;         // last frame
    int drawCalls = 0;       // last frame
    int triangles = 0;       // last frame
    int culled = 0;          // renderers outside every camera's view, last frame
    int rejectedMeshes = 0;  // draws refused because the mesh failed validation, last frame
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    /// Starts a frame; returns the target's size in pixels.
    virtual glm::ivec2 BeginFrame() = 0;
    /// Sets up one camera's view and clears as it asks.
    virtual void BeginCamera(const CameraState& camera) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    /// Clears the whole target when no camera drew (so a stale frame never stays on screen).
    virtual void ClearTarget(const Color& color) = 0;
    /// Finishes (and shows) the frame.
    virtual void EndFrame() = 0;
    /// Copies the last frame as RGBA8 rows top to bottom; false when this back end cannot.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
        return false;
    }
};

}  // namespace Engine
