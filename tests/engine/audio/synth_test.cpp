/*
 * Tests the sound synthesiser and the clip cache above it. Generators fill buffers, shaping and
 * mixing steps change or join them, and the result becomes a clip either at once or on first use.
 * The tests judge the samples by arithmetic, such as counted zero crossings for pitch and RMS for
 * level. Lazy clips rest on a measuring mode that runs the same recipe for its rate and length
 * alone, so several tests run a sound both ways and compare. The clip cache is shared static
 * state, so its test clears it before and after use.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <thread>

#include "engine/audio/audio_clips.h"

namespace engine {
namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Wave;

// Counts sign changes between neighbours in [from, to). Zero counts as not negative, so a wave
// that starts at exactly 0 and rises adds nothing at its start. A full cycle gives two crossings.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return n;
}

// Root mean square of the samples from index from to the end. The index must lie below s.size(),
// because the divisor is the number of samples left.
double Rms(const std::vector<float>& s, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(s.size() - from));
}

TEST(SynthPresetTest, EveryPresetIsDeterministicAudibleAndInRange) {
  ASSERT_GE(synth::PresetNames().size(), 7u);
  for (std::string_view name : synth::PresetNames()) {
    SCOPED_TRACE(std::string(name));
    auto a = synth::Preset(name);
    auto b = synth::Preset(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), name);
    EXPECT_NE(a, b) << "each call makes its own clip";
    ASSERT_GT(a->sampleCount(), 0u);
    EXPECT_GT(a->length(), 0.01);
    EXPECT_LT(a->length(), 10.0);
    EXPECT_TRUE(
        std::equal(a->samples().begin(), a->samples().end(), b->samples().begin(), b->samples().end()));
    float peak = 0;
    for (float s : a->samples()) {
      // Checked before the peak is updated: std::max(peak, NaN) compares false and keeps peak, so
      // a NaN sample would slip past the range check below.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "a preset should be clearly audible";
  }
}

// Measuring gives the rate and length that making gives, for every step a sound is made
// of (layers mixed past the end and at other rates, parts joined at other rates) and for
// every preset, so that a lazy clip's length (which times a headless run's sounds) is
// the length of what it later makes.
TEST(SynthMeasureTest, AMeasuredSoundHasTheRateAndLengthOfTheMadeOne) {
  struct Recipe {
    std::string name;
    std::function<Buffer()> make;
  };
  std::vector<Recipe> recipes = {
      {"shaped tone",
       [] {
         Buffer b = synth::Tone(Wave::Saw, 300, 90, 0.31f);
         synth::LowPass(b, 2000, 300, 3);
         synth::Tremolo(b, 7, 0.5f);
         return std::move(synth::Normalize(synth::Shape(b, {.attack = 0.01f, .decay = 0.2f})));
       }},
      {"layer mixed past the end",
       [] {
         Buffer b = synth::MakeNoise(synth::NoiseColor::Pink, 0.2f, 5);
         synth::Mix(b, synth::Tone(Wave::Sine, 200, 200, 0.3f), 0.5f, 0.17f);
         return b;
       }},
      {"layer at another rate",
       [] {
         Buffer b = synth::Tone(Wave::Square, 100, 100, 0.1f);
         // The 22050 Hz layer ends at 0.05 + 0.25 = 0.3 s, so measuring must get right both the
         // change of rate and the growth of the 0.1 s base.
         synth::Mix(b, synth::MakeNoise(synth::NoiseColor::White, 0.25f, 9, 22050), 0.3f, 0.05f);
         return std::move(synth::Gain(b, 0.5f));
       }},
      {"parts at other rates",
       [] {
         // The first part sets the rate of the whole, here 8000 Hz, so the 11025 Hz part has to be
         // converted before it is joined.
         return synth::Concat({synth::Tone(Wave::Triangle, 440, 440, 0.05f, 8000), synth::Silence(0.013f),
                               synth::Resample(synth::Tone(Wave::Sine, 300, 600, 0.07f), 11025)});
       }},
  };
  for (std::string_view name : synth::PresetNames())
    recipes.push_back({std::string(name), [name] { return synth::PresetBuffer(name); }});
  for (const Recipe& r : recipes) {
    SCOPED_TRACE(r.name);
    const Buffer made = r.make();
    Buffer measured;
    {
      // Measuring lasts as long as this object lives. The block ends it before the next recipe,
      // which must make real samples again.
      synth::Measure measuring;
      measured = r.make();
    }
    ASSERT_GT(made.samples.size(), 0u);
    EXPECT_EQ(measured.sampleRate, made.sampleRate);
    EXPECT_EQ(measured.samples.size(), made.samples.size());
    EXPECT_TRUE(std::all_of(measured.samples.begin(), measured.samples.end(), [](float v) { return v == 0; }))
        << "measuring made samples";
  }
  // A lazy clip knows its length from the measure; making it keeps every sample.
  for (std::string_view name : synth::PresetNames()) {
    SCOPED_TRACE(std::string(name));
    auto clip = synth::Preset(name);
    const Buffer made = synth::PresetBuffer(name);
    EXPECT_EQ(clip->length(), made.seconds());
    EXPECT_EQ(clip->sampleCount(), made.samples.size());
  }
}

TEST(SynthPresetTest, BallGameSoundsExistAndUnknownNamesDoNot) {
  for (const char* name : {"bounce_low", "bounce_mid", "bounce_high", "whoosh", "pop", "explosion", "zap",
                           "chime", "pickup", "portal_hum"})
    EXPECT_NE(synth::Preset(name), nullptr) << name;
  EXPECT_EQ(synth::Preset("no_such_sound"), nullptr);
  EXPECT_EQ(synth::Preset(""), nullptr);
  EXPECT_EQ(synth::Preset("Pop"), nullptr) << "names are exact";
}

TEST(SynthPresetTest, BouncesDifferInPitch) {
  // The thuds are sweeps down from different starting pitches: more crossings, higher.
  auto crossingsPerSecond = [](const char* name) {
    auto c = synth::Preset(name);
    std::vector<float> s(c->samples().begin(), c->samples().end());
    // Only the first third is counted, where the sweep is nearest its starting pitch, and dividing
    // by a third of the length makes clips of different lengths comparable.
    return ZeroCrossings(s, 0, s.size() / 3) / (c->length() / 3);
  };
  EXPECT_LT(crossingsPerSecond("bounce_low"), crossingsPerSecond("bounce_mid"));
  EXPECT_LT(crossingsPerSecond("bounce_mid"), crossingsPerSecond("bounce_high"));
}

TEST(SynthPresetTest, GrowingRisesAndShrinkingFalls) {
  auto crossingsPerSecond = [](const char* name, bool start) {
    auto c = synth::Preset(name);
    std::vector<float> s(c->samples().begin(), c->samples().end());
    const size_t third = s.size() / 3;
    // The last window runs to the end and so takes in the remainder of the division, at most two
    // extra samples.
    return ZeroCrossings(s, start ? 0 : 2 * third, start ? third : s.size()) / (c->length() / 3);
  };
  EXPECT_LT(crossingsPerSecond("grow", true), crossingsPerSecond("grow", false));
  EXPECT_GT(crossingsPerSecond("shrink", true), crossingsPerSecond("shrink", false));
}

TEST(SynthPresetTest, PortalHumLoopsWithoutAClick) {
  auto c = synth::Preset("portal_hum");
  auto s = c->samples();
  // The step across the loop point is no bigger than steps inside the clip.
  float biggestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
  // When the clip loops, back() is followed by front(), so a jump larger than the normal steps
  // would be heard as a click; the 1% allows for rounding.
  EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep * 1.01f);
  EXPECT_GT(Rms(std::vector<float>(s.end() - 2000, s.end())), 0.05) << "no fade-out at the loop point";
}

TEST(SynthToneTest, FrequencyAndSweep) {
  Buffer steady = synth::Tone(Wave::Sine, 440, 440, 1.0f);
  ASSERT_EQ(steady.samples.size(), size_t(synth::kSampleRate));
  // 440 cycles cross zero twice each, giving 880; the margin of 2 covers the two ends.
  EXPECT_NEAR(ZeroCrossings(steady.samples, 0, steady.samples.size()), 880, 2);

  // Exponential sweep 100 -> 400 Hz: the second half covers twice the cycles of the first
  // (a linear sweep would give 1.86).
  Buffer sweep = synth::Tone(Wave::Sine, 100, 400, 1.0f);
  const size_t half = sweep.samples.size() / 2;
  const double first = ZeroCrossings(sweep.samples, 0, half);
  const double second = ZeroCrossings(sweep.samples, half, sweep.samples.size());
  // The pitch is 100 * 4^t, so the first half holds 100 * (2 - 1) / ln 4 = 72.1 cycles, or 144.3
  // crossings, and the second 100 * (4 - 2) / ln 4 = 144.3 cycles, or 288.5 crossings.
  EXPECT_NEAR(first, 2 * 100 / std::log(4.0), 2);
  EXPECT_NEAR(second / first, 2.0, 0.04);
}

TEST(SynthToneTest, WaveShapesStartAtZeroAndStayInRange) {
  struct Case {
    Wave wave;
    const char* name;
  };
  for (Case c : {Case{Wave::Sine, "sine"}, Case{Wave::Triangle, "triangle"}, Case{Wave::Saw, "saw"}}) {
    SCOPED_TRACE(c.name);
    Buffer b = synth::Tone(c.wave, 100, 100, 0.1f);
    EXPECT_FLOAT_EQ(b.samples[0], 0.0f);
    float lo = 0, hi = 0;
    for (float s : b.samples) lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_NEAR(lo, -1, 0.01);
    EXPECT_NEAR(hi, 1, 0.01);
    EXPECT_NEAR(ZeroCrossings(b.samples, 0, b.samples.size()), 20, 1);
  }
  Buffer sq = synth::Tone(Wave::Square, 100, 100, 0.1f);
  for (float s : sq.samples) ASSERT_EQ(std::fabs(s), 1.0f);
  EXPECT_NEAR(ZeroCrossings(sq.samples, 0, sq.samples.size()), 20, 1);
  // Triangle is a quarter period from 0 to 1.
  Buffer tri = synth::Tone(Wave::Triangle, 100, 100, 0.1f, 4000);
  // At 4000 Hz a 100 Hz period is 40 samples, so the peak falls on sample 10 and half height on
  // sample 5.
  EXPECT_NEAR(tri.samples[10], 1.0f, 1e-4);
  EXPECT_NEAR(tri.samples[5], 0.5f, 1e-4);
}

TEST(SynthNoiseTest, SeededWhiteAndPink) {
  for (auto color : {synth::NoiseColor::White, synth::NoiseColor::Pink}) {
    Buffer a = synth::MakeNoise(color, 0.5f, 7);
    Buffer b = synth::MakeNoise(color, 0.5f, 7);
    Buffer c = synth::MakeNoise(color, 0.5f, 8);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    for (float s : a.samples) ASSERT_TRUE(s >= -1 && s <= 1);
    EXPECT_GT(Rms(a.samples), 0.1);
  }
  Buffer white = synth::MakeNoise(synth::NoiseColor::White, 1.0f, 3);
  double mean = 0;
  for (float s : white.samples) mean += s;
  EXPECT_NEAR(mean / white.samples.size(), 0.0, 0.01);
  // Values uniform in -1..1 have variance 1/3, hence an RMS of about 0.577.
  EXPECT_NEAR(Rms(white.samples), 1 / std::sqrt(3.0), 0.01) << "uniform in -1..1";

  // Pink noise has most of its energy low: successive samples differ far less, relative
  // to its level, than white noise's do.
  Buffer pink = synth::MakeNoise(synth::NoiseColor::Pink, 1.0f, 3);
  // RMS of the steps between neighbouring samples divided by the RMS of the samples, so that the
  // noises' different levels cancel out.
  auto roughness = [](const Buffer& b) {
    std::vector<float> d;
    for (size_t i = 1; i < b.samples.size(); ++i) d.push_back(b.samples[i] - b.samples[i - 1]);
    return Rms(d) / Rms(b.samples);
  };
  // The difference of two independent samples has twice the variance of one, so white noise gives
  // sqrt(2), about 1.41; the pink limit below is then about 0.85.
  EXPECT_NEAR(roughness(white), std::sqrt(2.0), 0.05);
  EXPECT_LT(roughness(pink), 0.6 * roughness(white));
}

TEST(SynthEnvelopeTest, AttackDecaySustainRelease) {
  // With a curve of 1 the stages are straight lines, so the levels below can be worked out by
  // hand: 0.2 s is midway through the decay, 1 - 0.5 * 0.5 = 0.75, and 0.999 s leaves 0.001 s of
  // the 0.4 s release, 0.5 * 0.0025 = 0.00125. Times outside the sound give 0.
  const Envelope env{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.4f, .curve = 1};
  struct Point {
    float t, level;
  };
  // A 1 s sound: release begins at 0.6 s.
  for (Point p : {Point{0, 0}, Point{0.05f, 0.5f}, Point{0.1f, 1}, Point{0.2f, 0.75f}, Point{0.3f, 0.5f},
                  Point{0.5f, 0.5f}, Point{0.6f, 0.5f}, Point{0.8f, 0.25f}, Point{0.999f, 0.00125f},
                  Point{1, 0}, Point{-0.1f, 0}, Point{1.5f, 0}}) {
    EXPECT_NEAR(env.At(p.t, 1.0f), p.level, 1e-4) << "t=" << p.t;
  }
  // Too short for the whole shape: the release starts at 0.1 s from the attack's peak.
  EXPECT_NEAR(env.At(0.1f, 0.5f), 1.0f, 1e-4);
  EXPECT_NEAR(env.At(0.3f, 0.5f), 0.5f, 1e-4);
  // Release from midway up the attack.
  EXPECT_NEAR(env.At(0.05f, 0.45f), 0.5f, 1e-4);
  // The release starts at 0.05 s from the level reached there, 0.5; 0.2 s later, halfway through,
  // it is down to 0.25.
  EXPECT_NEAR(env.At(0.25f, 0.45f), 0.25f, 1e-4);

  // A curve above 1 falls faster at first: (1 - u)^3 at half the decay.
  const Envelope punchy{.attack = 0, .decay = 1, .sustain = 0, .release = 0, .curve = 3};
  EXPECT_NEAR(punchy.At(0, 2), 1.0f, 1e-6);
  EXPECT_NEAR(punchy.At(0.5f, 2), 0.125f, 1e-4);

  // At 1000 Hz sample i lies at i ms and the sound lasts 1 s, so shaping a buffer of ones leaves
  // the envelope itself in the samples.
  Buffer ones{1000, std::vector<float>(1000, 1.0f)};
  synth::Shape(ones, env);
  for (size_t i : {0u, 50u, 100u, 200u, 500u, 800u, 999u})
    EXPECT_NEAR(ones.samples[i], env.At(i / 1000.0f, 1), 1e-6);
}

TEST(SynthFilterTest, LowPassPassesLowsAndCutsHighs) {
  // Gives the filter's gain for one tone: the output RMS over sqrt(0.5), the RMS of the full-scale
  // sine that went in. The first half is left out because the filter is still settling there.
  auto filtered = [](float toneHz, float cutoffHz) {
    Buffer b = synth::Tone(Wave::Sine, toneHz, toneHz, 0.5f);
    synth::LowPass(b, cutoffHz);
    return Rms(b.samples, b.samples.size() / 2) / std::sqrt(0.5);  // settled gain
  };
  EXPECT_NEAR(filtered(50, 2000), 1.0, 0.01);
  EXPECT_NEAR(filtered(500, 500), std::sqrt(0.5), 0.03) << "-3 dB at the cutoff";
  EXPECT_LT(filtered(8000, 200), 0.04);
  // Two poles cut harder than one.
  Buffer one = synth::Tone(Wave::Sine, 4000, 4000, 0.5f), two = one;
  // The tone is ten times the cutoff, so one pole leaves about a tenth and two about a hundredth;
  // the second is then near 0.1 of the first, within the 0.2 limit.
  synth::LowPass(one, 400, 400, 1);
  synth::LowPass(two, 400, 400, 2);
  EXPECT_LT(Rms(two.samples, 10000), 0.2 * Rms(one.samples, 10000));
}

TEST(SynthCombineTest, MixConcatResampleAndClip) {
  // A gain of 0.5 makes the layer add 0.25. Samples 80 to 99 hold base plus layer, 0.5; samples
  // 100 to 129 lie past the old end and hold the layer alone, 0.25.
  Buffer base{1000, std::vector<float>(100, 0.25f)};
  Buffer layer{1000, std::vector<float>(50, 0.5f)};
  synth::Mix(base, layer, 0.5f, 0.08f);  // starts at sample 80, runs to 130
  ASSERT_EQ(base.samples.size(), 130u);
  EXPECT_FLOAT_EQ(base.samples[79], 0.25f);
  EXPECT_FLOAT_EQ(base.samples[80], 0.5f);
  EXPECT_FLOAT_EQ(base.samples[99], 0.5f);
  EXPECT_FLOAT_EQ(base.samples[100], 0.25f);
  EXPECT_FLOAT_EQ(base.samples[129], 0.25f);

  // A layer at another rate keeps its length in seconds.
  Buffer slow{500, std::vector<float>(50, 1.0f)};
  Buffer target{1000, {}};
  synth::Mix(target, slow);
  EXPECT_EQ(target.samples.size(), 100u);

  Buffer ramp{100, {0, 1, 2, 3}};
  // Sample i of the result is read at source position i / 2 by linear interpolation. The last, at
  // 3.5, lies between 3 and the silence past the end, giving 1.5.
  Buffer up = synth::Resample(ramp, 200);
  EXPECT_EQ(up.samples, (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 1.5f}));

  Buffer joined = synth::Concat({Buffer{100, {1, 2}}, Buffer{100, {3}}, Buffer{50, {4}}});
  EXPECT_EQ(joined.sampleRate, 100);
  EXPECT_EQ(joined.samples, (std::vector<float>{1, 2, 3, 4, 2}));

  auto clip = synth::MakeClip("loud", Buffer{8000, {2.0f, -3.0f, 0.5f, NAN}});
  EXPECT_EQ(clip->name(), "loud");
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
  EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()),
            (std::vector<float>{1.0f, -1.0f, 0.5f, 0.0f}));
}

TEST(AudioClipsTest, PresetsAreMadeOnceAndRegisteredClipsWin) {
  // The cache outlives a single test, so clips left by earlier ones are dropped first.
  AudioClips::Clear();
  auto a = AudioClips::Get("pop");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AudioClips::Get("pop"), a) << "cached";
  EXPECT_EQ(AudioClips::Get("nope"), nullptr);
  EXPECT_TRUE(AudioClips::Exists("zap"));
  EXPECT_FALSE(AudioClips::Exists("nope"));

  auto mine = AudioClip::Make("pop", 1000, std::vector<float>(10, 0.1f));
  AudioClips::Register(mine);
  EXPECT_EQ(AudioClips::Get("pop"), mine);
  EXPECT_EQ(a->sampleCount(), synth::Preset("pop")->sampleCount()) << "holders of the old clip keep it";
  AudioClips::Register(AudioClip::Make("", 1000, {}));
  EXPECT_FALSE(AudioClips::Exists(""));
  AudioClips::Clear();
  // mine is still held here, so no new clip can be given its address and make this comparison
  // misleading.
  EXPECT_NE(AudioClips::Get("pop"), mine);
}

}  // namespace
}  // namespace engine

namespace engine::synth {
namespace {

TEST(SynthLazyClipTest, SamplesAreMadeOnceOnFirstUseAndMatchAClipMadeAtOnce) {
  int made = 0, measured = 0;
  // Counts measuring runs and real runs apart, since the same function serves both. The counters
  // are captured by reference and must outlive the clip's use of them.
  auto make = [&made, &measured] {
    ++(Measuring() ? measured : made);
    Buffer b = Tone(Wave::Sine, 440, 880, 0.1f);
    Gain(b, 3);  // clipped like any clip
    return b;
  };
  std::shared_ptr<const AudioClip> lazy = MakeLazyClip("lazy", make);
  EXPECT_EQ(made, 0) << "nothing is synthesised before the clip is used";
  EXPECT_EQ(measured, 1) << "its length is measured once";
  EXPECT_EQ(lazy->name(), "lazy");
  std::shared_ptr<const AudioClip> eager = MakeClip("eager", make());
  // Making the eager clip called make directly and counted one; the count starts again so that it
  // covers the lazy clip alone.
  made = 0;
  EXPECT_DOUBLE_EQ(lazy->length(), eager->length());
  EXPECT_EQ(lazy->sampleRate(), kSampleRate);
  EXPECT_EQ(made, 0) << "the length and rate are known without the samples";
  ASSERT_EQ(lazy->sampleCount(), eager->sampleCount());
  EXPECT_TRUE(std::equal(lazy->samples().begin(), lazy->samples().end(), eager->samples().begin()));
  EXPECT_EQ(lazy->sampleRate(), kSampleRate);
  EXPECT_EQ(made, 1) << "made once";

  // Presets come the same way: nothing made until heard.
  std::shared_ptr<const AudioClip> pop = Preset("pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_GT(pop->length(), 0);
}

TEST(SynthLazyClipTest, AClipOfKnownLengthIsMadeOnlyWhenItsSamplesAreRead) {
  struct Case {
    float seconds;  // what the maker makes
    size_t declared;
  };
  // Made as declared, made short (padded with silence), made long (cut).
  for (const Case c : {Case{0.1f, 2205}, Case{0.05f, 2205}, Case{0.2f, 2205}}) {
    int made = 0;
    // Counts measuring runs too, unlike the maker in the test above, so a count of 0 shows that a
    // clip with a declared length isn't measured either.
    auto make = [&made, c] {
      ++made;
      return Tone(Wave::Sine, 440, 440, c.seconds, 22050);
    };
    std::shared_ptr<const AudioClip> clip = MakeLazyClip("known", 22050, c.declared, make);
    EXPECT_DOUBLE_EQ(clip->length(), 0.1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->sampleCount(), c.declared);
    EXPECT_EQ(made, 0) << "rate and length are read without making the samples";
    ASSERT_EQ(clip->samples().size(), c.declared);
    EXPECT_EQ(made, 1);
    const Buffer full = Tone(Wave::Sine, 440, 440, c.seconds, 22050);
    const size_t same = std::min(full.samples.size(), c.declared);
    EXPECT_TRUE(std::equal(full.samples.begin(), full.samples.begin() + static_cast<long>(same),
                           clip->samples().begin()));
    for (size_t i = same; i < c.declared; ++i) EXPECT_EQ(clip->samples()[i], 0.0f) << i;
    EXPECT_EQ(clip->length(), 0.1);
    EXPECT_EQ(made, 1);
  }
}

// The music is made on a thread of its own while the main thread and the sound device's
// thread may ask for the same clip: whoever asks first makes it, the others wait for it,
// and every thread reads the finished samples.
TEST(SynthLazyClipTest, ThreadsAskingAtOnceMakeTheSamplesOnceAndAllReadThem) {
  constexpr int kThreads = 4;
  const Buffer reference = Tone(Wave::Saw, 220, 440, 0.2f, 22050);
  const size_t count = reference.samples.size();
  for (const bool shapeKnown : {false, true}) {
    SCOPED_TRACE(shapeKnown ? "rate and length known" : "rate and length made with the samples");
    std::atomic<int> made{0};
    auto make = [&made] {
      // Only real runs count, because the overload without a length measures the sound first. The
      // counter is atomic because any of the threads may do the making.
      if (!Measuring()) made.fetch_add(1);
      return Tone(Wave::Saw, 220, 440, 0.2f, 22050);
    };
    std::shared_ptr<const AudioClip> clip =
        shapeKnown ? MakeLazyClip("shared", 22050, count, make) : MakeLazyClip("shared", make);
    struct Seen {
      const float* data = nullptr;
      size_t size = 0;
      double length = 0;
      double sum = 0;
    };
    Seen seen[kThreads];
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Half ask for the length first (which makes the samples when it is not known),
        // half go straight to the samples.
        seen[t].length = t % 2 ? clip->length() : 0;
        const std::span<const float> s = clip->samples();
        seen[t].data = s.data();
        seen[t].size = s.size();
        seen[t].sum = std::accumulate(s.begin(), s.end(), 0.0);
        if (t % 2 == 0) seen[t].length = clip->length();
      });
    // Joining comes before the checks: it ends the writes to seen and makes them visible here.
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(made.load(), 1);
    const double sum = std::accumulate(clip->samples().begin(), clip->samples().end(), 0.0);
    // Zeros from a measuring run would sum to 0, so this tells real samples from them.
    EXPECT_NE(sum, 0.0);
    for (int t = 0; t < kThreads; ++t) {
      // The same address in each thread shows they read one shared set of samples, not copies.
      EXPECT_EQ(seen[t].data, clip->samples().data()) << "thread " << t;
      EXPECT_EQ(seen[t].size, count) << "thread " << t;
      EXPECT_DOUBLE_EQ(seen[t].length, 0.2) << "thread " << t;
      EXPECT_EQ(seen[t].sum, sum) << "thread " << t;
    }
  }
}

}  // namespace
}  // namespace engine::synth
