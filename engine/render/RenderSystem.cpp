/*
 * Turns the World's cameras and renderers into back-end calls, once per render phase. Render
 * resets the statistics, opens the frame, draws each camera, runs the overlays on top and closes
 * the frame. For each camera, DrawCamera gathers items from the renderers that pass the clip test,
 * filters them through Accept, sorts them and submits them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

/// False when the box lies wholly outside one side of the clip volume.
bool InView(const Bounds& b, const glm::mat4& viewProj) {
    // One counter per clip plane. The box is rejected only if all eight corners lie beyond the
    // same plane, so a large box with every corner off screen but its middle in view is kept.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z.
        glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f,
                                                            i & 4 ? 1.f : -1.f);
        // Compared against w without dividing by it, so corners behind the eye need no special
        // case.
        glm::vec4 c = viewProj * glm::vec4(corner, 1.f);
        if (c.x < -c.w) ++outside[0];
        if (c.x > c.w) ++outside[1];
        if (c.y < -c.w) ++outside[2];
        if (c.y > c.w) ++outside[3];
        if (c.z < -c.w) ++outside[4];
        if (c.z > c.w) ++outside[5];
    }
    for (int k : outside) {
        if (k == 8) return false;
    }
    return true;
}

}  // namespace

RenderSystem& RenderSystem::Attach(World& world, std::shared_ptr<RenderBackend> backend) {
    RenderSystem& rs = world.System<RenderSystem>();
    rs.m_backend = std::move(backend);
    // The hook is added once. Attaching again only swaps the back end; a second hook would render
    // the World twice per frame.
    if (!rs.m_hook) rs.m_hook = world.AddHook(FramePhase::Render, [&rs](float) { rs.Render(); });
    return rs;
}

// Expects a non-null mesh. Each refused item counts in the statistics, again for each camera, but
// the log gets one message per mesh version.
bool RenderSystem::Accept(const std::shared_ptr<const Mesh>& mesh) {
    const std::string& why = mesh->Validate();
    if (why.empty()) return true;
    ++m_stats.rejectedMeshes;
    Reported& r = m_reported[mesh.get()];
    // A new entry holds an empty weak pointer, so it differs from the mesh and gets logged. The
    // same test catches a different mesh allocated at an old address.
    if (r.mesh.lock() != mesh || r.version != mesh->version()) {
        r.mesh = mesh;
        r.version = mesh->version();
        Log::Error((mesh->name().empty() ? std::string("A mesh") : "Mesh '" + mesh->name() + "'") +
                   " was not uploaded: " + why);
    }
    return false;
}

void RenderSystem::Render() {
    if (!m_backend) return;
    // The frame count is carried over the reset; the other statistics start again from zero.
    const int frames = m_stats.frames + 1;
    m_stats = RenderStats();
    m_stats.frames = frames;
    // Forget reports of meshes that are gone, so the map does not grow with every cut.
    for (auto it = m_reported.begin(); it != m_reported.end();) {
        it = it->second.mesh.expired() ? m_reported.erase(it) : std::next(it);
    }
    const glm::ivec2 target = m_backend->BeginFrame();
    std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) m_backend->ClearTarget(Color::Black());
    for (Camera* cam : cameras) DrawCamera(*cam, target);
    for (const Overlay& overlay : m_overlays) overlay(*m_backend, target);
    m_backend->EndFrame();
}

void RenderSystem::DrawCamera(const Camera& camera, const glm::ivec2& target) {
    ++m_stats.cameras;
    CameraState state;
    state.view = camera.worldToCameraMatrix();
    state.projection = camera.projectionMatrix();
    state.position = camera.transform()->position();
    glm::vec4 r = camera.rect();
    // Clamping comes first, then the size is cut to the space left. On a target 800 pixels wide, x
    // 0.75 with width 0.5 gives a viewport starting at 600 and 200 wide.
    r = glm::clamp(r, glm::vec4(0.f), glm::vec4(1.f));
    state.viewport =
        glm::ivec4(static_cast<int>(r.x * static_cast<float>(target.x)),
                   static_cast<int>(r.y * static_cast<float>(target.y)),
                   static_cast<int>(std::min(r.z, 1.f - r.x) * static_cast<float>(target.x)),
                   static_cast<int>(std::min(r.w, 1.f - r.y) * static_cast<float>(target.y)));
    state.clear = camera.clearFlags();
    state.background = camera.backgroundColor();
    state.ambient = RenderSettings::ambientLight();
    state.lightDirection = RenderSettings::lightDirection();
    state.lightColor = RenderSettings::lightColor();
    m_backend->BeginCamera(state);

    const glm::mat4 viewProj = state.projection * state.view;
    RenderQueue queue;
    for (Renderer* renderer : FindObjectsOfType<Renderer>()) {
        if (!renderer->enabled()) continue;
        if (!InView(renderer->bounds(), viewProj)) {
            ++m_stats.culled;
            continue;
        }
        renderer->CollectDraws(queue, camera);
    }

    // These point into queue.items, so nothing may be added to the queue from here on: a
    // reallocation would leave them dangling.
    std::vector<DrawItem*> opaque, transparent;
    for (DrawItem& item : queue.items) {
        if (!item.mesh || !Accept(item.mesh)) continue;
        if (item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount()) continue;
        // Must be set before the split below, because transparent() reads the shader. An item
        // without a material gets the error shader and lands in the opaque list.
        item.shader = item.material ? &item.material->shader() : &Shader::ErrorShader();
        // The fourth column of the model matrix is its translation, so the distance runs to the
        // item's origin, not its nearest surface.
        item.distance = glm::length(glm::vec3(item.model[3]) - state.position);
        (item.transparent() ? transparent : opaque).push_back(&item);
    }
    // Sorting order outranks distance: items (order 0, distance 5), (0, 9) and (1, 20) draw as 9,
    // 5, 20. Being stable, the sort keeps ties in the order they were queued.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem* a, const DrawItem* b) {
                         if (a->sortingOrder != b->sortingOrder)
                             return a->sortingOrder < b->sortingOrder;
                         return a->distance > b->distance;
                     });
    for (auto* list : {&opaque, &transparent}) {
        for (const DrawItem* item : *list) {
            m_backend->Draw(*item);
            ++m_stats.drawCalls;
            m_stats.triangles +=
                static_cast<int>(item->mesh->GetTriangles(item->subMesh).size() / 3);
        }
    }
}

}  // namespace Engine
