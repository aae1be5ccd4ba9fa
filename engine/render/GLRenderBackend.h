#pragma once
// OpenGL 3.3 core back end through SDL2: a window (resizable, shown on screen) or an offscreen
// target (a framebuffer object on a hidden context; with no display SDL's "offscreen" video
// driver gives a real GL context through EGL) for screenshots. Shaders are written once and
// compiled as GLSL ES 3.00 (what a phone runs), falling back to GLSL 3.30 core for drivers that
// take only desktop GLSL. Meshes are uploaded when first drawn and again when they change;
// GPU copies of meshes and textures that no one holds any more are freed each frame.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace Engine {

class GLRenderBackend final : public RenderBackend {
public:
    struct Options {
        /// Draw into an offscreen target of width x height instead of a visible window.
        bool offscreen = false;
        int width = 720;
        int height = 1280;
        std::string title = "Vantro";
        bool resizable = true;
    };

    /// Opens the window or offscreen target; null, with the reason in `error`, when no GL 3.3
    /// context can be made or a shader does not build.
    static std::unique_ptr<GLRenderBackend> Create(const Options& options, std::string* error);
    ~GLRenderBackend() override;

    const char* name() const override { return "opengl"; }
    glm::ivec2 BeginFrame() override;
    void BeginCamera(const CameraState& camera) override;
    void Draw(const DrawItem& item) override;
    void ClearTarget(const Color& color) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    SDL_Window* window() const { return m_window; }
    /// The size drawn into: the window's drawable size, or the offscreen size.
    glm::ivec2 targetSize() const;
    /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe ..."
    const std::string& description() const { return m_description; }
    /// The GLSL version line the shaders were built with ("#version 300 es" where the driver
    /// takes GLSL ES, else "#version 330 core").
    const std::string& dialect() const { return m_dialect; }
    /// Uploads made so far (meshes and textures), for tests of the cache.
    int uploads() const { return m_uploads; }

    struct Impl;

private:
    GLRenderBackend() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    Options m_options;
    std::string m_description;
    std::string m_dialect;
    int m_uploads = 0;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Engine
