#pragma once
// The start screen's multi-shot button: shows the advertisement icon unless the use is free and
// the first-time hint while it is; a press asks the multi-shot manager and hides the button once
// the power-up was granted.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

class MultiShotButton : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    /// The advertisement icon shows exactly when the use is not free.
    void Config(bool isFree);
    void ShowMultiShotFTUE(bool isShown);
    /// Bound to the button's click.
    void OnMultiShotButtonPressed();

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_ftueParent;
    Engine::Ref<Engine::GameObject> m_rewardVideoAdIcon;
};
