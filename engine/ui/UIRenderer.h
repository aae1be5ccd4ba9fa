#pragma once
// Draws a UI draw list through a render back end, over whatever the cameras drew: one
// screen-space pass (pixels, origin bottom-left, depth cleared) of blended, vertex-coloured
// meshes, one per run of quads sharing a texture. Mask clipping is done on the vertices, so
// every back end clips the same way.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class UIRenderer {
public:
    /// Draws `list` on a target of `target` pixels; returns the number of draw calls.
    int Draw(const UIDrawList& list, RenderBackend& backend, const glm::ivec2& target);

    /// Clips one quad to its clip rectangle (positions and texture coordinates together);
    /// false when nothing of it is left.
    static bool Clip(UIQuad& quad);

private:
    // Kept across frames so the back end re-uploads changed meshes instead of new ones.
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    std::vector<std::shared_ptr<Material>> m_materials;
};

}  // namespace Engine
