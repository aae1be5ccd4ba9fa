/*
 * Builds mixers from JSON text, moves their group volumes over time and works out the gain a
 * group's sounds get. Parse fills a flat group array in which a parent sits before its children,
 * and snapshots keep their targets under the same indices, so the group order has to stay fixed
 * once parsed. TransitionTo records a start and a target per group, Update interpolates between
 * them on later calls, and SetVolume takes its group out of a running transition. Load falls back
 * to Default when the asset cannot be read or parsed.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"

namespace Engine {

namespace {
// NaN and infinities become 0; std::clamp alone would let NaN through. 1.7 gives 1 and -0.2 gives
// 0.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
}  // namespace

// The raw pointer does not keep the mixer alive, so a snapshot must not be used after its mixer is
// gone. One that no Parse has bound does nothing.
void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (mixer) mixer->TransitionTo(volumes, seconds);
}

std::shared_ptr<AudioMixer> AudioMixer::Default(const std::string& name) {
    auto m = std::make_shared<AudioMixer>();
    m->m_name = name;
    m->m_groups.push_back({"Master", -1, 1.f, 1.f});
    return m;
}

// All or nothing: the first problem puts its reason in `error`, if given, and drops the half-built
// mixer by returning null.
std::shared_ptr<AudioMixer> AudioMixer::Parse(const std::string& text, const std::string& name,
                                              std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioMixer> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, a syntax error arrives as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("a mixer must be a JSON object");
    auto m = std::make_shared<AudioMixer>();
    m->m_name = name;
    auto groups = j.find("groups");
    if (groups == j.end() || !groups->is_array() || groups->empty())
        return fail("\"groups\" must be a non-empty list");
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const Json& g = (*groups)[i];
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object()) return fail(where + " must be a record");
        auto n = g.find("name");
        if (n == g.end() || !n->is_string() || n->get<std::string>().empty())
            return fail(where + " needs a \"name\"");
        // Parents, snapshots and callers look groups up by name and get the first match, so a
        // second group of that name could not be reached.
        if (m->FindGroup(n->get<std::string>()) >= 0)
            return fail(where + ": the name '" + n->get<std::string>() + "' is used twice");
        AudioMixerGroup group;
        group.name = n->get<std::string>();
        if (auto p = g.find("parent"); p != g.end()) {
            // Parents come first, so the tree has no cycles.
            if (!p->is_string() || m->FindGroup(p->get<std::string>()) < 0) {
                return fail(where + ".parent must name a group listed before it");
            }
            group.parent = m->FindGroup(p->get<std::string>());
        }
        if (auto v = g.find("volume"); v != g.end()) {
            // A finite number outside 0..1 is no error: 1.5 is stored as 1.
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                return fail(where + ".volume must be a number from 0 to 1");
            group.baseVolume = Clamp01(v->get<float>());
        }
        group.volume = group.baseVolume;
        m->m_groups.push_back(group);
    }
    // Read after the groups, because the volumes are resolved to group indices here.
    if (auto snaps = j.find("snapshots"); snaps != j.end()) {
        if (!snaps->is_array()) return fail("\"snapshots\" must be a list");
        for (std::size_t i = 0; i < snaps->size(); ++i) {
            const Json& s = (*snaps)[i];
            const std::string where = "snapshots[" + std::to_string(i) + "]";
            if (!s.is_object()) return fail(where + " must be a record");
            auto n = s.find("name");
            if (n == s.end() || !n->is_string() || n->get<std::string>().empty())
                return fail(where + " needs a \"name\"");
            auto snap = std::make_unique<AudioMixerSnapshot>();
            snap->name = n->get<std::string>();
            // One slot per group, unset until listed. With groups Master, Music and SFX, {"Music":
            // 0.8} becomes [none, 0.8, none], and TransitionTo reads none as the base volume.
            snap->volumes.assign(m->m_groups.size(), std::nullopt);
            if (auto v = s.find("volumes"); v != s.end()) {
                if (!v->is_object())
                    return fail(where + ".volumes must map group names to volumes");
                for (auto it = v->begin(); it != v->end(); ++it) {
                    const int g = m->FindGroup(it.key());
                    if (g < 0) return fail(where + ".volumes names no group '" + it.key() + "'");
                    if (!it->is_number() || !std::isfinite(it->get<double>()))
                        return fail(where + ".volumes." + it.key() + " must be a number");
                    snap->volumes[static_cast<std::size_t>(g)] = Clamp01(it->get<float>());
                }
            }
            m->m_snapshots.push_back(std::move(snap));
        }
    }
    // The mixer lives on the heap and owns its snapshots, so this pointer stays right when the
    // shared_ptr is copied or moved.
    for (auto& s : m->m_snapshots) s->mixer = m.get();
    return m;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& assetPath) {
    // The reason logged when the asset cannot be read; a failing Parse overwrites it.
    std::string error = "the file is not under assets/";
    std::shared_ptr<AudioMixer> m;
    if (auto text = Assets::ReadAsset(assetPath)) m = Parse(*text, assetPath, &error);
    if (!m) {
        Log::Error("audio mixer '" + assetPath + "': " + error +
                   "; using a mixer with only a full-volume Master group");
        m = Default(assetPath);
    }
    return m;
}

int AudioMixer::FindGroup(const std::string& groupName) const {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].name == groupName) return static_cast<int>(i);
    }
    return -1;
}

std::string AudioMixer::GroupPath(int group) const {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return {};
    const auto& g = m_groups[static_cast<std::size_t>(group)];
    // The recursion ends because Parse gives a parent a lower index than its child.
    return g.parent < 0 ? g.name : GroupPath(g.parent) + "/" + g.name;
}

std::vector<int> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        // A plain substring test on the whole path: "Master" also finds every group below Master.
        if (subPath.empty() || GroupPath(static_cast<int>(i)).find(subPath) != std::string::npos) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& snapshotName) const {
    for (const auto& s : m_snapshots) {
        if (s->name == snapshotName) return s.get();
    }
    return nullptr;
}

float AudioMixer::GetVolume(int group) const {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return 0.f;
    return m_groups[static_cast<std::size_t>(group)].volume;
}

float AudioMixer::EffectiveVolume(int group) const {
    float v = 1.f;
    // Climbs to the root: Music at 0.8 under Master at 0.5 gives 0.4.
    for (int g = group; g >= 0 && g < static_cast<int>(m_groups.size());
         g = m_groups[static_cast<std::size_t>(g)].parent) {
        v *= m_groups[static_cast<std::size_t>(g)].volume;
    }
    // An invalid index never enters the loop and would leave v at 1, so it is turned into silence
    // here.
    return (group >= 0 && group < static_cast<int>(m_groups.size())) ? v : 0.f;
}

void AudioMixer::SetVolume(int group, float volume) {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
    m_groups[static_cast<std::size_t>(group)].volume = Clamp01(volume);
    // Without this the next Update would overwrite the new volume. m_moving is empty until the
    // first transition, hence the size check.
    if (static_cast<std::size_t>(group) < m_moving.size())
        m_moving[static_cast<std::size_t>(group)] = false;
}

void AudioMixer::TransitionTo(const std::vector<std::optional<float>>& targets, float seconds) {
    const std::size_t n = m_groups.size();
    m_from.assign(n, 0.f);
    m_to.assign(n, 0.f);
    m_moving.assign(n, true);
    for (std::size_t i = 0; i < n; ++i) {
        // Starting from the current volume lets a transition begun in the middle of another go on
        // without a jump.
        m_from[i] = m_groups[i].volume;
        m_to[i] = (i < targets.size() && targets[i]) ? *targets[i] : m_groups[i].baseVolume;
    }
    m_elapsed = 0.f;
    m_duration = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    // Update does nothing at duration 0, so an immediate change has to be written here.
    if (m_duration == 0.f) {
        for (std::size_t i = 0; i < n; ++i) m_groups[i].volume = m_to[i];
        m_moving.assign(n, false);
    }
}

void AudioMixer::Update(float seconds) {
    // A finished transition is left alone, so it no longer writes any volumes.
    if (m_duration <= 0.f || m_elapsed >= m_duration || !std::isfinite(seconds) || seconds < 0.f)
        return;
    m_elapsed = std::min(m_duration, m_elapsed + seconds);
    // Going from 1 to 0.2 over 2 s, t is 0.25 after 0.5 s and the volume is 0.8.
    const float t = m_elapsed / m_duration;
    for (std::size_t i = 0; i < m_groups.size() && i < m_moving.size(); ++i) {
        if (!m_moving[i]) continue;
        // Exactly the target at the end, whatever rounding the steps had.
        m_groups[i].volume = t >= 1.f ? m_to[i] : m_from[i] + (m_to[i] - m_from[i]) * t;
    }
}

}  // namespace Engine
