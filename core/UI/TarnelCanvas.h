#pragma once
// Fits a canvas's rectangle into the screen's safe area (the part no notch or system bar covers),
// at the bottom and at the top as its two switches ask, and gives the canvas's background image
// its sprite. It fits when it starts and again whenever the screen or its safe area changes.

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TNCore::UI {

class TarnelCanvas : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Start() override;
    void Update() override;

    /// Fits the rectangle now (nothing without one): anchored to the parent's corners, then its
    /// lower edge raised by the bottom inset and its upper edge lowered by the top inset, each
    /// in proportion to the screen height.
    void FitSafeArea();

    // Editor-set fields.
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::Image> m_backgroundImage;
    std::shared_ptr<Engine::Sprite> m_bgSprite;
    bool m_useTopSafeArea = true;
    bool m_useBottomSafeArea = true;

private:
    Engine::Ref<Engine::RectTransform> m_rect;
    glm::vec4 m_fittedSafeArea{-1.f};
    int m_fittedScreenHeight = -1;
};

}  // namespace TNCore::UI
