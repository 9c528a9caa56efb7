// A small synthesiser that makes the game's sounds in code: tones with frequency sweeps,
// white and pink noise, envelopes, filters, and ways to combine layers. Everything is
// deterministic: the same calls (and noise seeds) give the same samples on every run and
// machine, so sounds never make two runs differ.
//
//   synth::Buffer body = synth::Tone(synth::Wave::Sine, 140, 70, 0.15f);
//   synth::Shape(body, {.attack = 0.002f, .decay = 0.14f, .sustain = 0, .curve = 3});
//   synth::Buffer click = synth::MakeNoise(synth::NoiseColor::White, 0.02f, /*seed=*/7);
//   synth::LowPass(click, 900);
//   synth::Mix(body, click, 0.3f);
//   auto clip = synth::MakeClip("bounce", std::move(body));
//
// Units: seconds, hertz, linear gain. Main thread only (no shared state, but the presets
// are meant to be fetched through AudioClips, which is not thread-safe).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink };

// Mono samples under construction.
struct Buffer {
  int sampleRate = kSampleRate;
  std::vector<float> samples;
  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Measuring: while a Measure lives on this thread, the functions below make buffers of
// the rate and length they would make, with every sample 0 and none of the work of
// making them: the length of a sound made by a function of these, for the price of a
// few allocations. (What a buffer's length depends on never depends on its samples.)
class Measure {
 public:
  Measure();
  ~Measure();
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
};
// Whether a Measure lives on this thread (a maker with work of its own can skip it).
bool Measuring();

// Attack, decay, sustain, release. The release always ends at the end of the sound; when
// the sound is shorter than attack + decay + release, the release starts from whatever
// level the envelope has reached at (length - release).
struct Envelope {
  float attack = 0.005f;  // seconds from 0 up to full level (linear)
  float decay = 0;        // seconds from full level down to `sustain`
  float sustain = 1;      // level held after the decay, 0..1
  float release = 0.02f;  // seconds from the held level down to 0
  float curve = 1;        // shape of the decay and release: 1 linear, >1 falls fast then slowly
  // Gain (0..1) at `t` seconds into a sound of `length` seconds.
  float At(float t, float length) const;
};

// A tone whose frequency moves from `startHz` to `endHz` over its length (exponentially,
// so an octave takes the same time wherever it lies; linearly if either end is <= 0).
// Peak amplitude 1. The phase starts at 0.
Buffer Tone(Wave wave, float startHz, float endHz, float seconds, int sampleRate = kSampleRate);
// Noise in -1..1 from `seed`; the same seed gives the same samples.
Buffer MakeNoise(NoiseColor color, float seconds, uint32_t seed, int sampleRate = kSampleRate);
Buffer Silence(float seconds, int sampleRate = kSampleRate);

// In-place shaping; each returns its argument for chaining.
Buffer& Shape(Buffer& b, const Envelope& envelope);
Buffer& Gain(Buffer& b, float gain);
// Scales so that the largest absolute sample is `peak` (silence stays silence).
Buffer& Normalize(Buffer& b, float peak = 0.9f);
// One-pole low-pass (6 dB per octave, applied `poles` times) whose cutoff moves from
// `startHz` to `endHz` exponentially over the buffer.
Buffer& LowPass(Buffer& b, float startHz, float endHz, int poles = 1);
inline Buffer& LowPass(Buffer& b, float cutoffHz) {
  return LowPass(b, cutoffHz, cutoffHz);
}
// Amplitude wobble: the gain dips by `depth` (0..1) `hz` times a second, starting at full.
Buffer& Tremolo(Buffer& b, float hz, float depth);

// Adds `layer` × `gain` into `base` starting `atSeconds` in, growing `base` if the layer
// runs past its end. A layer at another sample rate is resampled to the base's rate.
Buffer& Mix(Buffer& base, const Buffer& layer, float gain = 1, float atSeconds = 0);
// The parts one after the other, at the rate of the first part.
Buffer Concat(const std::vector<Buffer>& parts);
// Linear-interpolation resampling to another rate (same length in seconds).
Buffer Resample(const Buffer& b, int sampleRate);

// The finished clip; samples are clamped to -1..1.
std::shared_ptr<const AudioClip> MakeClip(std::string name, Buffer b);
// The same, made by `make` the first time the clip is played or its samples are asked
// for. Its rate and length are measured at once (see Measure), so a clip that is only
// timed (a headless run) is never made. `make` must not depend on state that changes
// meanwhile.
std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, std::function<Buffer()> make);
// The same for a clip whose rate and sample count are known before it is made (see
// AudioClip): its length is read without making it.
std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, int sampleRate, size_t sampleCount,
                                              std::function<Buffer()> make);

// Named sounds for a ball game. Each call gives a new clip, synthesised (always the same
// way) when it is first played; fetch them through AudioClips::Get to share one copy.
// Unknown names give nullptr.
std::shared_ptr<const AudioClip> Preset(std::string_view name);
// Every preset name, in a fixed order.
const std::vector<std::string_view>& PresetNames();
// A preset's buffer as its recipe makes it (before the clip clamps it); empty for an
// unknown name.
Buffer PresetBuffer(std::string_view name);

}  // namespace engine::synth
