#pragma once
// The sound icon: when created, plays the state "On" of its animator when the settings'
// default sound switch (`gameplaySettings.audioEnabled`) is on, else "Off". It shows the remote
// default, not the player's own switch.

#include "core/UI/UIAnimator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

class AudioEnabledChecker : public Engine::Behaviour {
public:
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";

    static void Reflect(Engine::FieldList& fields) {
        fields.Field("m_soundUiAnimator", &AudioEnabledChecker::m_soundUiAnimator);
    }

    void Awake() override;

    Engine::Ref<TNCore::UI::UIAnimator> m_soundUiAnimator;
};
