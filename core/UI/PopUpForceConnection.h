#pragma once
// The blocking no-connection pop-up opened by the connection gate. It re-tests the connection
// once a second (game time) and closes itself on the first test that finds the device connected.
// The back button never closes it.

#include "core/UI/PopUpBase.h"
#include "engine/scene/Reflection.h"

namespace TNCore::UI {

class PopUpForceConnection : public PopUpBase {
public:
    static constexpr float CHECK_TIME = 1.f;

    static void Reflect(Engine::FieldList& f);
    void Update() override;
    bool AllowHardBackButtonPress() const override { return false; }

    /// Editor-set; the pop-up always closes once connected, whatever it says.
    bool m_autoCloseWhenConnection = true;

private:
    /// Seconds until the next test.
    float m_timer = CHECK_TIME;
};

}  // namespace TNCore::UI
