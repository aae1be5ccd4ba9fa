#pragma once
// Component and Behaviour (engine/scene/ComponentClass.h) with the definitions of Component's
// template members, which need the complete GameObject (engine/scene/GameObject.h).

#include "engine/scene/ComponentClass.h"
#include "engine/scene/GameObject.h"
