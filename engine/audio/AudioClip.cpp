/*
 * Turns sound files or raw samples into 16-bit PCM in the device's format and hands out mixer
 * chunks that point straight into that PCM. Load decodes at once, while Preload leaves a future in
 * the clip that a worker fulfils; Ready takes the result in on first use, so the accessors that
 * depend on the decode go through it. ChunkFor then builds one chunk per pitch step and keeps it
 * with the clip. Because chunks borrow their samples, a sample buffer must neither change nor be
 * freed while its chunk exists.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Threads.h"

namespace Engine {
namespace {
// SDL_mixer's loaders share its decoder state: one file at a time, worker or main thread.
std::mutex& DecoderMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Weak references let a clip go once its last user drops it; a later Load then decodes the file
// again. Preloaded clips are kept alive by the list below.
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> s_cache;
    return s_cache;
}

// Preloaded clips live for the process; never destroyed, so no clip outlives the mixer at exit.
std::vector<std::shared_ptr<AudioClip>>& Preloaded() {
    static auto* s_preloaded = new std::vector<std::shared_ptr<AudioClip>>();
    return *s_preloaded;
}
}  // namespace

// This body runs before the sample vectors are destroyed, so the mixer has let go of them in time.
// ChunkFor makes chunks only with an open device, so without one there is nothing to free.
AudioClip::~AudioClip() {
    if (!AudioDevice::IsOpen()) return;
    for (auto& [pitch, v] : m_variants) {
        // The chunk points into `pcm` and owns nothing; freeing it also halts channels playing it.
        if (v.chunk) Mix_FreeChunk(v.chunk);
    }
}

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& name) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->m_name = name;
    c->m_frequency = AudioDevice::Frequency();
    c->m_channels = AudioDevice::Channels();
    return c;
}

// Samples are interleaved: 88200 of them in 2 channels at 44100 Hz are 44100 frames, or 1 second.
// Call this before any chunk exists, since replacing `m_pcm` would leave the pitch-1 chunk
// pointing at freed memory.
void AudioClip::SetPcm(std::vector<std::int16_t> pcm, int frequency, int channels) {
    m_frequency = frequency > 0 ? frequency : 44100;
    m_channels = channels > 0 ? channels : 1;
    m_pcm = std::move(pcm);
    m_frames = static_cast<std::int64_t>(m_pcm.size()) / m_channels;
    m_length = static_cast<float>(static_cast<double>(m_frames) / m_frequency);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, const std::string& name,
                                             std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "the file is empty";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = name;
    // Opens the device on first use, because the samples must be converted to its actual format.
    if (AudioDevice::Open()) {
        Decoded decoded = DecodeToDevice(bytes);
        if (!decoded.ok) {
            if (error) *error = decoded.error;
            return nullptr;
        }
        clip->SetPcm(std::move(decoded.pcm), AudioDevice::Frequency(), AudioDevice::Channels());
        return clip;
    }
    // Silent: only the length matters; SDL reads WAV headers without a device.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL close `rw` itself, also on failure.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        if (error)
            *error = "not a WAV sound, and without a sound device other formats cannot be read";
        return nullptr;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
    // 176400 bytes of 16-bit stereo are 4 bytes a frame, so 44100 frames. `m_pcm` stays empty on
    // this path, and ChunkFor therefore returns null.
    const double frames = static_cast<double>(length) / std::max(1, bytesPerSample * spec.channels);
    SDL_FreeWAV(buffer);
    clip->m_frequency = spec.freq;
    clip->m_channels = spec.channels;
    clip->m_frames = static_cast<std::int64_t>(frames);
    clip->m_length = static_cast<float>(frames / std::max(1, spec.freq));
    return clip;
}

// Touches no clip, only its input and its result, which is why a worker can run it while the main
// thread holds the clip.
AudioClip::Decoded AudioClip::DecodeToDevice(const std::string& bytes) {
    Decoded out;
    const std::lock_guard<std::mutex> lock(DecoderMutex());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* decoded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!decoded) {
        out.error = std::string("not a WAV or OGG sound (") + Mix_GetError() + ")";
        return out;
    }
    // `alen` counts bytes and the device is opened with 16-bit samples, hence the division. The
    // samples are copied because the mixer's chunk is freed right after.
    out.pcm.resize(decoded->alen / sizeof(std::int16_t));
    std::memcpy(out.pcm.data(), decoded->abuf, out.pcm.size() * sizeof(std::int16_t));
    Mix_FreeChunk(decoded);
    out.ok = true;
    return out;
}

// Blocks until the worker has finished if a decode is pending. Once the result is taken in, the
// future is empty and later calls return at once.
const AudioClip& AudioClip::Ready() const {
    if (!m_pending.valid()) return *this;
    // Clips are made by this file only and never const, so taking the result in is allowed.
    auto& self = const_cast<AudioClip&>(*this);
    // The shared future returns a reference to its stored result, so this copy has to be made
    // before the future is cleared.
    Decoded decoded = m_pending.get();
    m_pending = {};
    if (decoded.ok) {
        self.SetPcm(std::move(decoded.pcm), AudioDevice::Frequency(), AudioDevice::Channels());
    } else {
        // A failed preload is reported here, at first use, and not by the worker. The clip keeps
        // no samples and length 0.
        Log::Error("sound '" + m_name + "': " + decoded.error + "; it plays as silence");
        self.m_isDefault = true;
    }
    return *this;
}

// A wait of zero seconds only polls; the result is left for Ready to take in.
bool AudioClip::IsDecoded() const {
    return !m_pending.valid() ||
           m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool AudioClip::IsSoundPath(const std::string& assetPath) {
    // Keeps the subtraction below from wrapping around on a short path.
    if (assetPath.size() < 4) return false;
    std::string ext = assetPath.substr(assetPath.size() - 4);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".wav" || ext == ".ogg";
}

void AudioClip::Preload(const std::vector<std::string>& assetPaths) {
    if (!AudioDevice::IsOpen()) return;
    for (const std::string& path : assetPaths) {
        if (!IsSoundPath(path)) continue;
        const auto file = Assets::AssetFile(path);
        if (!file) continue;  // its first Load reports it
        // This adds an empty entry if there is none. If reading then fails the entry stays empty,
        // which Load treats as not cached.
        auto& cached = Cache()[file->string()];
        if (cached.lock()) continue;
        auto bytes = Assets::ReadAsset(path);
        if (!bytes || bytes->empty()) continue;
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->m_name = path;
        clip->m_frequency = AudioDevice::Frequency();
        clip->m_channels = AudioDevice::Channels();
        // A promise cannot be copied, so it is shared: the task can be copied into the pool and
        // still be run here if the pool refuses it.
        auto promise = std::make_shared<std::promise<Decoded>>();
        clip->m_pending = promise->get_future().share();
        auto task = [promise, data = std::move(*bytes)] {
            promise->set_value(DecodeToDevice(data));
        };
        if (!ThreadPool::Shared().Enqueue(task)) task();  // no worker: decode now
        cached = clip;
        Preloaded().push_back(std::move(clip));
    }
}

// Compares the path as it was passed to Preload, not the resolved file. A clip whose decode failed
// counts too.
bool AudioClip::IsPreloaded(const std::string& assetPath) {
    for (const auto& clip : Preloaded())
        if (clip->m_name == assetPath) return true;
    return false;
}

void AudioClip::WaitForPreloads() {
    for (const auto& clip : Preloaded()) clip->Ready();
}

// Converts to the device's rate by linear interpolation and writes the same value to every
// channel. Empty input or a rate of 0 or less gives a clip of length 0.
std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name,
                                                  const std::vector<float>& mono, int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = name;
    if (frequency <= 0 || mono.empty()) return clip;
    // Must come before the two queries, since opening may change the rate and channel count; if it
    // fails, the defaults are used.
    AudioDevice::Open();
    const int outRate = AudioDevice::Frequency();
    const int outChannels = AudioDevice::Channels();
    const std::size_t frames = static_cast<std::size_t>(
        std::llround(static_cast<double>(mono.size()) * outRate / frequency));
    std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(outChannels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Going from 22050 to 44100 Hz, output frame 3 reads source position 1.5, halfway between
        // samples 1 and 2.
        const double src = static_cast<double>(i) * frequency / outRate;
        const std::size_t k = std::min(static_cast<std::size_t>(src), mono.size() - 1);
        const std::size_t k1 = std::min(k + 1, mono.size() - 1);
        const double f = src - static_cast<double>(k);
        // Without the clamp, input beyond [-1, 1] would not fit 16 bits after scaling by 32767.
        const float s = std::clamp(static_cast<float>(mono[k] * (1 - f) + mono[k1] * f), -1.f, 1.f);
        for (int c = 0; c < outChannels; ++c)
            pcm[i * outChannels + c] = static_cast<std::int16_t>(s * 32767.f);
    }
    clip->SetPcm(std::move(pcm), outRate, outChannels);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    auto& s_cache = Cache();
    const auto file = Assets::AssetFile(assetPath);
    if (file) {
        if (auto it = s_cache.find(file->string()); it != s_cache.end()) {
            // An expired entry falls through to a new decode, and the store at the end replaces
            // it.
            if (auto alive = it->second.lock()) return alive;
        }
    }
    std::string error = "the file is not under assets/";
    std::shared_ptr<AudioClip> clip;
    if (file) {
        if (auto bytes = Assets::ReadAsset(assetPath))
            clip = Decode(*bytes, assetPath, &error);
        else
            error = "the file could not be read";
    }
    if (!clip) {
        Log::Error("sound '" + assetPath + "': " + error + "; it plays as silence");
        clip = Silent(assetPath);
        clip->m_isDefault = true;
    }
    if (file) s_cache[file->string()] = clip;
    return clip;
}

Mix_Chunk* AudioClip::ChunkFor(float pitch) const {
    // Has to come first: until a pending decode is taken in, `m_pcm` is empty and the clip would
    // look silent.
    Ready();
    if (m_pcm.empty() || !AudioDevice::IsOpen()) return nullptr;
    if (!std::isfinite(pitch) || pitch <= 0.f) return nullptr;
    // Rounding to hundredths limits a clip to 300 variants: 1.256 shares key 126, and a pitch of 4
    // plays as 3.
    const int key = std::clamp(static_cast<int>(std::lround(pitch * 100.f)), 1, 300);
    auto it = m_variants.find(key);
    if (it != m_variants.end()) return it->second.chunk;
    Variant v;
    if (key == 100) {
        // Pitch 1 plays the decoded samples themselves, which never change once set.
        if (m_pcm.empty()) return nullptr;
        v.chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(m_pcm.data())),
                              static_cast<Uint32>(m_pcm.size() * sizeof(std::int16_t)));
        return m_variants.emplace(key, std::move(v)).first->second.chunk;
    } else {
        // Resample by the pitch ratio: a higher pitch reads the source faster (and ends sooner).
        const double ratio = key / 100.0;
        // At key 200 the ratio is 2 and 44100 frames become 22050; at key 50 they become 88200.
        const std::int64_t outFrames =
            static_cast<std::int64_t>(static_cast<double>(m_frames) / ratio);
        v.pcm.resize(static_cast<std::size_t>(outFrames * m_channels));
        for (std::int64_t i = 0; i < outFrames; ++i) {
            const double src = static_cast<double>(i) * ratio;
            const std::int64_t k =
                std::min<std::int64_t>(static_cast<std::int64_t>(src), m_frames - 1);
            const std::int64_t k1 = std::min<std::int64_t>(k + 1, m_frames - 1);
            const double f = src - static_cast<double>(k);
            for (int c = 0; c < m_channels; ++c) {
                // The result lies between two 16-bit samples, so it needs no clamp.
                const double a = m_pcm[static_cast<std::size_t>(k * m_channels + c)];
                const double b = m_pcm[static_cast<std::size_t>(k1 * m_channels + c)];
                v.pcm[static_cast<std::size_t>(i * m_channels + c)] =
                    static_cast<std::int16_t>(a + (b - a) * f);
            }
        }
    }
    // A very short clip can shrink to nothing: 1 frame at ratio 2 gives 0 frames. Nothing is
    // stored then.
    if (v.pcm.empty()) return nullptr;
    v.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.pcm.data()),
                                static_cast<Uint32>(v.pcm.size() * sizeof(std::int16_t)));
    auto& stored = m_variants.emplace(key, std::move(v)).first->second;
    // The vector moved, but its buffer did not: the chunk still points at the same samples.
    return stored.chunk;
}

}  // namespace Engine
