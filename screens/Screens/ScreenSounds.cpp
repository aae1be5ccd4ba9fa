/*
 * Takes the sound as a pointer to member, so a caller can name it before the list is known; a null
 * service or list ends the call before that pointer is applied.
 */
#include "screens/Screens/ScreenSounds.h"

#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"

namespace ScreenSounds {

void Play(TNAudio::AudioClipReference TNAudio::AudioSoundList::*sound, int channel) {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    TNAudio::AudioSoundList* list = audio ? audio->AudioSoundList() : nullptr;
    if (!list) return;
    Tarnel::PlaySFX(list->*sound, 0, true, false, nullptr, channel, 1.f);
}

}  // namespace ScreenSounds
