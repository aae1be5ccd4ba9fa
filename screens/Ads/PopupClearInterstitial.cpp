/*
 * Routes the close animation event and the static ClosePopUp into one instance method,
 * OnClosePressed, which drops the shared live reference before closing.
 */
#include "screens/Ads/PopupClearInterstitial.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(PopupClearInterstitial, "PopupClearInterstitial");

namespace {
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<PopupClearInterstitial>(
        "OnClosePressed",
        [](PopupClearInterstitial& p, const Engine::AnimationEvent&) { p.OnClosePressed(); });
    return true;
}();
}  // namespace

void PopupClearInterstitial::Awake() {
    s_thisPopup = this;
}

void PopupClearInterstitial::OnDestroy() {
    PopUpBase::OnDestroy();
    if (s_thisPopup.Get() == this) s_thisPopup.Reset();
}

void PopupClearInterstitial::ClosePopUp() {
    if (PopupClearInterstitial* live = s_thisPopup.Get()) live->OnClosePressed();
}

void PopupClearInterstitial::OnClosePressed() {
    // Only the live overlay clears the reference, so an older instance that closes late cannot
    // make ClosePopUp lose a newer one.
    if (s_thisPopup.Get() == this) s_thisPopup.Reset();
    Close();
}
