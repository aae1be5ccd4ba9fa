#pragma once
// The core UI service: the information pop-up and the root canvas, both taken from the scene's
// `CoreUIInterface`.

#include <functional>
#include <string>

namespace Engine {
class Canvas;
class GameObject;
}  // namespace Engine

namespace TNCore::UI {

class ICoreUI {
public:
    /// Implemented by the scene's `CoreUIInterface` (pop-up templates and the root canvas).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// Template of the information pop-up, or none.
        virtual Engine::GameObject* GetInfoPopUp() = 0;
        /// Template of the no-connection pop-up, or none.
        virtual Engine::GameObject* GetForceConnectionPopUp() = 0;
        /// The root canvas pop-ups are placed on, or none.
        virtual Engine::Canvas* GetCanvas() = 0;
    };

    virtual ~ICoreUI() = default;
    /// Shows the information pop-up; an empty `bodyText` keeps its default text.
    virtual void ShowInfoPopUp(std::function<void()> onClosed, const std::string& bodyText) = 0;
    /// The root canvas, or none.
    virtual Engine::Canvas* GetCanvas() = 0;
};

}  // namespace TNCore::UI
