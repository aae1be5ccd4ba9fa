/*
 * Shows one of two objects by whether music is on, and switches music and sound effects together.
 * Start and every press end in Show(MusicEnabled()), so the state lives in the audio service and
 * the widget keeps no copy.
 */
#include "screens/Widgets/SoundToggleWidget.h"

#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace TNGameplay {

namespace {

// Initialising this constant is what runs the registration, with no call needed elsewhere.
const bool s_registered = [] {
    Engine::AnimationEvents::Register<SoundToggleWidget>(
        SoundToggleWidget::CALL_NAME,
        [](SoundToggleWidget& w, const Engine::AnimationEvent&) { w.OnMusicTooglePressed(); });
    return true;
}();

bool MusicEnabled() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    return audio && audio->GetMusicEnabled();
}

}  // namespace

void SoundToggleWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_on", &SoundToggleWidget::m_on);
    f.Field("m_off", &SoundToggleWidget::m_off);
}

void SoundToggleWidget::Start() {
    Show(MusicEnabled());
}

void SoundToggleWidget::OnMusicTooglePressed() {
    const bool on = !MusicEnabled();
    if (auto* audio = TNCore::Revovavo::Instance().Audio()) {
        audio->SetMusicEnabled(on);
        audio->SetSFXEnabled(on);
    }
    // Read back instead of showing `on`: without the audio service nothing was set, and the off
    // object must show.
    Show(MusicEnabled());
}

void SoundToggleWidget::Show(bool musicOn) {
    if (Engine::GameObject* on = m_on.Get()) on->SetActive(musicOn);
    if (Engine::GameObject* off = m_off.Get()) off->SetActive(!musicOn);
}

ENGINE_REGISTER_COMPONENT(SoundToggleWidget, "SoundToggleWidget");

}  // namespace TNGameplay
