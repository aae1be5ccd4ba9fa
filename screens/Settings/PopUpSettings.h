#pragma once
// The settings pop-up: sound-effects and haptics switches, a feedback e-mail and the privacy
// policy. It keeps no state: the switches show and change the audio and haptics services' saved
// flags.

#include <string>

#include "core/UI/PopUpBase.h"
#include "core/UI/UIAnimator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace TNUserInterface {

class PopUpSettings : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* RESOURCE_PATH = "Popups/PopUpSettings";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";

    static void Reflect(Engine::FieldList& f);
    /// Shows the saved states once the whole template is awake (its switches' animators are
    /// found in their own Awake).
    void Start() override;

    void OnSoundTogglePressed();
    void OnHapticTogglePressed();
    void OnEmailPressed();
    void OnPrivacyPolicyPressed();
    void OnClosePressed();

    /// Form-encodes `text` for a URL, with blanks as "%20" (mail programs show "+" literally).
    static std::string MyEscapeURL(const std::string& text);

    Engine::Ref<TNCore::UI::UIAnimator> m_soundToggle;  // optional
    Engine::Ref<Engine::GameObject> m_hapticToggleGroup;
    Engine::Ref<TNCore::UI::UIAnimator> m_hapticToggle;
    Engine::Ref<Engine::GameObject> m_feedbackButton;
    Engine::Ref<Engine::GameObject> m_privacyPolicyButton;

private:
    void ConfigureSound();
    void ConfigureHaptic();
    void CreateEmail();
};

/// Opens the settings pop-up.
class SettingsButton : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList&) {}
    void OnPress();
};

}  // namespace TNUserInterface
