/*
 * Exposes the slice type and cap material to the engine's reflection and registers the component
 * under its name.
 */
#include "slicing/engine/GvSliceConfiguration.h"

namespace Gorvane::ObjectSlicer {

void GvSliceConfiguration::Reflect(Engine::FieldList& f) {
    f.Field("sliceType", &GvSliceConfiguration::m_sliceType);
    f.Field("sliceMaterial", &GvSliceConfiguration::m_sliceMaterial);
}

}  // namespace Gorvane::ObjectSlicer

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::GvSliceConfiguration, "GvSliceConfiguration");
