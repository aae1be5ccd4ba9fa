#pragma once
// Per-renderer slice choice set in the editor: cut, duplicate or keep on one side, and the cap
// material. Copied into a GvSliceConfigurationData when a cut is made.

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "slicing/GvSliceConfigurationData.h"
#include "slicing/engine/GvMaterialTable.h"

namespace Gorvane::ObjectSlicer {

class GvSliceConfiguration final : public Engine::Component {
public:
    static void Reflect(Engine::FieldList& f);

    /// An unknown stored value reads as Slice.
    SliceType sliceType() const {
        return m_sliceType >= 0 && m_sliceType <= 2 ? SliceType(m_sliceType) : SliceType::Slice;
    }
    void SetSliceType(SliceType type) { m_sliceType = int(type); }
    const std::shared_ptr<Engine::Material>& sliceMaterial() const { return m_sliceMaterial; }
    void SetSliceMaterial(std::shared_ptr<Engine::Material> m) { m_sliceMaterial = std::move(m); }

    /// The copy a dissector keeps; the material is registered in `table`.
    GvSliceConfigurationData Data(GvMaterialTable& table) const {
        return GvSliceConfigurationData{sliceType(), table.Register(m_sliceMaterial)};
    }

private:
    int m_sliceType = 0;
    std::shared_ptr<Engine::Material> m_sliceMaterial;
};

}  // namespace Gorvane::ObjectSlicer
