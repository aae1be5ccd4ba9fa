/*
 * Registers the helper with the engine under a fixed text name.
 */
#include "core/Utils/RoutineHelper.h"

#include "engine/scene/Reflection.h"

namespace TNCore::Utils {
ENGINE_REGISTER_COMPONENT(RoutineHelper, "TNCore.Utils.RoutineHelper");
}
