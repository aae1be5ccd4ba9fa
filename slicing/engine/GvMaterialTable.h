#pragma once
// Maps engine materials to the slicer's opaque material ids and back. Owned by one slice request
// on the main thread; it keeps the materials alive until the cut is applied.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Material.h"
#include "slicing/GvMeshData.h"

namespace Gorvane::ObjectSlicer {

class GvMaterialTable {
public:
    /// The id of `material` (0 for none); registering one material twice gives the same id.
    GvMaterialId Register(const std::shared_ptr<Engine::Material>& material) {
        if (!material) return {};
        const auto id = std::uint64_t(reinterpret_cast<std::uintptr_t>(material.get()));
        m_materials.emplace(id, material);
        return GvMaterialId{id};
    }
    std::shared_ptr<Engine::Material> Find(GvMaterialId id) const {
        auto it = m_materials.find(id.value);
        return it == m_materials.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::uint64_t, std::shared_ptr<Engine::Material>> m_materials;
};

}  // namespace Gorvane::ObjectSlicer
