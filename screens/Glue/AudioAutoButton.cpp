#include "screens/Glue/AudioAutoButton.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

ENGINE_REGISTER_COMPONENT(AudioAutoButton, "AudioAutoButton");

namespace {
// Screens and overlays each carry the component, and every instance sees the same press: the
// first one to play in a frame plays for all, so one press gives one click.
struct AutoClickFrame {
    long frame = -1;
};
}  // namespace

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
    Engine::World* world = Engine::World::Current();
    if (world) {
        AutoClickFrame& last = world->System<AutoClickFrame>();
        if (last.frame == Engine::Time::FrameCount()) return;
        last.frame = Engine::Time::FrameCount();
    }
    audio->PlayOneShotSFX(sounds->AutoButton, 1.f, TNAudio::AudioManager::CHANNEL_SFX, 1.f);
}
