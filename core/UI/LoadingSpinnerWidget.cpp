/*
 * Keeps a count of pending requests and switches the spinner and its listed objects to match.
 */
#include "core/UI/LoadingSpinnerWidget.h"

namespace TNCore::UI {

void LoadingSpinnerWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_turnOnObjects", &LoadingSpinnerWidget::m_turnOnObjects);
}

void LoadingSpinnerWidget::Awake() {
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::AddRequest() {
    ++m_numPendingRequests;
    ActivateSpinner(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
    --m_numPendingRequests;
    // With 2 pending, one removal leaves 1 and the spinner stays. A surplus removal takes 0 to -1,
    // which the reset below restores to 0 so the next AddRequest counts from 1.
    if (m_numPendingRequests > 0) return;
    m_numPendingRequests = 0;
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::Clear() {
    m_numPendingRequests = 0;
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::ActivateSpinner(bool active) {
    ActivateTurnOnObjects(active);
    gameObject()->SetActive(active);
}

void LoadingSpinnerWidget::ActivateTurnOnObjects(bool active) {
    for (const auto& object : m_turnOnObjects) {
        if (Engine::GameObject* target = object.Get()) target->SetActive(active);
    }
}

ENGINE_REGISTER_COMPONENT(LoadingSpinnerWidget, "TNCore.UI.LoadingSpinnerWidget");

}  // namespace TNCore::UI
