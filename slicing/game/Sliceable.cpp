#include "slicing/game/Sliceable.h"

#include "engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(Sliceable, "Sliceable");
