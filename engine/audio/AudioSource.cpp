/*
 * Plays clips by a clock of its own and uses mixer channels only as output, so the play state
 * advances the same when no channel could be had. Enabled sources join the current World's
 * AudioSystem, whose Tick advances the mixers, then the sources, then the unrouted clips. A source
 * moves between Stopped, Delayed and Playing; StartVoice takes a channel and StopVoice gives it
 * back, while one-shots hold channels of their own. Voices do not free their channels when
 * destroyed, so whoever drops one has to release it first.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Engine {

void AudioSource::Reflect(FieldList& f) {
    f.Field("m_clip", &AudioSource::m_clip)
        .Field("m_mixer", &AudioSource::m_mixerAsset)
        .Field("m_outputGroup", &AudioSource::m_outputGroupName)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake)
        .Field("m_mute", &AudioSource::m_mute);
}
ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

void AudioSource::Awake() {
    // A mixer already set from code takes precedence over the asset.
    if (!m_mixerAsset.empty() && !m_mixer) {
        if (AudioSystem* audio = AudioSystem::Current()) {
            auto mixer = audio->Mixer(m_mixerAsset.path);
            // No group name means the first group. An unknown name gives -1, which is logged and
            // then raised to 0.
            const int group = m_outputGroupName.empty() ? 0 : mixer->FindGroup(m_outputGroupName);
            if (group < 0) {
                Log::Error("audio source on '" + name() + "': mixer '" + m_mixerAsset.path +
                           "' has no group '" + m_outputGroupName +
                           "'; it plays through the mixer's first group");
            }
            SetOutput(mixer, std::max(group, 0));
        }
    }
    // The reflected fields are bound as plain members, so their values may not have passed the
    // setters. A pitch of 5 becomes 3 here.
    SetPitch(m_pitch);
    SetVolume(m_volume);
}

void AudioSource::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Add(this);
    // The state check keeps a source that is already playing or waiting from starting over.
    if (m_playOnAwake && m_state == State::Stopped) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

std::shared_ptr<AudioClip> AudioSource::clip() const {
    // The path is recorded before loading, so whatever Load returns is kept and not asked for
    // again until m_clip.path changes.
    if (m_loadedClipPath != m_clip.path) {
        m_loadedClipPath = m_clip.path;
        m_loadedClip = m_clip.empty() ? nullptr : AudioClip::Load(m_clip.path);
    }
    return m_loadedClip;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    m_loadedClip = std::move(c);
    // Marks the current path as loaded; otherwise clip() could replace this clip with the one from
    // the asset.
    m_loadedClipPath = m_clip.path;
}

void AudioSource::SetVolume(float v) {
    m_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : m_volume;
    ApplyVolumes();
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p)) return;
    // The lower bound also keeps the division by the pitch in PlayOneShot away from zero.
    m_pitch = std::clamp(p, 0.01f, 3.f);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, int group) {
    m_mixer = std::move(mixer);
    m_group = m_mixer ? group : -1;
    if (m_mixer) {
        // Mixers the system does not know get no Update, and their transitions would stand still.
        if (AudioSystem* audio = AudioSystem::Current()) audio->AddMixer(m_mixer);
    }
    ApplyVolumes();
}

float AudioSource::OutputGain() const {
    if (m_mute) return 0.f;
    // No mixer means full gain, while an index the mixer does not have gives 0 from
    // EffectiveVolume.
    return m_mixer && m_group >= 0 ? m_mixer->EffectiveVolume(m_group) : 1.f;
}

void AudioSource::ApplyVolumes() {
    if (!AudioDevice::IsOpen()) return;
    const float gain = OutputGain();
    // MIX_MAX_VOLUME is 128, so volume 0.5 with a group gain of 0.4 gives 25.6, rounded to 26.
    if (m_channel >= 0)
        Mix_Volume(m_channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * m_volume * gain)));
    // The clamp comes before the group gain: volume 0.5 with scale 3 counts as 1, and the group
    // still lowers it.
    for (const Voice& v : m_oneShots) {
        if (v.channel >= 0) {
            Mix_Volume(v.channel, static_cast<int>(std::lround(
                                      MIX_MAX_VOLUME *
                                      std::clamp(m_volume * v.volumeScale, 0.f, 1.f) * gain)));
        }
    }
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    // Its clock would never run, so it would report playing for ever.
    Log::Warning("audio source on '" + name() + "' is disabled or inactive and cannot play");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    // A restart gives the old channel back first. One-shots play on.
    StopVoice();
    m_paused = false;
    m_position = 0.f;
    m_state = State::Playing;
    StartVoice();
}

void AudioSource::Play(std::uint64_t delaySamples) {
    // The delay counts at a fixed 44.1 kHz, whatever rate the device runs at: 22050 samples are
    // 0.5 s.
    PlayDelayed(static_cast<float>(static_cast<double>(delaySamples) / 44100.0));
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN, too, starts at once.
    if (!(seconds > 0.f)) {
        Play();
        return;
    }
    if (!CanPlay()) return;
    StopVoice();
    m_paused = false;
    m_position = 0.f;
    m_delay = seconds;
    m_state = State::Delayed;
}

// Expects the state to be Playing already. Without a clip it falls back to Stopped; without a
// chunk or channel it stays Playing, silently, until Advance reaches the end of the clip.
void AudioSource::StartVoice() {
    const auto c = clip();
    if (!c) {
        m_state = State::Stopped;
        return;
    }
    if (Mix_Chunk* chunk = c->ChunkFor(m_pitch)) {
        m_channel = AudioDevice::AcquireChannel();
        if (m_channel >= 0) {
            // Set before playback starts, so the first samples already have the right gain.
            ApplyVolumes();
            Mix_PlayChannel(m_channel, chunk, m_loop ? -1 : 0);
        }
    }
}

void AudioSource::StopVoice() {
    if (m_channel >= 0) AudioDevice::ReleaseChannel(m_channel);
    m_channel = -1;
}

void AudioSource::Stop() {
    StopVoice();
    m_state = State::Stopped;
    m_paused = false;
    m_position = 0.f;
    for (Voice& v : m_oneShots) AudioDevice::ReleaseChannel(v.channel);
    m_oneShots.clear();
}

// The state and position are kept and Advance returns early while paused, so a running delay and
// the one-shots freeze as well.
void AudioSource::Pause() {
    if (m_paused) return;
    m_paused = true;
    if (AudioDevice::IsOpen()) {
        if (m_channel >= 0) Mix_Pause(m_channel);
        for (const Voice& v : m_oneShots) {
            if (v.channel >= 0) Mix_Pause(v.channel);
        }
    }
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    if (AudioDevice::IsOpen()) {
        if (m_channel >= 0) Mix_Resume(m_channel);
        for (const Voice& v : m_oneShots) {
            if (v.channel >= 0) Mix_Resume(v.channel);
        }
    }
}

bool AudioSource::isPlaying() const {
    if (m_paused) return false;
    return m_state != State::Stopped || !m_oneShots.empty();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || c->length() <= 0.f || !CanPlay()) return;
    Voice v;
    v.clip = c;
    // Real time at the pitch of this moment: a 3 s clip at pitch 1.5 lasts 2 s.
    v.remaining = c->length() / m_pitch;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 1.f;
    if (Mix_Chunk* chunk = c->ChunkFor(m_pitch)) {
        v.channel = AudioDevice::AcquireChannel();
        if (v.channel >= 0) Mix_PlayChannel(v.channel, chunk, 0);
    }
    // ApplyVolumes finds channels through m_oneShots, so the voice has to be in the list before
    // that call.
    m_oneShots.push_back(std::move(v));
    ApplyVolumes();
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, const glm::vec3&, float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->PlayUnrouted(std::move(c), volume);
}

void AudioSource::Advance(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.f || m_paused) return;
    for (Voice& v : m_oneShots) {
        v.remaining -= seconds;
        if (v.remaining <= 0.f) AudioDevice::ReleaseChannel(v.channel);
    }
    std::erase_if(m_oneShots, [](const Voice& v) { return v.remaining <= 0.f; });
    if (m_state == State::Delayed) {
        // With 0.01 s of delay left and a frame of 0.016 s, m_delay becomes -0.006, and those
        // 0.006 s go to the play clock.
        m_delay -= seconds;
        if (m_delay > 0.f) {
            ApplyVolumes();
            return;
        }
        // The part of the frame after the delay ran out is already play time.
        seconds = -m_delay;
        m_delay = 0.f;
        m_state = State::Playing;
        StartVoice();
        // StartVoice found no clip and has stopped the source.
        if (m_state != State::Playing) return;
    }
    if (m_state == State::Playing) {
        const auto c = clip();
        const float length = c ? c->length() : 0.f;
        // The position counts clip time: 0.016 s at pitch 2 moves it by 0.032.
        m_position += seconds * m_pitch;
        // A clip without length ends here even when looped, since fmod by 0 would make the
        // position NaN.
        if (length <= 0.f || (!m_loop && m_position >= length)) {
            StopVoice();
            m_state = State::Stopped;
            m_position = 0.f;
        } else if (m_loop && m_position >= length) {
            // Keeps the overshoot so the loop does not drift: 2.03 in a 2 s clip becomes 0.03.
            m_position = std::fmod(m_position, length);
        }
    }
    // Repeated on each advance so that running mixer transitions and mute changes reach the
    // channels.
    ApplyVolumes();
}

// --- AudioSystem --------------------------------------------------------------------------

AudioSystem::~AudioSystem() {
    for (auto& u : m_unrouted) AudioDevice::ReleaseChannel(u.channel);
}

AudioSystem* AudioSystem::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    AudioSystem& s = w->System<AudioSystem>();
    s.Attach(*w);
    return &s;
}

void AudioSystem::Attach(World& world) {
    // One hook per World; a second would run every clock twice a frame.
    if (m_world == &world) return;
    m_world = &world;
    // At the start of the frame, so a sound started in frame N has run N+1's time by N+1's Update.
    world.AddHook(FramePhase::Input, [this](float) { Tick(Time::UnscaledDeltaTime()); });
}

std::shared_ptr<AudioMixer> AudioSystem::Mixer(const std::string& assetPath) {
    auto it = m_mixers.find(assetPath);
    if (it != m_mixers.end()) return it->second;
    auto mixer = AudioMixer::Load(assetPath);
    // The fallback for a broken asset is cached too, so its error is logged once per path.
    m_mixers[assetPath] = mixer;
    return mixer;
}

void AudioSystem::AddMixer(std::shared_ptr<AudioMixer> mixer) {
    if (!mixer) return;
    // SetOutput also passes asset mixers in here. A mixer in both lists would be updated twice a
    // frame and finish its transitions in half the time.
    for (const auto& [path, m] : m_mixers) {
        if (m == mixer) return;
    }
    for (const auto& m : m_codeMixers) {
        if (m == mixer) return;
    }
    m_codeMixers.push_back(std::move(mixer));
}

void AudioSystem::Add(AudioSource* source) {
    // A source comes back here each time it is enabled, and a duplicate entry would double its
    // clock speed.
    for (const auto& r : m_sources) {
        if (r.Get() == source) return;
    }
    m_sources.emplace_back(source);
}

void AudioSystem::PlayUnrouted(std::shared_ptr<AudioClip> c, float volume) {
    if (!c || c->length() <= 0.f) return;
    Unrouted u;
    u.clip = c;
    u.remaining = c->length();
    if (Mix_Chunk* chunk = c->ChunkFor(1.f)) {
        u.channel = AudioDevice::AcquireChannel();
        if (u.channel >= 0) {
            // The volume is set just once, as these clips have no group or source that could
            // change it later.
            const float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
            Mix_Volume(u.channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * v)));
            Mix_PlayChannel(u.channel, chunk, 0);
        }
    }
    m_unrouted.push_back(std::move(u));
}

void AudioSystem::Tick(float seconds) {
    // Mixers go first so that the sources send out this frame's gains.
    for (auto& [path, m] : m_mixers) m->Update(seconds);
    for (auto& m : m_codeMixers) m->Update(seconds);
    std::erase_if(m_sources, [](const Ref<AudioSource>& r) { return !r; });
    // Looping over a copy keeps the iteration valid if a source is added meanwhile.
    const auto sources = m_sources;
    for (const auto& ref : sources) {
        if (AudioSource* s = ref.Get()) s->Advance(seconds);
    }
    for (auto& u : m_unrouted) {
        u.remaining -= seconds;
        if (u.remaining <= 0.f) AudioDevice::ReleaseChannel(u.channel);
    }
    std::erase_if(m_unrouted, [](const Unrouted& u) { return u.remaining <= 0.f; });
}

}  // namespace Engine
