/*
 * Registers the mask component, which has no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/Reflection.h"

namespace Engine {
ENGINE_REGISTER_COMPONENT(RectMask2D, "RectMask2D");
}  // namespace Engine
