#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TestSupport {

/// A 100 x 100 button whose lower-left corner sits at `min` (canvas pixels from the lower left).
inline Engine::GameObject* MakeButton(Engine::Transform* canvas, const std::string& name,
                                      glm::vec2 min) {
    auto* go = Engine::GameObject::Create(name, canvas);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition(min);
    go->AddComponent<Engine::Image>();
    go->AddComponent<Engine::Button>();
    return go;
}

}  // namespace TestSupport
