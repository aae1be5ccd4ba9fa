#pragma once
// A mixer: named groups in a tree (each group's volume multiplies its parent's), and snapshots
// that set group volumes, at once or over a time. Volumes are linear gains in 0..1. Mixers are
// asset files loaded by asset path:
//   {"groups": [{"name": "Master", "volume": 1},
//               {"name": "Music", "parent": "Master", "volume": 0.8},
//               {"name": "SFX", "parent": "Master"}],
//    "snapshots": [{"name": "All", "volumes": {"Music": 0.8, "SFX": 1}},
//                  {"name": "None", "volumes": {"Master": 0}}]}
// A group a snapshot does not list goes back to its volume in the file. A missing or malformed
// file gives a mixer with one group, "Master", at full volume (logged with the reason), so
// sounds stay audible. Each World holds its own instance (volumes are state).

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

struct AudioMixerGroup {
    std::string name;
    int parent = -1;
    float baseVolume = 1.f;  // from the file
    float volume = 1.f;      // current
};

class AudioMixerSnapshot {
public:
    std::string name;
    /// Target volume per group index; none leaves the group at its base volume.
    std::vector<std::optional<float>> volumes;
    AudioMixer* mixer = nullptr;

    /// Moves every group to this snapshot's volumes over `seconds` (0 or less: at once).
    void TransitionTo(float seconds) const;
};

class AudioMixer {
public:
    static std::shared_ptr<AudioMixer> Load(const std::string& assetPath);
    static std::shared_ptr<AudioMixer> Parse(const std::string& text, const std::string& name,
                                             std::string* error);
    /// A mixer with only "Master" (the stand-in for a broken file).
    static std::shared_ptr<AudioMixer> Default(const std::string& name);

    const std::string& name() const { return m_name; }
    const std::vector<AudioMixerGroup>& groups() const { return m_groups; }
    /// Index of a group by name; -1 when absent.
    int FindGroup(const std::string& groupName) const;
    /// Groups whose path ("Master/SFX") contains `subPath`, in file order; all for "".
    std::vector<int> FindMatchingGroups(const std::string& subPath) const;
    std::string GroupPath(int group) const;

    const AudioMixerSnapshot* FindSnapshot(const std::string& snapshotName) const;
    const std::vector<std::unique_ptr<AudioMixerSnapshot>>& snapshots() const {
        return m_snapshots;
    }

    /// Current volume of one group, and the product along its parents (what its sounds get).
    float GetVolume(int group) const;
    float EffectiveVolume(int group) const;
    /// Sets a group's volume now (clamped to 0..1), ending any transition of that group.
    void SetVolume(int group, float volume);

    /// Starts moving every group towards `targets` over `seconds` (0 or less: at once).
    void TransitionTo(const std::vector<std::optional<float>>& targets, float seconds);
    /// Advances running transitions by `seconds` (the audio system calls it each frame).
    void Update(float seconds);
    bool InTransition() const { return m_duration > 0.f && m_elapsed < m_duration; }

private:
    std::string m_name;
    std::vector<AudioMixerGroup> m_groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> m_snapshots;
    std::vector<float> m_from, m_to;
    std::vector<bool> m_moving;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
};

}  // namespace Engine
