#pragma once
// The automatic click sound: after each frame's updates, when the pointer went down this frame
// on a selectable UI control (the event system's selected object) that is not tagged
// DONT_TRIGGER_AUTO_SOUND_TAG, plays the sound list's AutoButton once on the effects channel,
// provided sound effects are on. One instance serves every button; when several are active
// (each screen carries one), a press still clicks once.

#include "engine/scene/Component.h"

class AudioAutoButton : public Engine::Behaviour {
public:
    static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

    void LateUpdate() override;
};
