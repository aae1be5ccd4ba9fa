/*
 * Turns the frame's quad list into mesh draws on the backend. Draw walks the quads in order, clips
 * a copy of each on the CPU and merges neighbours that share a texture into one batch. Batch
 * number n reuses the mesh and material in slot n, which persist between calls.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

// Cuts the quad to its clip rectangle in place; false means nothing of it is left to draw.
bool UIRenderer::Clip(UIQuad& q) {
    if (q.clip.z < 0.f) return true;
    const glm::vec2 lo(q.clip.x, q.clip.y);
    const glm::vec2 hi = lo + glm::vec2(q.clip.z, q.clip.w);
    const bool axisAligned =
        q.position[0].y == q.position[1].y && q.position[2].y == q.position[3].y &&
        q.position[0].x == q.position[3].x && q.position[1].x == q.position[2].x;
    if (!axisAligned) {
        // Fan triangles of radial fills: pull the corners inside (their texture follows).
        for (int i = 0; i < 4; ++i) q.position[i] = glm::clamp(q.position[i], lo, hi);
        return true;
    }
    const glm::vec2 a = q.position[0], b = q.position[2];
    const glm::vec2 ua = q.uv[0], ub = q.uv[2];
    const glm::vec2 na = glm::max(a, lo), nb = glm::min(b, hi);
    // Also drops quads that merely touch the clip edge, and everything under a clip of zero width
    // or height.
    if (nb.x <= na.x || nb.y <= na.y) return false;
    const glm::vec2 size = b - a;
    // Maps a cut corner back to its texture coordinate: for x from 0 to 100 with u from 0 to 1, a
    // clip from 25 to 75 gives u 0.25 to 0.75.
    auto uvAt = [&](const glm::vec2& p) {
        const glm::vec2 t((size.x != 0.f ? (p.x - a.x) / size.x : 0.f),
                          (size.y != 0.f ? (p.y - a.y) / size.y : 0.f));
        return ua + (ub - ua) * t;
    };
    const glm::vec2 uva = uvAt(na), uvb = uvAt(nb);
    q.position[0] = na;
    q.position[1] = {nb.x, na.y};
    q.position[2] = nb;
    q.position[3] = {na.x, nb.y};
    q.uv[0] = uva;
    q.uv[1] = {uvb.x, uva.y};
    q.uv[2] = uvb;
    q.uv[3] = {uva.x, uvb.y};
    return true;
}

int UIRenderer::Draw(const UIDrawList& list, RenderBackend& backend, const glm::ivec2& target) {
    if (list.quads.empty()) return 0;
    CameraState cam;
    cam.projection =
        glm::ortho(0.f, static_cast<float>(target.x), 0.f, static_cast<float>(target.y), -1.f, 1.f);
    cam.viewport = {0, 0, target.x, target.y};
    cam.clear = CameraClearFlags::Depth;  // the UI covers the world whatever its depth
    backend.BeginCamera(cam);

    int draws = 0;
    std::size_t i = 0;
    while (i < list.quads.size()) {
        const std::shared_ptr<Texture2D>& texture = list.quads[i].texture;
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::uint32_t> triangles;
        // Only consecutive quads are merged, because regrouping would change what covers what:
        // textures A, A, B, A make three draws.
        for (; i < list.quads.size() && list.quads[i].texture == texture; ++i) {
            // A copy, since Clip rewrites corners and the list is const.
            UIQuad q = list.quads[i];
            // A clear quad (a raycast target, a faded-out panel) changes no pixel under alpha
            // blending but costs its whole area in fill.
            if (q.color.a <= 0.f || !Clip(q)) continue;
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                vertices.emplace_back(q.position[k], 0.f);
                uvs.push_back(q.uv[k]);
                colors.push_back(q.color);
            }
            for (std::uint32_t t : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(base + t);
        }
        // The inner loop has already moved `i` past this run, so skipping it cannot loop forever,
        // and no slot is used up.
        if (vertices.empty()) continue;
        const std::size_t slot = static_cast<std::size_t>(draws);
        // Both vectors grow together, so one slot index is valid for either.
        if (slot >= m_meshes.size()) {
            m_meshes.push_back(Mesh::Create("UI batch " + std::to_string(slot)));
            m_materials.push_back(Material::Create("Sprites/Default"));
        }
        const std::shared_ptr<Mesh>& mesh = m_meshes[slot];
        mesh->Clear();
        mesh->SetVertices(std::move(vertices));
        mesh->SetUVs(0, std::move(uvs));
        mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(triangles));
        const std::shared_ptr<Material>& material = m_materials[slot];
        if (material->mainTexture() != texture) material->SetMainTexture(texture);
        DrawItem item;
        item.mesh = mesh;
        item.material = material;
        item.shader = &material->shader();
        backend.Draw(item);
        ++draws;
    }
    return draws;
}

}  // namespace Engine
