#include "screens/Glue/AudioAutoButton.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

ENGINE_REGISTER_COMPONENT(AudioAutoButton, "AudioAutoButton");

void AudioAutoButton::LateUpdate() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    if (!audio || !audio->GetSFXEnabled()) return;
    TNAudio::AudioSoundList* sounds = audio->AudioSoundList();
    if (!sounds || !sounds->AutoButton.HasClip()) return;
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    Engine::EventSystem* events = Engine::EventSystem::current();
    Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || !selected->GetComponent<Engine::Selectable>() ||
        selected->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG))
        return;
    audio->PlayOneShotSFX(sounds->AutoButton, 1.f, TNAudio::AudioManager::CHANNEL_SFX, 1.f);
}
