#include "core/UI/TarnelCanvas.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace TNCore::UI {

void TarnelCanvas::Reflect(Engine::FieldList& f) {
    f.Field("m_canvas", &TarnelCanvas::m_canvas)
        .Field("m_backgroundImage", &TarnelCanvas::m_backgroundImage)
        .Field("m_bgSprite", &TarnelCanvas::m_bgSprite)
        .Field("m_useTopSafeArea", &TarnelCanvas::m_useTopSafeArea)
        .Field("m_useBottomSafeArea", &TarnelCanvas::m_useBottomSafeArea);
}

void TarnelCanvas::Start() {
    if (Engine::Canvas* canvas = m_canvas.Get())
        m_rect = canvas->GetComponent<Engine::RectTransform>();
    if (Engine::Image* background = m_backgroundImage.Get()) {
        if (m_bgSprite) {
            background->SetSprite(m_bgSprite);
        } else {
            background->gameObject()->SetActive(false);
        }
    }
    FitSafeArea();
}

void TarnelCanvas::Update() {
    // Rotation or a resized window moves the safe area: fit again when it changed.
    if (Engine::Screen::SafeArea() != m_fittedSafeArea ||
        Engine::Screen::Height() != m_fittedScreenHeight)
        FitSafeArea();
}

void TarnelCanvas::FitSafeArea() {
    Engine::RectTransform* rect = m_rect.Get();
    if (!rect) return;
    const glm::vec4 safeArea = Engine::Screen::SafeArea();
    const int screenHeight = Engine::Screen::Height();
    m_fittedSafeArea = safeArea;
    m_fittedScreenHeight = screenHeight;
    // Measured with zero offsets, so a second fit starts from the full height, not the fitted one.
    rect->Stretch();
    if (screenHeight <= 0) return;
    const float H = static_cast<float>(screenHeight);
    const float R = rect->rect().size.y;
    // Each edge on its own: a device whose safe area starts at the bottom edge may still have a
    // notch at the top.
    if (m_useBottomSafeArea) rect->SetOffsetMin({0.f, safeArea.y / H * R});
    if (m_useTopSafeArea) rect->SetOffsetMax({0.f, (safeArea.y + safeArea.w) / H * R - R});
}

ENGINE_REGISTER_COMPONENT(TarnelCanvas, "TNCore.UI.TarnelCanvas");

}  // namespace TNCore::UI
