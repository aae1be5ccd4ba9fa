/*
 * Serves the information pop-up and the root canvas by asking the scene delegate afresh on each
 * call.
 */
#include "core/UI/CoreUI.h"

#include <utility>

#include "core/UI/PopUpInfo.h"

namespace TNCore::UI {

void CoreUI::Initialise(IDelegate* coreUIDelegate) {
    m_delegate = ServiceHandle<IDelegate>(coreUIDelegate);
}

void CoreUI::ShowInfoPopUp(std::function<void()> onClosed, const std::string& bodyText) {
    IDelegate* coreUIDelegate = m_delegate.Get();
    // Returning here discards onClosed without running it.
    if (!coreUIDelegate) return;
    PopUpInfo* popup =
        PopUpBase::ShowPopup<PopUpInfo>(coreUIDelegate->GetInfoPopUp(), std::move(onClosed));
    // The text is set after showing, on the instance that ShowPopup returned, if any.
    if (popup) popup->Init(bodyText);
}

Engine::Canvas* CoreUI::GetCanvas() {
    IDelegate* coreUIDelegate = m_delegate.Get();
    return coreUIDelegate ? coreUIDelegate->GetCanvas() : nullptr;
}

}  // namespace TNCore::UI
