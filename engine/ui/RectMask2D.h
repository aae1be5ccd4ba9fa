#pragma once
// Clips the graphics below it (and its own) to its rectangle, for drawing and for the pointer.

#include "engine/scene/Component.h"

namespace Engine {

class RectMask2D final : public Behaviour {};

}  // namespace Engine
