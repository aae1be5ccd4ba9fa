/*
 * Turns a JSON text resource into a set of ready-to-play sounds. Load finds the text by path and
 * hands it to Parse, which fills a new list through the field table in Reflect and then starts
 * decoding the clips it names. Bad input still yields a usable list, so callers get a non-null
 * pointer. Lists are kept per path for the life of the process.
 */
#include "core/Audio/AudioSoundList.h"

#include <map>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace TNAudio {

// The strings are the keys looked up in the JSON, apart from the C++ names: renaming a member is
// harmless, but changing a string makes existing files lose that sound. A new sound needs both a
// member and an entry here.
void AudioSoundList::Reflect(Engine::FieldList& fields) {
    fields.Field("SingleBallLaunch", &AudioSoundList::SingleBallLaunch)
        .Field("BallBounce", &AudioSoundList::BallBounce)
        .Field("Slice", &AudioSoundList::Slice)
        .Field("Fall", &AudioSoundList::Fall)
        .Field("Win", &AudioSoundList::Win)
        .Field("Lose", &AudioSoundList::Lose)
        .Field("Transition", &AudioSoundList::Transition)
        .Field("Rise", &AudioSoundList::Rise)
        .Field("BoxFull", &AudioSoundList::BoxFull)
        .Field("KeyPluggedIn", &AudioSoundList::KeyPluggedIn)
        .Field("KeySliced", &AudioSoundList::KeySliced)
        .Field("ButtonPositive", &AudioSoundList::ButtonPositive)
        .Field("ButtonNegative", &AudioSoundList::ButtonNegative)
        .Field("AutoButton", &AudioSoundList::AutoButton)
        .Field("UpgradeButton", &AudioSoundList::UpgradeButton)
        .Field("Talk", &AudioSoundList::Talk)
        .Field("NewRecord", &AudioSoundList::NewRecord)
        .Field("PrizeBoxCoins", &AudioSoundList::PrizeBoxCoins)
        .Field("PrizeBoxTopReward", &AudioSoundList::PrizeBoxTopReward)
        .Field("PrizeBoxKeyUnlocked", &AudioSoundList::PrizeBoxKeyUnlocked)
        .Field("MusicMain", &AudioSoundList::MusicMain)
        .Field("MusicMenu", &AudioSoundList::MusicMenu);
}

std::shared_ptr<AudioSoundList> AudioSoundList::Parse(const std::string& text,
                                                      const std::string& name) {
    // Made before the text is checked, so the failure path returns this same list with its
    // default, clipless entries.
    auto list = std::make_shared<AudioSoundList>();
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next. A valid array such as [1] parses but fails the object test.
    const Engine::Json json = Engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Engine::Log::Error("sound list '" + name +
                           "' is not a JSON object of sound names: every sound of it stays silent");
        return list;
    }
    // Collects the problems and asset names met while reading, so both are used only after Read.
    Engine::LoadContext context(name);
    Engine::FieldCodec<AudioSoundList>::Read(*list, json, context, "");
    for (const std::string& problem : context.problems())
        Engine::Log::Error("sound list: " + problem + " (that entry stays silent)");
    // Every named sound decodes on a worker now, so no play decodes on the main thread.
    Engine::AudioClip::Preload(context.assets());
    return list;
}

std::shared_ptr<AudioSoundList> AudioSoundList::Load(const std::string& resourcePath) {
    // One instance per path, so every reader sees the same clips (and loads them once).
    static std::map<std::string, std::shared_ptr<AudioSoundList>> s_loaded;
    // A path that failed earlier is found here too, with its empty list: it is neither read nor
    // logged again. The map has no lock, so calls must not overlap across threads.
    if (auto it = s_loaded.find(resourcePath); it != s_loaded.end()) return it->second;
    std::shared_ptr<AudioSoundList> list;
    if (std::optional<std::string> text = Engine::Resources::LoadText(resourcePath)) {
        list = Parse(*text, resourcePath);
    } else {
        Engine::Log::Error("sound list '" + resourcePath +
                           "' is not among the resources: add it under assets/Resources, or fix "
                           "the audio interface's path; every sound stays silent");
        list = std::make_shared<AudioSoundList>();
    }
    s_loaded.emplace(resourcePath, list);
    return list;
}

}  // namespace TNAudio
