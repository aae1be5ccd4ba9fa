#pragma once
// The core UI service: shows the information pop-up and hands out the root canvas, both taken
// from the scene's CoreUIInterface. Registered in the core access object by the start-up sequence.

#include <functional>
#include <string>

#include "core/Locator/ServiceHandle.h"
#include "core/Services/ICoreUI.h"

namespace TNCore::UI {

class CoreUI : public ICoreUI {
public:
    /// Keeps the delegate (may be none: then nothing is shown and there is no canvas). A
    /// delegate that is a scene component counts as none once it is destroyed.
    void Initialise(IDelegate* coreUIDelegate);
    void ShowInfoPopUp(std::function<void()> onClosed, const std::string& bodyText) override;
    Engine::Canvas* GetCanvas() override;

private:
    ServiceHandle<IDelegate> m_delegate;
};

}  // namespace TNCore::UI
