#pragma once
// Marker on cut pieces: the floor removes the objects that carry it.

#include "engine/scene/Component.h"

class Sliceable final : public Engine::Component {};
