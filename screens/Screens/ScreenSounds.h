#pragma once
// The sounds the screens play from the audio service's sound list: forced, not looping, no
// delay, pitch 1, on the given channel. Nothing plays without an audio service.

#include "core/Audio/AudioSoundList.h"

namespace ScreenSounds {

/// Channel of the screens' sound effects.
constexpr int SFX_CHANNEL = 2;
/// Channel of the screen transition.
constexpr int TRANSITION_CHANNEL = 12;

/// Plays one sound of the sound list, e.g. Play(&TNAudio::AudioSoundList::Win, SFX_CHANNEL).
void Play(TNAudio::AudioClipReference TNAudio::AudioSoundList::*sound, int channel);

}  // namespace ScreenSounds
