#include "screens/Ads/InterstitialManager.h"

#include <utility>

#include "core/Locator/AdsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/scene/Reflection.h"
#include "screens/Ads/PopupClearInterstitial.h"

ENGINE_REGISTER_COMPONENT(InterstitialManager, "InterstitialManager");

void InterstitialManager::TryShowAd(const std::string& location, std::function<void()> callback) {
    m_closed = std::move(callback);
    // An overlay the player is closing belongs to the request being replaced: its late closed
    // callback must not end this one.
    if (m_initPopup && m_initPopup->IsClosing()) m_initPopup.Reset();
    // A request that replaces a pending one keeps the one timer or the open overlay, so no
    // overlay is ever left behind without a request to close it.
    if (!m_initPopup) StartOverlayTimer();

    auto* ads = TNCore::Revovavo::Instance().Ads();
    if (!ads || !ads->HasAdsManager()) {
        // Nobody could ever answer: continue as when no advertisement is shown.
        ShowInterstitialAdFinished();
        return;
    }
    Engine::Ref<InterstitialManager> self(this);
    Tarnel::ShowInterstitialAd(location, [self] {
        if (InterstitialManager* manager = self.Get()) manager->ShowInterstitialAdFinished();
    });
}

void InterstitialManager::ShowInterstitialAdFinished() {
    StopOverlayTimer();
    if (m_initPopup) {
        // Cleared first: the overlay's own closed callback must find the request ended.
        m_initPopup.Reset();
        PopupClearInterstitial::ClosePopUp();
    }
    if (m_closed) {
        std::function<void()> closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
}

void InterstitialManager::OnInterstitialShown() {
    if (!m_initPopup) StartOverlayTimer();
}

void InterstitialManager::StartOverlayTimer() {
    StopOverlayTimer();
    m_overlayRoutine = StartRoutine(OverlayRoutine(this));
}

void InterstitialManager::StopOverlayTimer() {
    if (m_overlayRoutine.IsRunning()) StopRoutine(m_overlayRoutine);
    m_overlayRoutine = Engine::RoutineHandle();
}

Engine::Routine InterstitialManager::OverlayRoutine(InterstitialManager* self) {
    co_await Engine::WaitSeconds{AD_POP_UP_WAIT_TIME};
    self->m_overlayRoutine = Engine::RoutineHandle();
    self->OpenOverlay();
}

void InterstitialManager::OpenOverlay() {
    Engine::Ref<InterstitialManager> self(this);
    // The overlay's closed callback ends the request only while this overlay is still the open
    // one: closed by the player first. When the answer closed it, the request has already ended
    // and a newer request must not be ended by this overlay's late outro.
    auto opened = std::make_shared<Engine::Ref<PopupClearInterstitial>>();
    PopupClearInterstitial* popup = TNCore::UI::PopUpBase::ShowPopup<PopupClearInterstitial>(
        PopupClearInterstitial::TEMPLATE_PATH, [self, opened] {
            InterstitialManager* manager = self.Get();
            if (manager && manager->m_initPopup && manager->m_initPopup.Get() == opened->Get())
                manager->ShowInterstitialAdFinished();
        });
    *opened = popup;
    m_initPopup = popup;
}
