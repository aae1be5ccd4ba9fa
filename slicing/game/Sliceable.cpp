/*
 * Registers the marker component under its name; it has no behaviour.
 */
#include "slicing/game/Sliceable.h"

#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(Sliceable, "Sliceable");
