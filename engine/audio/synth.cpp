/*
 * Builds the game's sound effects and music loops from arithmetic alone: oscillators and seeded
 * noise fill float buffers, which are then filtered, shaped, layered and scaled by recipes kept in
 * a name table. A recipe normally runs twice for a lazy clip. The first run happens while a
 * Measure object is alive, when sample arithmetic is skipped but buffers still get their real
 * lengths, so the clip's size is known at once. The second run makes the samples when the clip
 * needs them. Any step that changes a buffer's length must therefore do so in both runs, or the
 * announced size will not match the result.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::synth {
namespace {

// Phases in this code are counted in cycles, and this factor turns them into radians just before
// sin or cos.
constexpr double kTwoPi = 6.283185307179586;

// A count and not a flag, so that nested Measures work: the inner one ending leaves the outer one
// in force. It is per thread because another thread may be making real samples while this one
// measures.
thread_local int t_measuring = 0;  // live Measures on this thread

size_t SampleCount(float seconds, int sampleRate) {
  // Written as a negation so that a NaN duration also gives 0 samples, along with zero and
  // negative ones.
  if (!(seconds > 0) || sampleRate <= 0) return 0;
  // Rounds to the nearest sample: 0.07 s at 48000 Hz gives 3360. Tone, MakeNoise, Silence and the
  // offset in Mix share this rounding, so equal times land on equal sample positions.
  return static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// Frequency at fraction `u` (0..1) of a sweep.
double SweepAt(double start, double end, double u) {
  // A ratio needs two positive ends, so otherwise the sweep is a straight line. With positive ends
  // equal fractions cover equal musical intervals: halfway from 300 to 1200 Hz is 600, not 750.
  if (start <= 0 || end <= 0) return start + (end - start) * u;
  return start * std::pow(end / start, u);
}

// `phase` counts cycles, so 1.25 and 0.25 give the same value; floor makes this hold for negative
// phases too. Results stay within -1..1.
float WaveAt(Wave wave, double phase) {
  double f = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * f));
    case Wave::Square:
      return f < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:  // starts at 0 rising, like the sine
      if (f < 0.25) return static_cast<float>(4 * f);
      if (f < 0.75) return static_cast<float>(2 - 4 * f);
      return static_cast<float>(4 * f - 4);
    case Wave::Saw:  // starts at 0 rising, jumps at half a period
      return static_cast<float>(f < 0.5 ? 2 * f : 2 * f - 2);
  }
  // Reached only by a value that matches none of the cases above; it sounds as silence.
  return 0;
}

// splitmix64: a small generator whose output depends only on the seed.
class NoiseGenerator {
 public:
  // The seed is mixed into a nonzero constant, so even seed 0 starts from a scattered state.
  explicit NoiseGenerator(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}
  // Uniform in [-1, 1).
  float Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // The shifts and multiplications spread each bit of the counter over the whole word. Without
    // them neighbouring outputs would follow the counter's regular steps.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps that to -1 up to
    // just below 1. Each such value fits a float exactly, so the cast cannot round up to 1.
    return static_cast<float>(static_cast<double>(z >> 40) / static_cast<double>(1ull << 23) - 1.0);
  }

 private:
  uint64_t state_;
};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so note 81 is 880
// Hz and note 88 about 1318.5 Hz.
float NoteHz(int midiNote) {
  return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

// ---- presets ----

Buffer Thud(float startHz, float seconds, uint32_t seed) {
  // Three layers make the hit: a sine dropping an octave, a triangle an octave higher for the
  // first 40% of the time, and a 15 ms noise click at the front. Each has its own envelope, so
  // they must be shaped before they are mixed.
  Buffer body = Tone(Wave::Sine, startHz, startHz * 0.5f, seconds);
  Shape(body, {.attack = 0.002f, .decay = seconds, .sustain = 0, .release = 0.01f, .curve = 3});
  Buffer knock = Tone(Wave::Triangle, startHz * 2, startHz, seconds * 0.4f);
  Shape(knock, {.attack = 0.001f, .decay = seconds * 0.4f, .sustain = 0, .release = 0.005f, .curve = 4});
  Buffer click = MakeNoise(NoiseColor::White, 0.015f, seed);
  LowPass(click, startHz * 8, startHz * 2);
  Shape(click, {.attack = 0.0005f, .decay = 0.015f, .sustain = 0, .release = 0.002f, .curve = 2});
  Mix(body, knock, 0.35f);
  Mix(body, click, 0.25f);
  // Normalize returns a reference to the local buffer, and returning that plainly would copy all
  // the samples; std::move hands them over instead. The other recipes end the same way. Scaling
  // comes last because the mixed layers may add up to more than 1.
  return std::move(Normalize(body, 0.9f));
}

// Attack and release take 40% and 60% of the time, so there is no steady part: a 0.45 s whoosh
// peaks at 0.18 s. The cutoff of the noise moves from `lowHz` to `highHz` over the same span.
Buffer Whoosh(float lowHz, float highHz, float seconds, uint32_t seed) {
  Buffer air = MakeNoise(NoiseColor::Pink, seconds, seed);
  LowPass(air, lowHz, highHz, 2);
  Shape(air, {.attack = seconds * 0.4f, .decay = 0, .sustain = 1, .release = seconds * 0.6f, .curve = 2});
  // A faint sine follows the air to give it a pitch. For 400 to 2600 Hz it goes from 200 to 650
  // Hz, under the same envelope as the noise.
  Buffer tone = Tone(Wave::Sine, lowHz * 0.5f, highHz * 0.25f, seconds);
  Shape(tone, {.attack = seconds * 0.4f, .decay = 0, .sustain = 1, .release = seconds * 0.6f, .curve = 2});
  Mix(air, tone, 0.12f);
  return std::move(Normalize(air, 0.8f));
}

// The bounces share one recipe, with higher ones shorter. The seeds are fixed numbers, so a preset
// comes out the same each time it is made.
Buffer PresetBounceLow() {
  return Thud(90, 0.2f, 11);
}
Buffer PresetBounceMid() {
  return Thud(140, 0.16f, 12);
}
Buffer PresetBounceHigh() {
  return Thud(220, 0.12f, 13);
}
Buffer PresetWhoosh() {
  return Whoosh(400, 2600, 0.45f, 21);
}
Buffer PresetWhooshLow() {
  return Whoosh(200, 1300, 0.5f, 22);
}
Buffer PresetWhooshHigh() {
  return Whoosh(800, 5000, 0.35f, 23);
}

Buffer PresetPop() {
  Buffer b = Tone(Wave::Sine, 500, 1500, 0.07f);
  Shape(b, {.attack = 0.001f, .decay = 0.07f, .sustain = 0, .release = 0.005f, .curve = 2});
  Buffer click = MakeNoise(NoiseColor::White, 0.01f, 31);
  LowPass(click, 4000);
  // Shape works in place and returns `click` itself, so the click is already shaped when Mix reads
  // it.
  Mix(b, Shape(click, {.attack = 0.0005f, .decay = 0.01f, .sustain = 0, .release = 0.001f}), 0.3f);
  return std::move(Normalize(b, 0.85f));
}

Buffer PresetExplosion() {
  // The noise is the base and lasts as long as the longest layer, so mixing in the 0.9 s boom and
  // the 1.3 s rumble leaves the length at 1.3 s.
  Buffer b = MakeNoise(NoiseColor::White, 1.3f, 41);
  LowPass(b, 4000, 150, 2);
  Shape(b, {.attack = 0.004f, .decay = 1.3f, .sustain = 0, .release = 0.05f, .curve = 2.5f});
  Buffer boom = Tone(Wave::Sine, 70, 28, 0.9f);
  Shape(boom, {.attack = 0.003f, .decay = 0.9f, .sustain = 0, .release = 0.05f, .curve = 2});
  Buffer rumble = MakeNoise(NoiseColor::Pink, 1.3f, 42);
  LowPass(rumble, 300, 80);
  Shape(rumble, {.attack = 0.05f, .decay = 1.25f, .sustain = 0, .release = 0.05f, .curve = 1.5f});
  Mix(b, boom, 0.8f);
  Mix(b, rumble, 0.6f);
  return std::move(Normalize(b, 0.95f));
}

Buffer PresetZap() {
  Buffer b = Tone(Wave::Saw, 1800, 180, 0.25f);
  // Both tones fall by the same factor of ten over the same time, so the square stays exactly one
  // octave below the saw throughout. They are mixed before the filter and share its closing
  // cutoff.
  Buffer sq = Tone(Wave::Square, 900, 90, 0.25f);
  Mix(b, sq, 0.3f);
  LowPass(b, 7000, 2000);
  Shape(b, {.attack = 0.002f, .decay = 0.25f, .sustain = 0, .release = 0.01f, .curve = 1.5f});
  return std::move(Normalize(b, 0.7f));
}

Buffer PresetChime() {
  // A bell: a fundamental with inharmonic partials that die away faster.
  const float f = NoteHz(88);  // E6
  Buffer b = Tone(Wave::Sine, f, f, 1.0f);
  Shape(b, {.attack = 0.003f, .decay = 1.0f, .sustain = 0, .release = 0.05f, .curve = 2});
  // Pairs of frequency ratio and gain. The ratio 5.40, for example, puts a partial near 7120 Hz at
  // a quarter of the fundamental's level.
  const float partials[][2] = {{2.76f, 0.5f}, {5.40f, 0.25f}, {8.93f, 0.12f}};
  for (const auto& [ratio, gain] : partials) {
    Buffer p = Tone(Wave::Sine, f * ratio, f * ratio, 0.6f);
    Shape(p, {.attack = 0.002f, .decay = 0.6f, .sustain = 0, .release = 0.02f, .curve = 3});
    Mix(b, p, gain);
  }
  return std::move(Normalize(b, 0.7f));
}

Buffer PresetPickup() {
  // Each note is shaped by itself and fades to 0 at its end, so Concat can join the notes without
  // a jump between them.
  auto note = [](int midi, float seconds) {
    Buffer n = Tone(Wave::Square, NoteHz(midi), NoteHz(midi), seconds);
    LowPass(n, 5000);
    return std::move(Shape(n, {.attack = 0.002f, .decay = seconds, .sustain = 0.3f, .release = 0.02f}));
  };
  Buffer b = Concat({note(83, 0.07f), note(88, 0.2f)});  // B5 then E6
  return std::move(Normalize(b, 0.6f));
}

Buffer PresetPortalHum() {
  // Loops seamlessly: every partial and the wobble complete whole cycles in 2 s, and
  // there is no fade at either end.
  const float seconds = 2.0f;
  // Keep each frequency a multiple of 0.5 Hz. In 2 s, 55 Hz makes 110 cycles and 110.5 Hz makes
  // 221, so the end meets the start; 110.25 Hz would stop at 220.5 cycles and click at the loop
  // point.
  Buffer b = Tone(Wave::Sine, 55, 55, seconds);
  Mix(b, Tone(Wave::Sine, 110, 110, seconds), 0.5f);
  Mix(b, Tone(Wave::Triangle, 165, 165, seconds), 0.2f);
  Mix(b, Tone(Wave::Sine, 110.5f, 110.5f, seconds), 0.3f);  // 1 Hz beat against 110
  Tremolo(b, 2, 0.35f);
  return std::move(Normalize(b, 0.6f));
}

Buffer PortalSweep(float fromHz, float toHz, uint32_t seed) {
  const float seconds = 0.7f;
  // The same recipe serves both directions by swapping the two frequencies. The triangle stays a
  // fifth above the sine and the noise cutoff an octave above it, because all three sweep by
  // ratio.
  Buffer b = Tone(Wave::Sine, fromHz, toHz, seconds);
  Mix(b, Tone(Wave::Triangle, fromHz * 1.5f, toHz * 1.5f, seconds), 0.3f);
  Buffer air = MakeNoise(NoiseColor::Pink, seconds, seed);
  LowPass(air, fromHz * 2, toHz * 2, 2);
  Mix(b, air, 0.4f);
  Tremolo(b, 12, 0.3f);
  // One envelope covers the finished mix: 0.08 s up, 0.22 s at full level, then 0.4 s down.
  Shape(b, {.attack = 0.08f, .decay = 0, .sustain = 1, .release = 0.4f, .curve = 2});
  return std::move(Normalize(b, 0.7f));
}
Buffer PresetPortalEnter() {
  return PortalSweep(300, 1200, 51);
}
Buffer PresetPortalExit() {
  return PortalSweep(1200, 300, 52);
}

Buffer PresetStick() {
  Buffer b = Tone(Wave::Triangle, 240, 90, 0.14f);
  Buffer squelch = MakeNoise(NoiseColor::Pink, 0.14f, 61);
  LowPass(squelch, 1200, 300);
  Mix(b, squelch, 0.5f);
  Shape(b, {.attack = 0.004f, .decay = 0.14f, .sustain = 0, .release = 0.01f, .curve = 2});
  return std::move(Normalize(b, 0.8f));
}

Buffer PresetSpring() {
  Buffer b = Tone(Wave::Triangle, 180, 540, 0.35f);
  // At 28 Hz the volume dips about ten times in 0.35 s, which gives the rising tone its twang.
  Tremolo(b, 28, 0.6f);
  LowPass(b, 3000);
  Shape(b, {.attack = 0.003f, .decay = 0.35f, .sustain = 0, .release = 0.02f, .curve = 1.5f});
  return std::move(Normalize(b, 0.8f));
}

// A wetter, lower squelch: the second sticky sound.
Buffer PresetStickSoft() {
  Buffer b = Tone(Wave::Sine, 160, 70, 0.2f);
  Buffer squelch = MakeNoise(NoiseColor::Pink, 0.2f, 67);
  LowPass(squelch, 700, 180);
  // Only the noise wobbles, because the tremolo is applied before the mix; the sine under it stays
  // steady.
  Tremolo(squelch, 35, 0.7f);
  Mix(b, squelch, 0.8f);
  Shape(b, {.attack = 0.006f, .decay = 0.2f, .sustain = 0, .release = 0.02f, .curve = 2.5f});
  return std::move(Normalize(b, 0.75f));
}

// Stone giving way: a sharp crack, then a rumble of falling grit.
Buffer PresetCrumble() {
  Buffer crack = MakeNoise(NoiseColor::White, 0.05f, 71);
  LowPass(crack, 5000, 1500);
  Shape(crack, {.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.005f, .curve = 3});
  Buffer rumble = MakeNoise(NoiseColor::Pink, 0.7f, 73);
  LowPass(rumble, 900, 120, 2);
  Tremolo(rumble, 13, 0.5f);
  Shape(rumble, {.attack = 0.02f, .decay = 0.68f, .sustain = 0, .release = 0.02f, .curve = 1.5f});
  Buffer thud = Tone(Wave::Sine, 90, 45, 0.3f);
  Shape(thud, {.attack = 0.003f, .decay = 0.3f, .sustain = 0, .release = 0.02f, .curve = 2});
  // The base is the short crack, and Mix lengthens it: the rumble starts at 0.02 s and lasts 0.7
  // s, so the result is 0.72 s long. The thud ends at 0.33 s and adds no length.
  Mix(crack, rumble, 0.9f, 0.02f);
  Mix(crack, thud, 0.7f, 0.03f);
  return std::move(Normalize(crack, 0.85f));
}

// Creaks of stone under load: the warning before a platform breaks.
Buffer PresetCreak() {
  Buffer b = Tone(Wave::Saw, 110, 150, 0.4f);
  Tremolo(b, 22, 0.8f);
  LowPass(b, 700);
  Buffer grit = MakeNoise(NoiseColor::White, 0.4f, 79);
  LowPass(grit, 2500);
  Mix(b, grit, 0.15f);
  Shape(b, {.attack = 0.03f, .decay = 0.37f, .sustain = 0, .release = 0.02f, .curve = 1.5f});
  return std::move(Normalize(b, 0.6f));
}

// A low hum that loops without a click: whole cycles of both tones in one second.
Buffer PresetPlatformHum() {
  Buffer b = Tone(Wave::Sine, 55, 55, 1.0f);
  Buffer over = Tone(Wave::Triangle, 110, 110, 1.0f);
  Mix(b, over, 0.25f);
  // Two full wobbles fit in the second, so the volume too is the same at both ends. There is no
  // Shape here, since a fade would be heard at each repeat.
  Tremolo(b, 2, 0.3f);
  return std::move(Normalize(b, 0.5f));
}

// Two soft rising notes: something hidden has appeared.
Buffer PresetReveal() {
  Buffer a = Tone(Wave::Sine, NoteHz(76), NoteHz(76), 0.16f);
  Shape(a, {.attack = 0.005f, .decay = 0.15f, .sustain = 0, .release = 0.01f, .curve = 2});
  Buffer b = Tone(Wave::Sine, NoteHz(83), NoteHz(83), 0.3f);
  Shape(b, {.attack = 0.005f, .decay = 0.3f, .sustain = 0, .release = 0.02f, .curve = 2});
  // The second note enters at 0.1 s while the first, 0.16 s long, is still fading. The result
  // grows to 0.4 s.
  Mix(a, b, 0.9f, 0.1f);
  return std::move(Normalize(a, 0.6f));
}

// A short springy hop: a quick upward sweep with a puff of air.
Buffer PresetJump() {
  Buffer b = Tone(Wave::Triangle, 260, 720, 0.14f);
  LowPass(b, 3500);
  Shape(b, {.attack = 0.002f, .decay = 0.14f, .sustain = 0, .release = 0.01f, .curve = 1.6f});
  Buffer air = MakeNoise(NoiseColor::Pink, 0.1f, 81);
  LowPass(air, 2500, 900);
  Shape(air, {.attack = 0.002f, .decay = 0.1f, .sustain = 0, .release = 0.01f, .curve = 2});
  Mix(b, air, 0.3f);
  return std::move(Normalize(b, 0.7f));
}

// Growing and shrinking: a wobbling tone that rises (or falls) over an octave and a half.
Buffer SizeSweep(float startHz, float endHz) {
  Buffer b = Tone(Wave::Sine, startHz, endHz, 0.42f);
  Buffer over = Tone(Wave::Triangle, startHz * 2, endHz * 2, 0.42f);
  Mix(b, over, 0.25f);
  Tremolo(b, 18, 0.35f);
  // The level reaches 0.4 at 0.31 s and the release starts at 0.32 s, so the fall ends at 0
  // exactly when the 0.42 s tone does.
  Shape(b, {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.1f, .curve = 1.5f});
  return std::move(Normalize(b, 0.65f));
}
Buffer PresetGrow() {
  return SizeSweep(180, 520);
}
Buffer PresetShrink() {
  return SizeSweep(520, 180);
}

// Nothing left to spend: two short, dull, low buzzes.
Buffer PresetEmpty() {
  auto buzz = [] {
    Buffer n = Tone(Wave::Square, 110, 100, 0.08f);
    LowPass(n, 900);
    return std::move(
        Shape(n, {.attack = 0.002f, .decay = 0.08f, .sustain = 0.2f, .release = 0.01f, .curve = 2}));
  };
  Buffer b = buzz();
  // The second buzz starts at 0.11 s, after the first has ended at 0.08 s; the 0.03 s between them
  // is zeros added by Mix.
  Mix(b, buzz(), 0.9f, 0.11f);
  return std::move(Normalize(b, 0.55f));
}

// A press that came too early or too late: one soft low knock, quieter and shorter than
// the buzz of an empty list.
Buffer PresetNotNow() {
  Buffer n = Tone(Wave::Sine, 196, 150, 0.07f);
  Shape(n, {.attack = 0.004f, .decay = 0.06f, .sustain = 0, .release = 0.01f, .curve = 2});
  return std::move(Normalize(n, 0.35f));
}

// A card joining the list: a paper flick, then two bright rising notes.
Buffer PresetCard() {
  Buffer flick = MakeNoise(NoiseColor::White, 0.05f, 87);
  LowPass(flick, 7000, 2500);
  Shape(flick, {.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.005f, .curve = 2});
  Buffer a = Tone(Wave::Triangle, NoteHz(79), NoteHz(79), 0.09f);
  Shape(a, {.attack = 0.003f, .decay = 0.09f, .sustain = 0.2f, .release = 0.01f, .curve = 2});
  Buffer c = Tone(Wave::Triangle, NoteHz(86), NoteHz(86), 0.22f);
  Shape(c, {.attack = 0.003f, .decay = 0.22f, .sustain = 0, .release = 0.02f, .curve = 2});
  // The flick is only 0.05 s long, so the notes extend it: to 0.12 s with the first, then to 0.33
  // s with the second, which starts just before the first ends.
  Mix(flick, a, 0.8f, 0.03f);
  Mix(flick, c, 0.8f, 0.11f);
  return std::move(Normalize(flick, 0.6f));
}

// A locked gate: a heavy knock on metal and a rattle.
Buffer PresetLocked() {
  Buffer knock = Tone(Wave::Sine, 150, 90, 0.18f);
  Shape(knock, {.attack = 0.001f, .decay = 0.18f, .sustain = 0, .release = 0.01f, .curve = 3});
  // Pairs of frequency in Hz and gain. These tones last 0.3 s, longer than the 0.18 s knock, so
  // the first one mixed in sets the final length.
  const float ring[][2] = {{410, 0.35f}, {637, 0.2f}};
  for (const auto& [hz, gain] : ring) {
    Buffer r = Tone(Wave::Sine, hz, hz, 0.3f);
    Shape(r, {.attack = 0.001f, .decay = 0.3f, .sustain = 0, .release = 0.02f, .curve = 3});
    Mix(knock, r, gain);
  }
  Buffer rattle = MakeNoise(NoiseColor::White, 0.16f, 91);
  LowPass(rattle, 3000, 800);
  Tremolo(rattle, 30, 0.8f);
  Shape(rattle, {.attack = 0.002f, .decay = 0.16f, .sustain = 0, .release = 0.01f, .curve = 2});
  Mix(knock, rattle, 0.35f, 0.03f);
  return std::move(Normalize(knock, 0.8f));
}

// A looping arpeggio over a bass line; every note fades to 0 before the next, so the loop
// point is silent.
Buffer Music(const std::vector<int>& notes, const std::vector<int>& bass, float noteSeconds, Wave lead) {
  std::vector<Buffer> melody;
  for (int n : notes) {
    Buffer b = Tone(lead, NoteHz(n), NoteHz(n), noteSeconds);
    LowPass(b, 2500);
    Shape(b, {.attack = 0.01f, .decay = noteSeconds * 0.6f, .sustain = 0.35f, .release = 0.04f, .curve = 2});
    melody.push_back(std::move(b));
  }
  Buffer out = Concat(melody);
  // Lead notes per bass note, by whole division: 16 over 4 gives 4, so at 0.25 s a note each bass
  // note lasts 1 s and they start at 0, 1, 2 and 3 s. An empty bass line must not reach the
  // division, and the minimum of 1 keeps bass notes from having no length. For the two lines to
  // end together, the lead count should be a multiple of the bass count.
  const size_t perBass = bass.empty() ? 1 : std::max<size_t>(1, notes.size() / bass.size());
  for (size_t i = 0; i < bass.size(); ++i) {
    const float seconds = noteSeconds * static_cast<float>(perBass);
    Buffer b = Tone(Wave::Sine, NoteHz(bass[i]), NoteHz(bass[i]), seconds);
    Shape(b, {.attack = 0.02f, .decay = seconds * 0.5f, .sustain = 0.6f, .release = 0.06f});
    // The start is computed from the index and not summed up, so rounding errors do not build up
    // along the tune.
    Mix(out, b, 0.6f, noteSeconds * static_cast<float>(i * perBass));
  }
  return std::move(Normalize(out, 0.5f));
}
Buffer PresetMusicMenu() {
  // 16 notes of 0.25 s make a 4 s loop.
  return Music({69, 72, 76, 72, 67, 71, 74, 71, 65, 69, 72, 69, 64, 67, 71, 67}, {45, 43, 41, 40}, 0.25f,
               Wave::Triangle);
}
Buffer PresetMusicGame() {
  return Music({60, 67, 72, 67, 62, 69, 74, 69, 64, 67, 71, 67, 65, 69, 72, 69}, {36, 38, 40, 41}, 0.2f,
               Wave::Square);
}

// `make` is a plain function pointer, which lets the table be constexpr; it converts to
// std::function when handed to MakeLazyClip.
struct PresetEntry {
  std::string_view name;
  Buffer (*make)();
};
// A recipe can be reached from outside only through its entry here. Lookups compare names exactly
// and take the first match, so a repeated name would hide the later entry. PresetNames reports
// this order.
constexpr PresetEntry kPresets[] = {
    {"bounce_low", PresetBounceLow},
    {"bounce_mid", PresetBounceMid},
    {"bounce_high", PresetBounceHigh},
    {"whoosh", PresetWhoosh},
    {"whoosh_low", PresetWhooshLow},
    {"whoosh_high", PresetWhooshHigh},
    {"pop", PresetPop},
    {"explosion", PresetExplosion},
    {"zap", PresetZap},
    {"chime", PresetChime},
    {"pickup", PresetPickup},
    {"portal_hum", PresetPortalHum},
    {"portal_enter", PresetPortalEnter},
    {"portal_exit", PresetPortalExit},
    {"stick", PresetStick},
    {"spring", PresetSpring},
    {"stick_soft", PresetStickSoft},
    {"crumble", PresetCrumble},
    {"creak", PresetCreak},
    {"platform_hum", PresetPlatformHum},
    {"reveal", PresetReveal},
    {"jump", PresetJump},
    {"grow", PresetGrow},
    {"shrink", PresetShrink},
    {"empty", PresetEmpty},
    {"not_now", PresetNotNow},
    {"card", PresetCard},
    {"locked", PresetLocked},
    {"music_menu", PresetMusicMenu},
    {"music_game", PresetMusicGame},
};

}  // namespace

// Level at `t` seconds in a sound of `length` seconds: a straight rise, a curved fall to
// `sustain`, a hold, then a curved release that ends with the sound. The release scales the level
// reached when it starts, so a short sound has no jump: with attack 0.1, release 0.04 and length
// 0.08, it falls from 0.4.
float Envelope::At(float t, float length) const {
  // An exponent of 0 would keep the level at 1 with no fall at all, hence the floor. A curve of 1
  // is a straight line; at 3 the halfway level is already down to 0.125.
  const float c = std::max(curve, 0.01f);
  auto fall = [c](float u) { return std::pow(1.0f - std::clamp(u, 0.0f, 1.0f), c); };
  auto beforeRelease = [&](float x) {
    if (x < attack) return attack > 0 ? x / attack : 1.0f;
    x -= attack;
    if (x < decay) return sustain + (1.0f - sustain) * fall(x / decay);
    return sustain;
  };
  if (t < 0 || t >= length) return 0;
  // The release is counted back from the end. One longer than the sound starts at 0, so the level
  // it scales is the one at time 0.
  const float releaseStart = std::max(0.0f, length - std::max(release, 0.0f));
  if (t < releaseStart) return beforeRelease(t);
  // Reached only with `t` at or past the release start and before the end, so `release` is above 0
  // and the division is valid.
  return beforeRelease(releaseStart) * fall((t - releaseStart) / release);
}

bool Measuring() {
  return t_measuring > 0;
}

// Lives as a scoped object: the destructor takes the count back even if the recipe throws.
Measure::Measure() {
  ++t_measuring;
}
Measure::~Measure() {
  --t_measuring;
}

Buffer Tone(Wave wave, float startHz, float endHz, float seconds, int sampleRate) {
  Buffer b{sampleRate, std::vector<float>(SampleCount(seconds, sampleRate))};
  const size_t n = b.samples.size();
  // While measuring, the caller gets zeros of the right length.
  if (n == 0 || Measuring()) return b;
  // The frequency moves by a constant factor per sample (exponential sweep) or a
  // constant step (linear), so it is carried from sample to sample instead of recomputed.
  const bool exponential = startHz > 0 && endHz > 0;
  // There are n - 1 steps between n samples, so the last sample is the one at `endHz`: three
  // samples from 100 to 400 Hz get a factor of 2 and run 100, 200, 400. A single sample uses 1 to
  // avoid dividing by 0.
  const double steps = n > 1 ? static_cast<double>(n - 1) : 1.0;
  const double factor = exponential ? std::pow(static_cast<double>(endHz) / startHz, 1.0 / steps) : 1.0;
  const double step = exponential ? 0.0 : (static_cast<double>(endHz) - startHz) / steps;
  double hz = startHz;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    b.samples[i] = WaveAt(wave, phase);
    // The phase is summed step by step, so the wave stays continuous while the frequency changes.
    phase += hz / sampleRate;
    // Wrapping keeps the phase small, so long tones lose no precision. floor also handles a step
    // of more than one cycle.
    if (phase >= 1) phase -= std::floor(phase);
    hz = exponential ? hz * factor : hz + step;
  }
  return b;
}

Buffer MakeNoise(NoiseColor color, float seconds, uint32_t seed, int sampleRate) {
  Buffer b{sampleRate, std::vector<float>(SampleCount(seconds, sampleRate))};
  if (Measuring()) return b;
  NoiseGenerator rng(seed);
  if (color == NoiseColor::White) {
    for (float& s : b.samples) s = rng.Next();
    return b;
  }
  // Pink: white noise through three leaky integrators (Paul Kellet's economy filter),
  // about -3 dB per octave over the audible range.
  double b0 = 0, b1 = 0, b2 = 0;
  for (float& s : b.samples) {
    const double w = rng.Next();
    b0 = 0.99765 * b0 + w * 0.0990460;
    b1 = 0.96300 * b1 + w * 0.2965164;
    b2 = 0.57000 * b2 + w * 1.0526913;
    // The slow integrators can add up to well over 1, so the sum is scaled to a quarter and the
    // remaining peaks are clipped.
    s = static_cast<float>(std::clamp((b0 + b1 + b2 + w * 0.1848) * 0.25, -1.0, 1.0));
  }
  return b;
}

Buffer Silence(float seconds, int sampleRate) {
  return Buffer{sampleRate, std::vector<float>(SampleCount(seconds, sampleRate))};
}

Buffer& Shape(Buffer& b, const Envelope& envelope) {
  if (Measuring()) return b;
  // Taken from the buffer as it is now, because the release is placed against its end. Shape a mix
  // only after the layers that lengthen it are in.
  const float length = static_cast<float>(b.seconds());
  for (size_t i = 0; i < b.samples.size(); ++i)
    b.samples[i] *= envelope.At(static_cast<float>(i) / b.sampleRate, length);
  return b;
}

Buffer& Gain(Buffer& b, float gain) {
  if (Measuring()) return b;
  for (float& s : b.samples) s *= gain;
  return b;
}

// Scales up as well as down: a top of 1.6 with `peak` 0.8 gives a gain of 0.5, a top of 0.4 a gain
// of 2. A silent buffer is left alone, which avoids dividing by 0.
Buffer& Normalize(Buffer& b, float peak) {
  if (Measuring()) return b;
  float top = 0;
  for (float s : b.samples) top = std::max(top, std::fabs(s));
  if (top > 0) Gain(b, peak / top);
  return b;
}

Buffer& LowPass(Buffer& b, float startHz, float endHz, int poles) {
  if (Measuring()) return b;
  // `state` has room for eight poles, so the count must stay within 1..8.
  poles = std::clamp(poles, 1, 8);
  double state[8] = {};
  const size_t n = b.samples.size();
  // The cutoff is held just under half the sample rate, the highest frequency the buffer can
  // carry.
  const double nyquistish = b.sampleRate * 0.49;
  for (size_t i = 0; i < n; ++i) {
    const double hz =
        std::clamp(SweepAt(startHz, endHz, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0), 1.0, nyquistish);
    // Share of the gap to the input closed per sample: 1000 Hz at 48000 Hz gives about 0.12. It is
    // worked out for each sample because the cutoff may be sweeping.
    const double a = 1.0 - std::exp(-kTwoPi * hz / b.sampleRate);
    double x = b.samples[i];
    for (int p = 0; p < poles; ++p) {
      // Each pole smooths the output of the one before, so more poles cut the highs more steeply.
      // The state carries over from sample to sample and starts at 0.
      state[p] += a * (x - state[p]);
      x = state[p];
    }
    b.samples[i] = static_cast<float>(x);
  }
  return b;
}

Buffer& Tremolo(Buffer& b, float hz, float depth) {
  if (Measuring()) return b;
  depth = std::clamp(depth, 0.0f, 1.0f);
  for (size_t i = 0; i < b.samples.size(); ++i) {
    const double t = static_cast<double>(i) / b.sampleRate;
    // The factor starts at 1, dips to 1 - depth after half a cycle and returns: depth 0.35 moves
    // between 1 and 0.65. Over whole cycles it ends where it began, which the looping hums need.
    b.samples[i] *= static_cast<float>(1.0 - depth * (0.5 - 0.5 * std::cos(kTwoPi * hz * t)));
  }
  return b;
}

Buffer Resample(const Buffer& b, int sampleRate) {
  // Equal rates need no work, and a rate of 0 or less cannot be converted; both give back a copy
  // with its own rate unchanged.
  if (sampleRate == b.sampleRate || sampleRate <= 0 || b.sampleRate <= 0) return b;
  const size_t n = b.samples.size();
  Buffer out{sampleRate, std::vector<float>(static_cast<size_t>(
                             std::lround(static_cast<double>(n) * sampleRate / b.sampleRate)))};
  if (Measuring()) return out;
  const double step = static_cast<double>(b.sampleRate) / sampleRate;
  for (size_t j = 0; j < out.samples.size(); ++j) {
    // Position of the output sample in the source, blended from its two neighbours. From 24000 to
    // 48000 Hz the step is 0.5, so each odd output is the mean of two inputs. Past the end the
    // source counts as 0.
    const double x = j * step;
    const size_t i = static_cast<size_t>(x);
    const float a = i < n ? b.samples[i] : 0.0f;
    const float c = i + 1 < n ? b.samples[i + 1] : 0.0f;
    out.samples[j] = a + (c - a) * static_cast<float>(x - i);
  }
  return out;
}

Buffer& Mix(Buffer& base, const Buffer& layer, float gain, float atSeconds) {
  if (layer.sampleRate != base.sampleRate)
    return Mix(base, Resample(layer, base.sampleRate), gain, atSeconds);
  // An offset of 0 or less gives 0, so the layer then starts with the base.
  const size_t start = SampleCount(atSeconds, base.sampleRate);
  // Must come before the Measuring check, since a measured length has to include this growth. The
  // added samples are zeros, ready to be summed into.
  if (start + layer.samples.size() > base.samples.size()) base.samples.resize(start + layer.samples.size());
  if (Measuring()) return base;
  // Sums are not limited here and may pass 1; the recipes bring them back with Normalize.
  for (size_t i = 0; i < layer.samples.size(); ++i) base.samples[start + i] += layer.samples[i] * gain;
  return base;
}

Buffer Concat(const std::vector<Buffer>& parts) {
  Buffer out;
  if (parts.empty()) return out;
  // The first part sets the rate, and parts at another rate are converted to it. The joining also
  // runs while measuring, because its total length is what is being measured.
  out.sampleRate = parts.front().sampleRate;
  for (const Buffer& p : parts) {
    if (p.sampleRate != out.sampleRate) {
      Buffer r = Resample(p, out.sampleRate);
      out.samples.insert(out.samples.end(), r.samples.begin(), r.samples.end());
    } else {
      out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
    }
  }
  return out;
}

namespace {
void Finish(Buffer& b) {
  // NaN must be tested for first, because clamp would let it through. Infinite values become 0 as
  // well, not full volume.
  for (float& s : b.samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

std::shared_ptr<const AudioClip> MakeClip(std::string name, Buffer b) {
  Finish(b);
  return AudioClip::Make(std::move(name), b.sampleRate, std::move(b.samples));
}

// `sampleRate` and `sampleCount` are promised before any sample exists, so they must match what
// `make` returns. The recipe is moved into the clip and may run later on another thread, so it
// must not refer to anything that can be gone by then.
std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, int sampleRate, size_t sampleCount,
                                              std::function<Buffer()> make) {
  return AudioClip::MakeLazy(std::move(name), sampleRate, sampleCount, [make = std::move(make)] {
    Buffer b = make();
    Finish(b);
    return AudioClip::Samples{b.sampleRate, std::move(b.samples)};
  });
}

std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, std::function<Buffer()> make) {
  Buffer shape;
  {
    // The inner block ends the measuring as soon as the dry run is done. `make` must give the same
    // length in both runs, so it may not choose lengths by looking at sample values, which are
    // zeros here.
    Measure measuring;
    shape = make();
  }
  return MakeLazyClip(std::move(name), shape.sampleRate, shape.samples.size(), std::move(make));
}

// Returns null for an unknown name. For a known one only the dry run happens now; nothing is kept
// here, so asking again measures again.
std::shared_ptr<const AudioClip> Preset(std::string_view name) {
  for (const PresetEntry& p : kPresets)
    if (p.name == name) return MakeLazyClip(std::string(name), p.make);
  return nullptr;
}

// Makes the samples at once, without the clamping that clips get from Finish. An unknown name
// gives a default Buffer.
Buffer PresetBuffer(std::string_view name) {
  for (const PresetEntry& p : kPresets)
    if (p.name == name) return p.make();
  return {};
}

const std::vector<std::string_view>& PresetNames() {
  // Built once, on the first call. The views point at the table's string literals, so they stay
  // valid for the whole run.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const PresetEntry& p : kPresets) v.push_back(p.name);
    return v;
  }();
  return names;
}

}  // namespace engine::synth
