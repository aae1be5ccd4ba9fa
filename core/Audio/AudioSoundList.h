#pragma once
// The game's named sounds, an editor-set asset: a JSON text resource whose keys are the names
// below, each a clip reference ({"audioClip": "Sounds/Win.wav", "volume": 1}) or, for the
// sounds that vary, a list of them. A name the file lacks has no clip (plays nothing).

#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioClipReference.h"
#include "engine/scene/Reflection.h"

namespace TNAudio {

class AudioSoundList {
public:
    static void Reflect(Engine::FieldList& fields);

    /// The list in a text resource ("Audio/GameSoundList"), loaded once per path and shared.
    /// A missing or malformed resource gives an empty list and a logged error naming the file;
    /// entries of the wrong kind are skipped and logged, the rest load.
    static std::shared_ptr<AudioSoundList> Load(const std::string& resourcePath);
    /// Parses the text of a list; `name` labels the logged problems.
    static std::shared_ptr<AudioSoundList> Parse(const std::string& text, const std::string& name);

    AudioClipReference SingleBallLaunch;
    std::vector<AudioClipReference> BallBounce;
    std::vector<AudioClipReference> Slice;
    AudioClipReference Fall;
    AudioClipReference Win;
    AudioClipReference Lose;
    AudioClipReference Transition;
    AudioClipReference Rise;
    AudioClipReference BoxFull;
    AudioClipReference KeyPluggedIn;
    AudioClipReference KeySliced;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference UpgradeButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference PrizeBoxCoins;
    AudioClipReference PrizeBoxTopReward;
    AudioClipReference PrizeBoxKeyUnlocked;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;
};

}  // namespace TNAudio
