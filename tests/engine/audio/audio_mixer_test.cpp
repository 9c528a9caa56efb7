/*
 * Checks the mixing in two layers. MixVoices is called directly on voices that carry their own
 * cursor, for gain, resampling, looping and ending. AudioMixer is then driven through Publish and
 * Render, where a voice's id decides whether it continues or starts. Most cases run at 1000
 * samples a second, so one millisecond is one sample.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Sample i has the value 0.1 * i, so an output value tells which position was read: 0.15 lies half
// way between samples 1 and 2. Samples after the tenth exceed 1, so tests that reach them lower
// the gain to stay clear of the clamp.
std::shared_ptr<const AudioClip> Ramp(int n, int rate = 1000) {
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = 0.1f * i;
  return AudioClip::Make("ramp", rate, std::move(s));
}
std::shared_ptr<const AudioClip> Constant(float value, int n, int rate = 1000) {
  return AudioClip::Make("constant", rate, std::vector<float>(n, value));
}

std::vector<float> Mix(std::vector<MixVoice>& voices, size_t frames, int channels = 1, int rate = 1000) {
  std::vector<float> out(frames * channels, 99.0f);  // overwritten, never added to
  MixVoices(voices, out, channels, rate);
  return out;
}

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "sample " << i;
}

TEST(MixVoicesTest, GainsSumAndClamp) {
  auto half = Constant(0.5f, 100);
  std::vector<MixVoice> voices{{.clip = half.get(), .gain = 0.5f}, {.clip = half.get(), .gain = 0.3f}};
  ExpectSamples(Mix(voices, 3), {0.4f, 0.4f, 0.4f});

  auto loud = Constant(0.9f, 100);
  std::vector<MixVoice> hot{{.clip = loud.get()}, {.clip = loud.get()}, {.clip = half.get(), .gain = -4}};
  // The clamp comes after the whole sum: 0.9 + 0.9 - 4 * 0.5 = -0.2. Clamping after each voice
  // would give 1 - 2 = -1.
  ExpectSamples(Mix(hot, 1), {-0.2f});
  hot.pop_back();
  ExpectSamples(Mix(hot, 1), {1.0f});

  // Stereo: the mono mix on both channels, interleaved.
  std::vector<MixVoice> one{{.clip = half.get()}};
  ExpectSamples(Mix(one, 2, 2), {0.5f, 0.5f, 0.5f, 0.5f});
}

TEST(MixVoicesTest, PitchAndSampleRatesResampleWithInterpolation) {
  struct Case {
    const char* name;
    float rate;
    int clipRate;
    int outRate;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"as is", 1, 1000, 1000, {0, 0.1f, 0.2f, 0.3f}},
      {"pitch 2 skips", 2, 1000, 1000, {0, 0.2f, 0.4f, 0.6f}},
      {"pitch 0.5 interpolates", 0.5f, 1000, 1000, {0, 0.05f, 0.1f, 0.15f}},
      {"clip at half the output rate", 1, 500, 1000, {0, 0.05f, 0.1f, 0.15f}},
      {"pitch 2 of a half-rate clip", 2, 500, 1000, {0, 0.1f, 0.2f, 0.3f}},
      {"pitch 1.5 on a 48 kHz device", 1.5f, 48000, 48000, {0, 0.15f, 0.3f, 0.45f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = Ramp(50, c.clipRate);
    std::vector<MixVoice> v{{.clip = clip.get(), .rate = c.rate}};
    ExpectSamples(Mix(v, 4, 1, c.outRate), c.want);
    // The cursor counts clip samples and moves by rate * clipRate / outRate per output frame.
    // Pitch 2 of a 500 Hz clip at 1000 Hz moves by 1, so four frames leave it at 4.
    EXPECT_NEAR(v[0].cursor, 4 * c.rate * c.clipRate / double(c.outRate), 1e-9);
    EXPECT_FALSE(v[0].finished);
  }
}

TEST(MixVoicesTest, EndAndLoopWrap) {
  auto clip = Ramp(4);  // 0, .1, .2, .3
  // Without loop: the last sample fades toward silence, then the voice is finished.
  std::vector<MixVoice> once{{.clip = clip.get(), .rate = 0.5f}};
  // The eighth frame reads position 3.5, half way from the last sample 0.3 to silence, hence 0.15.
  ExpectSamples(Mix(once, 10), {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.15f, 0, 0});
  EXPECT_TRUE(once[0].finished);
  ExpectSamples(Mix(once, 2), {0, 0});

  // With loop: wraps to the start, interpolating from the last sample into the first.
  std::vector<MixVoice> loop{{.clip = clip.get(), .rate = 0.5f, .loop = true}};
  ExpectSamples(Mix(loop, 10), {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.15f, 0, 0.05f});
  EXPECT_FALSE(loop[0].finished);
  // Ten steps of 0.5 reach 5, which wraps to 1 in a clip of four samples.
  EXPECT_NEAR(loop[0].cursor, 1.0, 1e-12);

  // Fast looping wraps more than once inside one buffer; a cursor past the end wraps too.
  std::vector<MixVoice> fast{{.clip = clip.get(), .cursor = 9, .rate = 3, .loop = true}};
  // The cursor 9 wraps to 1, and steps of 3 then read positions 0, 3 and 2.
  ExpectSamples(Mix(fast, 4), {0.1f, 0.0f, 0.3f, 0.2f});

  // A block continues where the previous one stopped.
  std::vector<MixVoice> split{{.clip = clip.get()}};
  ExpectSamples(Mix(split, 2), {0, 0.1f});
  ExpectSamples(Mix(split, 3), {0.2f, 0.3f, 0});
  EXPECT_TRUE(split[0].finished);
}

TEST(MixVoicesTest, SilentVoicesDoNotMove) {
  auto clip = Ramp(10);
  auto empty = AudioClip::Make("empty", 1000, {});
  std::vector<MixVoice> v{{.clip = clip.get(), .cursor = 3, .rate = 0},
                          {.clip = nullptr},
                          {.clip = empty.get()},
                          {.clip = clip.get(), .finished = true}};
  // A rate of 0 gives silence and does not hold the sample under the cursor. The null clip is
  // passed over, and the empty one ends at once.
  ExpectSamples(Mix(v, 3), {0, 0, 0});
  EXPECT_EQ(v[0].cursor, 3);
  EXPECT_TRUE(v[2].finished);
}

TEST(AudioMixerTest, PublishedVoicesKeepTheirPlaceByIdAndNewIdsStartAtTheirStart) {
  auto clip = Ramp(100);
  AudioMixer mixer(1000, 1);
  std::vector<float> out(3);

  std::vector<AudioMixer::Voice> set{{.id = 1, .clip = clip, .start = 0.01, .gain = 0.5f}};  // sample 10
  mixer.Publish(set);
  EXPECT_TRUE(set.empty()) << "the previous (empty) set is handed back";
  mixer.Render(out);
  ExpectSamples(out, {0.5f, 0.55f, 0.6f});

  // Same id, new gain and a different start: it carries on from the device position.
  set = {{.id = 1, .clip = clip, .start = 0.05, .gain = 0.5f},
         {.id = 2, .clip = clip, .start = 0.002, .gain = 0.5f}};
  mixer.Publish(set);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].id, 1u);
  // Publish swaps the sets, so the old voices and their clip references return to the caller, who
  // decides when to release them.
  EXPECT_EQ(clip.use_count(), 4) << "the old set, both new voices and `clip` share it";
  mixer.Render(out);
  // Id 1 goes on at sample 13, after the three frames already rendered, and ignores its new start
  // of 50. Id 2 is new and begins at sample 2.
  ExpectSamples(out, {0.5f * (1.3f + 0.2f), 0.5f * (1.4f + 0.3f), 0.5f * (1.5f + 0.4f)});

  // Dropping id 1 stops it; id 2 goes on.
  set = {{.id = 2, .clip = clip, .gain = 1}};
  mixer.Publish(set);
  mixer.Render(out);
  ExpectSamples(out, {0.5f, 0.6f, 0.7f});
  EXPECT_EQ(mixer.voiceCount(), 1u);

  // Publishing an empty set silences everything and returns the clips.
  set.clear();
  mixer.Publish(set);
  EXPECT_EQ(set.size(), 1u);
  set.clear();
  EXPECT_EQ(clip.use_count(), 1);
  mixer.Render(out);
  ExpectSamples(out, {0, 0, 0});
}

TEST(AudioMixerTest, AFinishedVoiceStaysFinishedWhileItsIdIsPublished) {
  auto clip = Ramp(2);
  AudioMixer mixer(1000, 2);
  std::vector<AudioMixer::Voice> set{{.id = 5, .clip = clip}};
  mixer.Publish(set);
  std::vector<float> out(8);
  mixer.Render(out);
  // Eight floats are four stereo frames: two samples of the clip, then silence.
  ExpectSamples(out, {0, 0, 0.1f, 0.1f, 0, 0, 0, 0});
  EXPECT_EQ(mixer.soundingCount(), 0u);
  set = {{.id = 5, .clip = clip}};
  mixer.Publish(set);
  mixer.Render(out);
  // Publishing id 5 again does not replay it; the mixer remembers that this voice has ended.
  ExpectSamples(out, std::vector<float>(8, 0.0f));
}

}  // namespace
}  // namespace engine
