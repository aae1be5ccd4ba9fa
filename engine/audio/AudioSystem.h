#pragma once
// The audio of one World: advances every audio source's play clock and the mixers' snapshot
// transitions at the start of each frame (real time), keeps the World's mixers (one instance
// per asset, shared by its sources), and plays the clips started outside any source.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Object.h"

namespace Engine {

class AudioSource;
class World;

class AudioSystem {
public:
    ~AudioSystem();
    /// The current World's audio, attached to its frame; null without a World.
    static AudioSystem* Current();

    /// This World's instance of a mixer asset (loaded once).
    std::shared_ptr<AudioMixer> Mixer(const std::string& assetPath);
    /// Adds a mixer built in code so the system advances its transitions.
    void AddMixer(std::shared_ptr<AudioMixer> mixer);

    void Add(AudioSource* source);
    /// Plays a clip once at a volume, outside every group.
    void PlayUnrouted(std::shared_ptr<AudioClip> clip, float volume);
    /// Unrouted clips still sounding.
    int UnroutedPlaying() const { return static_cast<int>(m_unrouted.size()); }

    /// Advances by `seconds` of real time (called by the frame; tests may call it directly).
    void Tick(float seconds);

private:
    void Attach(World& world);
    World* m_world = nullptr;
    std::map<std::string, std::shared_ptr<AudioMixer>> m_mixers;
    std::vector<std::shared_ptr<AudioMixer>> m_codeMixers;
    std::vector<Ref<AudioSource>> m_sources;
    struct Unrouted {
        std::shared_ptr<AudioClip> clip;
        int channel = -1;
        float remaining = 0.f;
    };
    std::vector<Unrouted> m_unrouted;
};

}  // namespace Engine
