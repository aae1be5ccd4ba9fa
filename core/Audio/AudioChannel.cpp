/*
 * Drives one audio source through clip playback, one-shots and volume fades. Init must come first,
 * because the other calls do nothing audible without a source. Two routines run beside the source:
 * one waits out the clip's length and calls its callback, the other fades the volume for a pause
 * or resume. Each has its own handle, so starting a new clip leaves a running fade alone.
 */
#include "core/Audio/AudioChannel.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace TNAudio {

namespace {
constexpr float NEARLY_ZERO = 1e-4f;
}

void AudioChannel::Init(std::shared_ptr<Engine::AudioMixer> mixer, int group) {
    m_audioMixer = std::move(mixer);
    m_audioMixerGroup = group;
    Engine::AudioSource* source = gameObject()->AddComponent<Engine::AudioSource>();
    source->SetOutput(m_audioMixer, group);
    m_audioSource = source;
}

void AudioChannel::SetLooping(bool looping) {
    if (Engine::AudioSource* source = m_audioSource.Get()) source->SetLoop(looping);
}

void AudioChannel::Play(const AudioClipReference& clip, std::uint64_t delay, bool force,
                        bool looping, std::function<void()> onFinished, float pitch) {
    Engine::AudioSource* source = m_audioSource.Get();
    std::shared_ptr<Engine::AudioClip> audioClip = clip.Clip();
    if (!source || !audioClip) return;
    // A refused play returns before anything is stored, so the running clip keeps its volume,
    // pitch and callback, and the new onFinished is dropped uncalled.
    if (source->isPlaying() && !force) return;

    source->SetClip(audioClip);
    source->SetPitch(pitch);
    m_callback = std::move(onFinished);
    // A base volume of 0.5 and a clip volume of 0.8 play at 0.4.
    source->SetVolume(m_baseVolume * clip.volume);
    source->SetLoop(looping);
    // The wait of a replaced clip would call the new callback early, and the new wait would
    // call it again: only the latest clip's wait may run.
    StopRoutine(m_clipEndWait);
    m_clipEndWait = StartRoutine(OnClipEnd(audioClip->length()));
    source->Play(delay);
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
    Engine::AudioSource* source = m_audioSource.Get();
    std::shared_ptr<Engine::AudioClip> audioClip = clip.Clip();
    if (!source || !audioClip) return;
    source->PlayOneShot(audioClip, clip.volume * volume);
    // The pitch belongs to the source, not to the single shot; the next Play sets its own again.
    source->SetPitch(pitch);
}

void AudioChannel::Stop() {
    if (Engine::AudioSource* source = m_audioSource.Get()) source->Stop();
}

Engine::Routine AudioChannel::OnClipEnd(float delaySeconds) {
    co_await Engine::WaitSeconds{delaySeconds};
    // A copy: the callback may start the next clip on this channel, which replaces m_callback.
    if (std::function<void()> callback = m_callback) callback();
}

void AudioChannel::Pause(float fadeTime) {
    Engine::AudioSource* source = m_audioSource.Get();
    m_channelPaused = true;
    if (!source) return;
    if (std::fabs(fadeTime) < NEARLY_ZERO) {
        source->Pause();
        return;
    }
    // Both directions share m_pauseFn, so a new fade ends the earlier one; two at once would write
    // competing volumes each frame.
    StopRoutine(m_pauseFn);
    m_pauseFn = StartRoutine(Lerp(0.f, fadeTime));
}

void AudioChannel::Unpause(float fadeTime) {
    Engine::AudioSource* source = m_audioSource.Get();
    m_channelPaused = false;
    if (!source) return;
    if (std::fabs(fadeTime) < NEARLY_ZERO) {
        source->UnPause();
        return;
    }
    StopRoutine(m_pauseFn);
    m_pauseFn = StartRoutine(Lerp(m_baseVolume, fadeTime));
}

Engine::Routine AudioChannel::Lerp(float targetVolume, float time) {
    Engine::AudioSource* source = m_audioSource.Get();
    if (!source) co_return;
    // A finished fade-out leaves the source paused at volume 0, so it must resume before it can
    // fade in. A fade-out interrupted halfway has not paused the source yet and needs no resume.
    if (source->volume() <= 0.f && targetVolume > 0.f) source->UnPause();
    const float startVolume = source->volume();
    float elapsed = 0.f;
    while (true) {
        co_await Engine::WaitFrame{};
        // The source is fetched again after each wait, since it may have been destroyed in
        // between.
        source = m_audioSource.Get();
        if (!source) co_return;
        elapsed += Engine::Time::DeltaTime();
        // From 0.8 to 0 over 0.5 s, an elapsed 0.1 s gives progress 0.2 and volume 0.64. A
        // negative time counts as finished on the first frame.
        const float progress = time > 0.f ? std::min(elapsed / time, 1.f) : 1.f;
        source->SetVolume(startVolume + (targetVolume - startVolume) * progress);
        if (std::fabs(source->volume() - targetVolume) < NEARLY_ZERO || progress >= 1.f) break;
    }
    source->SetVolume(targetVolume);
    if (targetVolume <= 0.f) source->Pause();
}

void AudioChannel::OnDestroy() {
    m_callback = nullptr;
    BaseBehaviour::OnDestroy();
}

}  // namespace TNAudio
