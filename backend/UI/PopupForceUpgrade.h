#pragma once
// The pop-up the backend client shows when the backend answers that this version must be
// upgraded (HTTP 426). Its button opens the game's store page; the pop-up stays open, since no
// request is sent again before the game restarts.

#include "core/UI/PopUpBase.h"

namespace TNServer::UI {

class PopupForceUpgrade : public TNCore::UI::PopUpBase {
public:
    /// The analytics event sent when the pop-up is created, with the running version.
    static constexpr const char* SHOWN_EVENT = "forced_upgrade_popup";
    static constexpr const char* VERSION_PARAMETER = "game_edition_version";

    void Awake() override;
    /// The button: opens the settings' store link (`links.appstoreAndroidURL`) when the settings
    /// document has one.
    void OnUpgradePressed();
};

}  // namespace TNServer::UI
