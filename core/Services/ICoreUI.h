#pragma once
// What the framework core relies on of the core UI service (built with the pop-up issue).

#include <functional>
#include <string>

namespace Engine {
class Canvas;
}

namespace TNCore::UI {

class ICoreUI {
public:
    /// Implemented by the scene's `CoreUIInterface` (pop-up templates and the root canvas).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    virtual ~ICoreUI() = default;
    /// Shows the information pop-up; an empty `bodyText` keeps its default text.
    virtual void ShowInfoPopUp(std::function<void()> onClosed, const std::string& bodyText) = 0;
    /// The root canvas, or none.
    virtual Engine::Canvas* GetCanvas() = 0;
};

}  // namespace TNCore::UI
