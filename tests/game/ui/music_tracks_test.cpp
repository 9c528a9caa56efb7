// The music loops: whole bars long, the same samples every time, and no jump where the
// loop wraps round that is larger than the music's own steps.
#include "game/ui/music_tracks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clips.h"

namespace game {
namespace {

struct TrackCase {
  const char* name;
  std::shared_ptr<const engine::AudioClip> (*make)();
  double seconds;  // bars × 4 beats at the track's tempo
};

TEST(MusicTracksTest, LoopsAreWholeBarsDeterministicAndWrapWithoutAClick) {
  const TrackCase cases[] = {
      {MusicTracks::kMenuClip, &MusicTracks::MakeMenuMusic, 8 * 4 * 60.0 / 92},
      {MusicTracks::kGameClip, &MusicTracks::MakeGameMusic, 4 * 4 * 60.0 / 124},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_NEAR(clip->length(), c.seconds, 1.0 / MusicTracks::kSampleRate);
    auto s = clip->samples();
    ASSERT_GT(s.size(), 1000u);
    float peak = 0, maxStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      if (i > 0) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.8001f);
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    auto again = c.make();
    EXPECT_TRUE(std::equal(s.begin(), s.end(), again->samples().begin(), again->samples().end()));
    // The registered clip, made on first use, tells its length before it is made and then
    // holds the same samples.
    MusicTracks::Register();
    auto registered = engine::AudioClips::Get(c.name);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->sampleCount(), s.size());
    EXPECT_EQ(registered->sampleRate(), clip->sampleRate());
    EXPECT_TRUE(std::equal(s.begin(), s.end(), registered->samples().begin(), registered->samples().end()));
  }
}

}  // namespace
}  // namespace game
