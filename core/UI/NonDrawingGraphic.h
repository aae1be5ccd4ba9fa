#pragma once
// The invisible touch catcher of the framework's UI: the engine's graphic that draws nothing and
// takes part in touch tests (its mesh is always empty), under the framework's name.

#include "engine/ui/Graphic.h"

namespace TNCore::UI {

using NonDrawingGraphic = Engine::NonDrawingGraphic;

}  // namespace TNCore::UI
