#pragma once
// The stack of full-screen screens under the root canvas. Screens are created from templates
// when they enter the stack and destroyed by the operation that takes them off it (the engine
// carries the destruction out at the end of the frame); a screen that leaves is deactivated at
// once. Nothing is cached. The root canvas must be set before the first push. Main thread only.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Object.h"

namespace Engine {
class Canvas;
}

namespace TNUserInterface {

class Screen;

class ScreenManager : public TNCore::Utils::SceneSingleton<ScreenManager> {
public:
    /// Keeps the canvas under which screens are created (its scaler settings are the canvas's).
    void SetRootCanvas(Engine::Canvas* canvas);
    Engine::Canvas* GetCanvas() const;
    /// The root canvas's reference resolution; zero without a canvas.
    glm::vec2 GetCanvasRefResolution() const;
    /// The size of the root canvas's rectangle in its units; zero without a canvas.
    glm::vec2 GetCanvasResolution() const;

    /// The screens, bottom first; the last is the current one.
    const std::vector<Engine::Ref<Screen>>& GetScreenStack() const { return m_screenStack; }
    int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }
    /// The top screen, none when the stack is empty.
    Screen* GetCurrentScreen() const;

    /// The Screen of the template at a resource path (the template, not an instance); none, with
    /// an error logged, when the path names no screen template.
    static Screen* GetScreenModel(const std::string& path);

    // Each operation returns the new instance, or none (nothing changed, an error logged) when
    // the template is not a screen or no root canvas is set.
    /// Shows a new screen over the current one (which is deactivated); with pushBehind it takes
    /// the current one's place in the drawing order, behind it.
    Screen* PushScreen(const std::string& path, bool pushBehind);
    Screen* PushScreen(Screen* screenTemplate, bool pushBehind);
    /// Replaces the current screen, which goes.
    Screen* ReplaceScreen(const std::string& path, bool pushBehind);
    Screen* ReplaceScreen(Screen* screenTemplate, bool pushBehind);
    /// Takes every screen above `stackLevel` screens off (they go), then pushes the new one.
    void ReplaceScreenAtStackLevel(const std::string& path, int stackLevel);
    Screen* ReplaceScreenAtStackLevel(Screen* screenTemplate, int stackLevel);
    /// ReplaceScreenAtStackLevel with level 0: the new screen is the only one.
    Screen* ReplaceAllScreens(const std::string& path);
    Screen* ReplaceAllScreens(Screen* screenTemplate);
    /// Takes the current screen off (it goes); the one below becomes current and stays as it
    /// was (inactive). Nothing happens on an empty stack.
    void PopScreen();

private:
    /// Instance of the template under the canvas, keeping the template's local placement.
    Screen* Create(Screen* screenTemplate);
    /// Deactivates the previous screen and destroys every screen waiting in the destroy list.
    void Swap(Screen* previous, Screen* next);

    Engine::Ref<Engine::Canvas> m_canvas;
    std::vector<Engine::Ref<Screen>> m_screenStack;
    std::vector<Engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace TNUserInterface
