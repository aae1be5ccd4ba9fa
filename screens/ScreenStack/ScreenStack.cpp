/*
 * Implements the screen stack, the calls a screen's buttons can make on it, and the lookup from
 * screen ids to template paths. A request by id becomes a path, then a Screen component on a
 * loaded template, then an instance under the root canvas. Operations that show a screen create
 * the instance before touching the stack, so a failed creation leaves the current screen in place.
 * They then update the stack and hand the outgoing screen to Swap, which deactivates it and
 * destroys whatever was queued in m_screensToDestory.
 */
#include <algorithm>

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreenStack/GameOverScreen.h"
#include "screens/ScreenStack/GameScreenManager.h"
#include "screens/ScreenStack/Screen.h"
#include "screens/ScreenStack/ScreenManager.h"

namespace TNUserInterface {

ENGINE_REGISTER_COMPONENT(Screen, "TNUserInterface.Screen");
ENGINE_REGISTER_COMPONENT(ScreenManager, "TNUserInterface.ScreenManager");

namespace {
// The operations a screen template's buttons may name.
const bool s_screenCallsRegistered = [] {
    // The strings must match the call names used in the templates, so a renamed method keeps its
    // old string.
    Engine::AnimationEvents::Register<Screen>(
        "OnBackPressed", [](Screen& s, const Engine::AnimationEvent&) { s.OnBackPressed(); });
    Engine::AnimationEvents::Register<Screen>(
        "OnBlackClicked", [](Screen& s, const Engine::AnimationEvent&) { s.OnBlackClicked(); });
    return true;
}();
}  // namespace

void Screen::OnBackPressed() {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

void Screen::OnBlackClicked() {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

void ScreenManager::SetRootCanvas(Engine::Canvas* canvas) {
    m_canvas = canvas;
}

Engine::Canvas* ScreenManager::GetCanvas() const {
    return m_canvas.Get();
}

glm::vec2 ScreenManager::GetCanvasRefResolution() const {
    Engine::Canvas* canvas = m_canvas.Get();
    return canvas ? canvas->referenceResolution() : glm::vec2(0.f);
}

// Prefers the canvas's own rectangle; a canvas without a RectTransform gets its size from the
// screen size converted to canvas units.
glm::vec2 ScreenManager::GetCanvasResolution() const {
    Engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) return glm::vec2(0.f);
    if (auto* rect = canvas->GetComponent<Engine::RectTransform>()) {
        const Engine::UIRect r = rect->rect();
        return r.size;
    }
    return Engine::Canvas::ScreenSizeInCanvasUnits(canvas);
}

Screen* ScreenManager::GetCurrentScreen() const {
    return m_screenStack.empty() ? nullptr : m_screenStack.back().Get();
}

Screen* ScreenManager::GetScreenModel(const std::string& path) {
    Engine::GameObject* prototype = Engine::Resources::LoadTemplate(path);
    Screen* screen = prototype ? prototype->GetComponent<Screen>() : nullptr;
    if (!screen)
        Engine::Log::Error(
            "screen template '" + path +
            "' is missing or has no screen component: add it under Resources/Screens");
    return screen;
}

// A missing template returns silently because GetScreenModel has already logged it for the path
// overloads; a missing canvas is reported here.
Screen* ScreenManager::Create(Screen* screenTemplate) {
    if (!screenTemplate) return nullptr;
    Engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) {
        Engine::Log::Error(
            "screen stack has no root canvas: set it before the first screen is shown");
        return nullptr;
    }
    return Engine::Instantiate(screenTemplate, canvas->transform());
}

Screen* ScreenManager::PushScreen(const std::string& path, bool pushBehind) {
    return PushScreen(GetScreenModel(path), pushBehind);
}

Screen* ScreenManager::PushScreen(Screen* screenTemplate, bool pushBehind) {
    Screen* instance = Create(screenTemplate);
    if (!instance) return nullptr;
    // Read before the new instance goes on the stack; afterwards GetCurrentScreen would return the
    // new screen and Swap would deactivate it.
    Screen* previous = GetCurrentScreen();
    m_screenStack.emplace_back(instance);
    if (pushBehind && previous)
        instance->transform()->SetSiblingIndex(previous->transform()->GetSiblingIndex());
    // The covered screen stays on the stack and is not queued for destruction, so Swap just
    // deactivates it.
    Swap(previous, instance);
    return instance;
}

Screen* ScreenManager::ReplaceScreen(const std::string& path, bool pushBehind) {
    return ReplaceScreen(GetScreenModel(path), pushBehind);
}

Screen* ScreenManager::ReplaceScreen(Screen* screenTemplate, bool pushBehind) {
    Screen* instance = Create(screenTemplate);
    if (!instance) return nullptr;
    Screen* previous = nullptr;
    // On an empty stack there is nothing to replace, so the call acts as a push.
    if (!m_screenStack.empty()) {
        previous = m_screenStack.back().Get();
        m_screenStack.pop_back();
    }
    if (pushBehind && previous)
        instance->transform()->SetSiblingIndex(previous->transform()->GetSiblingIndex());
    if (previous) m_screensToDestory.emplace_back(previous);
    m_screenStack.emplace_back(instance);
    Swap(previous, instance);
    return instance;
}

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& path, int stackLevel) {
    ReplaceScreenAtStackLevel(GetScreenModel(path), stackLevel);
}

// Levels count from the bottom. With three screens and stackLevel 1 the upper two are queued, the
// lowest stays and the new one makes two. A stackLevel at or above the current count removes
// nothing, so the call works as a push.
Screen* ScreenManager::ReplaceScreenAtStackLevel(Screen* screenTemplate, int stackLevel) {
    Screen* instance = Create(screenTemplate);
    if (!instance) return nullptr;
    // PushScreen deactivates the screens it covers, so Swap is given just the top one.
    Screen* previous = GetCurrentScreen();
    while (static_cast<int>(m_screenStack.size()) > stackLevel) {
        m_screensToDestory.push_back(m_screenStack.back());
        m_screenStack.pop_back();
    }
    m_screenStack.emplace_back(instance);
    Swap(previous, instance);
    return instance;
}

Screen* ScreenManager::ReplaceAllScreens(const std::string& path) {
    return ReplaceAllScreens(GetScreenModel(path));
}

Screen* ScreenManager::ReplaceAllScreens(Screen* screenTemplate) {
    return ReplaceScreenAtStackLevel(screenTemplate, 0);
}

void ScreenManager::PopScreen() {
    if (m_screenStack.empty()) return;
    Screen* previous = m_screenStack.back().Get();
    m_screenStack.pop_back();
    if (previous) m_screensToDestory.emplace_back(previous);
    Swap(previous, GetCurrentScreen());
}

// The second argument is unused: the incoming screen's active state is left as it was, which is
// why a pop does not bring back the screen below.
void ScreenManager::Swap(Screen* previous, Screen*) {
    if (previous) previous->gameObject()->SetActive(false);
    // The queue is moved to a local list and cleared before the loop, so a stack operation started
    // during a destruction would queue into an empty member list and not alter the list being
    // walked.
    std::vector<Engine::Ref<Screen>> leaving = std::move(m_screensToDestory);
    m_screensToDestory.clear();
    for (const Engine::Ref<Screen>& screen : leaving)
        if (Screen* live = screen.Get()) Engine::Object::Destroy(live->gameObject());
}

}  // namespace TNUserInterface

ENGINE_REGISTER_COMPONENT(GameOverScreen, "GameOverScreen");
ENGINE_REGISTER_COMPONENT(LevelSelectScreen, "LevelSelectScreen");

namespace {
const bool s_gameOverCallsRegistered = [] {
    Engine::AnimationEvents::Register<GameOverScreen>(
        "ResetGame", [](GameOverScreen& s, const Engine::AnimationEvent&) { s.ResetGame(); });
    return true;
}();
}  // namespace

void GameOverScreen::ResetGame() {
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}

// The enum can carry a number outside its names, hence the range check on the integer. Ids 0 to 5
// pass, while -1 or 6 is logged. NONE is in range and returns the text "NONE", so that request
// fails later, when GetScreenModel finds no template.
std::string GameScreenManager::GetScreenDir(ScreenID id) {
    const auto index = static_cast<std::int32_t>(id);
    if (index < 0 || index >= static_cast<std::int32_t>(ScreenDir.size())) {
        Engine::Log::Error("screen id " + std::to_string(index) + " is not in the screen table");
        return std::string();
    }
    return ScreenDir[static_cast<std::size_t>(index)];
}

// Without a ScreenManager the result is null and nothing is logged here. A failed creation also
// gives null, so callers that use the result must test it.
TNUserInterface::Screen* GameScreenManager::PushScreen(ScreenID id, bool pushBehind) {
    auto* manager = TNUserInterface::ScreenManager::Instance();
    return manager ? manager->PushScreen(GetScreenDir(id), pushBehind) : nullptr;
}

TNUserInterface::Screen* GameScreenManager::ReplaceScreen(ScreenID id, bool pushBehind) {
    auto* manager = TNUserInterface::ScreenManager::Instance();
    return manager ? manager->ReplaceScreen(GetScreenDir(id), pushBehind) : nullptr;
}

void GameScreenManager::PopScreen() {
    if (auto* manager = TNUserInterface::ScreenManager::Instance()) manager->PopScreen();
}
