#pragma once
// The full-screen blocking overlay of an interstitial request that takes longer than half a
// second. It keeps the player from playing on while the advertisement is on its way, and closes
// when the answer comes, or earlier through its close control or the back button (which ends
// the request as if it had been answered). At most one is live; it is reached through the
// class-level `ClosePopUp`. Main thread only.

#include "core/UI/PopUpBase.h"
#include "engine/scene/Object.h"

class PopupClearInterstitial : public TNCore::UI::PopUpBase {
public:
    /// Resource path of the overlay's template.
    static constexpr const char* TEMPLATE_PATH = "PopUps/PopupClearInterstitial";

    /// Becomes the live overlay.
    void Awake() override;
    /// Forgets the live overlay when it is this one.
    void OnDestroy() override;

    /// Closes the live overlay, if any.
    static void ClosePopUp();
    /// The close control: forgets the live overlay and closes this one.
    void OnClosePressed();

    /// The live overlay, or none.
    static PopupClearInterstitial* Current() { return s_thisPopup.Get(); }

private:
    static inline Engine::Ref<PopupClearInterstitial> s_thisPopup;
};
