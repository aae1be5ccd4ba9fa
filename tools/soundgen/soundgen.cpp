// Synthesises the game's sounds into a folder of WAV files (16 kHz, mono, 16-bit), so the clips
// are reproducible from this source and stay small in the repository:
//   soundgen [OUTPUT_DIR]      (default: assets/Sounds)
// Every clip is made from a fixed seed, so running it again gives identical files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Samples per second. Every length in seconds is turned into a sample count with it: 0.25 s is
// 4000 samples.
constexpr int RATE = 16000;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<float>;

// The cast drops any fraction of a sample. Tone and Noise take their length from here.
Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * RATE), 0.f);
}

// Attack-decay envelope: a quick rise and an exponential fall.
double Envelope(double t, double length, double attack = 0.005, double decay = 6.0) {
    // A straight rise from 0, so a clip does not start with a jump: with an attack of 0.005, t =
    // 0.001 gives 0.2.
    if (t < attack) return t / attack;
    const double tail = std::max(0.0, length - t);
    // The exponential never reaches zero by itself, so the last 10 ms are also scaled down in a
    // straight line; 5 ms before the end the factor is 0.5. Without this the cut at the end would
    // click.
    const double fadeOut = std::min(1.0, tail / 0.01);
    // Decay is relative to the clip's length: before the fade-out, the level near the end is about
    // exp(-decay), which is 0.0025 for 6 and 0.22 for 1.5, however long the clip. The max avoids a
    // division by zero.
    return std::exp(-decay * (t - attack) / std::max(length, 1e-3)) * fadeOut;
}

// A tone gliding from f0 to f1 with a few harmonics.
Samples Tone(double f0, double f1, double seconds, double volume = 0.5, double decay = 6.0,
             int harmonics = 2) {
    Samples out = Silence(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double f = f0 + (f1 - f0) * (t / seconds);
        // The phase is added up step by step because the frequency glides: 2 * PI * f * t with a
        // changing f would sweep too far. At 440 Hz a step is about 0.173 radians.
        phase += 2 * PI * f / RATE;
        double s = 0.0;
        // Harmonic h has h times the frequency and 1/h² of the strength: 1, 0.25 and 0.11 for
        // three. The sum can therefore exceed volume, and WriteWav scales down what gets too loud.
        for (int h = 1; h <= harmonics; ++h) s += std::sin(phase * h) / (h * h);
        out[i] = static_cast<float>(s * volume * Envelope(t, seconds, 0.005, decay));
    }
    return out;
}

// Noise through a one-pole low-pass whose cut-off glides, for swishes and thuds.
Samples Noise(double seconds, double cutoff0, double cutoff1, double volume, unsigned seed,
              double decay = 5.0) {
    // A local generator with its own seed keeps a clip's noise independent of the other clips and
    // their order.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    Samples out = Silence(seconds);
    double y = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double fc = cutoff0 + (cutoff1 - cutoff0) * (t / seconds);
        // Turns the cut-off into a smoothing factor between 0 and 1: 3000 Hz gives about 0.69, 400
        // Hz about 0.15. The lower it is, the duller the noise.
        const double a = 1.0 - std::exp(-2 * PI * fc / RATE);
        // y moves the fraction a towards each new random value and carries over between samples,
        // which is what filters the noise. It stays between -1 and 1.
        y += a * (uni(rng) - y);
        out[i] = static_cast<float>(y * volume * Envelope(t, seconds, 0.002, decay));
    }
    return out;
}

// Adds up parts that each begin at their own time in seconds, which must not be negative. The
// result ends with the part that ends last, and levels are summed without scaling.
Samples Mix(std::vector<std::pair<double, Samples>> parts) {
    std::size_t n = 0;
    for (const auto& [start, s] : parts)
        n = std::max(n, static_cast<std::size_t>(start * RATE) + s.size());
    Samples out(n, 0.f);
    for (const auto& [start, s] : parts) {
        // The same rounding as in the length pass above, so offset + i stays inside out.
        const std::size_t offset = static_cast<std::size_t>(start * RATE);
        for (std::size_t i = 0; i < s.size(); ++i) out[offset + i] += s[i];
    }
    return out;
}

// Notes in a row (semitones from A4), each `step` seconds apart.
Samples Arpeggio(const std::vector<int>& semitones, double step, double noteLength, double volume) {
    std::vector<std::pair<double, Samples>> parts;
    for (std::size_t i = 0; i < semitones.size(); ++i) {
        // Twelve semitones double the frequency: 0 gives 440 Hz, 7 about 659 Hz and 12 gives 880
        // Hz.
        const double f = 440.0 * std::pow(2.0, semitones[i] / 12.0);
        // A note longer than step rings on into the next. The Win clip has five notes of 0.35 s
        // every 0.09 s, so it lasts 4 * 0.09 + 0.35 = 0.71 s.
        parts.push_back({step * static_cast<double>(i), Tone(f, f, noteLength, volume, 4.0, 3)});
    }
    return Mix(parts);
}

// A loop of chords with a bass line; the loop's end joins its start without a click.
Samples Music(const std::vector<std::vector<int>>& chords, double chordSeconds, double volume) {
    std::vector<std::pair<double, Samples>> parts;
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = chordSeconds * static_cast<double>(c);
        for (int note : chords[c]) {
            const double f = 440.0 * std::pow(2.0, note / 12.0);
            // The low decay of 1.5 keeps the chord sounding until the next one starts.
            parts.push_back({start, Tone(f, f, chordSeconds, volume * 0.5, 1.5, 2)});
        }
        // The bass is the chord's first note two octaves down, so 0 becomes 110 Hz. Each chord
        // therefore needs at least one note.
        const double bass = 440.0 * std::pow(2.0, (chords[c][0] - 24) / 12.0);
        for (int beat = 0; beat < 4; ++beat) {
            parts.push_back({start + beat * chordSeconds / 4,
                             Tone(bass, bass, chordSeconds / 4, volume, 5.0, 3)});
        }
    }
    Samples out = Mix(parts);
    // Parts are rounded to whole samples one by one, so the length is set once more from the
    // total: four chords of 1 s give exactly 64000 samples. The loop can join because tones start
    // at zero and fade out by the end of their chord.
    out.resize(static_cast<std::size_t>(chordSeconds * static_cast<double>(chords.size()) * RATE),
               0.f);
    return out;
}

bool WriteWav(const std::filesystem::path& file, Samples s) {
    float peak = 0.f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // A peak of 1.9 gives a gain of 0.5. Clips at or below 0.95 keep their level, so the volumes
    // in the clip table stay in effect.
    const float gain = peak > 0.95f ? 0.95f / peak : 1.f;  // never clip
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(s[i] * gain * 32767.f));
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. WAV numbers are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    // Bytes per second, 32000, followed by the bytes per frame and the bits per sample. These and
    // the channel count must change together.
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    // A failed stream stays failed, so this also reports a file that could not be opened.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Sounds";
    std::error_code ec;
    // An error is not tested here: without the folder, each WriteWav below fails and is counted.
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        // Called only in the loop below, so the clips are made one at a time.
        std::function<Samples()> make;
    };
    const std::vector<Clip> clips = {
        {"SingleBallLaunch",
         [] {
             return Mix({{0, Noise(0.25, 3000, 400, 0.6, 1)}, {0, Tone(220, 110, 0.25, 0.5)}});
         }},
        {"BallBounce1", [] { return Tone(620, 520, 0.09, 0.5, 8.0); }},
        {"BallBounce2", [] { return Tone(700, 580, 0.09, 0.5, 8.0); }},
        {"BallBounce3", [] { return Tone(560, 470, 0.09, 0.5, 8.0); }},
        {"Slice1", [] { return Noise(0.18, 6000, 1500, 0.7, 2, 4.0); }},
        {"Slice2", [] { return Noise(0.2, 7000, 1200, 0.7, 3, 4.0); }},
        {"Slice3", [] { return Noise(0.16, 5000, 1800, 0.7, 4, 4.0); }},
        {"Fall",
         [] {
             return Mix(
                 {{0, Noise(0.15, 600, 150, 0.8, 5, 7.0)}, {0, Tone(120, 60, 0.15, 0.6, 7.0)}});
         }},
        {"Win",
         [] {
             return Arpeggio({0, 4, 7, 12, 16}, 0.09, 0.35, 0.4);
         }},
        {"Lose",
         [] {
             return Arpeggio({0, -2, -5, -9}, 0.16, 0.4, 0.4);
         }},
        {"Transition", [] { return Noise(0.45, 300, 5000, 0.5, 6, 2.0); }},
        {"Rise", [] { return Tone(300, 900, 0.4, 0.4, 2.0); }},
        {"BoxFull",
         [] {
             return Arpeggio({12, 19, 24}, 0.06, 0.25, 0.35);
         }},
        {"KeyPluggedIn",
         [] {
             // The second tone starts at 0.07 s, 10 ms after the first has ended, so two separate
             // clicks are heard.
             return Mix(
                 {{0, Tone(1200, 1200, 0.06, 0.4, 9.0)}, {0.07, Tone(1600, 1600, 0.1, 0.4, 7.0)}});
         }},
        {"KeySliced",
         [] {
             return Mix(
                 {{0, Noise(0.15, 7000, 2000, 0.6, 7)}, {0.02, Tone(1500, 1900, 0.25, 0.35, 4.0)}});
         }},
        {"ButtonPositive", [] { return Tone(880, 1320, 0.08, 0.4, 5.0); }},
        {"ButtonNegative", [] { return Tone(660, 440, 0.08, 0.4, 5.0); }},
        {"AutoButton", [] { return Tone(990, 990, 0.05, 0.35, 6.0); }},
        {"UpgradeButton",
         [] {
             return Arpeggio({7, 14}, 0.05, 0.15, 0.4);
         }},
        {"Talk",
         [] {
             return Mix({{0, Tone(300, 340, 0.07, 0.3, 3.0, 4)},
                         {0.09, Tone(280, 250, 0.07, 0.3, 3.0, 4)}});
         }},
        {"NewRecord",
         [] {
             return Arpeggio({0, 7, 12, 7, 12, 19}, 0.07, 0.3, 0.35);
         }},
        {"PrizeBoxCoins",
         [] {
             return Arpeggio({24, 28, 31, 24, 28, 31}, 0.045, 0.12, 0.3);
         }},
        {"PrizeBoxTopReward",
         [] {
             return Arpeggio({0, 4, 7, 11, 14, 19, 24}, 0.07, 0.5, 0.3);
         }},
        {"PrizeBoxKeyUnlocked",
         [] {
             // An arpeggio is itself a Samples value, so it can be one part of a mix; here it
             // starts halfway through the noise.
             return Mix({{0, Noise(0.1, 2000, 800, 0.5, 8)},
                         {0.05, Arpeggio({12, 16, 19}, 0.06, 0.2, 0.35)}});
         }},
        {"MusicMain",
         [] {
             // Four chords of 1 s make a 4 s loop. Their first notes 0, -3, -7 and -5 set the bass
             // at about 110, 92, 73 and 82 Hz.
             return Music({{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}, 1.0, 0.22);
         }},
        {"MusicMenu",
         [] {
             return Music({{-3, 0, 4}, {-7, -3, 0}, {-8, -5, -1}, {-5, -1, 2}}, 1.0, 0.18);
         }},
    };
    int failures = 0;
    // One failed file does not stop the others; it lowers the printed count and makes the exit
    // code 1.
    for (const Clip& c : clips) {
        const auto file = dir / (std::string(c.name) + ".wav");
        if (!WriteWav(file, c.make())) {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
            ++failures;
        }
    }
    std::printf("%d clips written to %s\n", static_cast<int>(clips.size()) - failures,
                dir.string().c_str());
    return failures == 0 ? 0 : 1;
}
