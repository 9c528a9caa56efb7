// The music loops: whole bars long, the same samples every time, and no jump where the
// loop wraps round that is larger than the music's own steps.
#include "game/ui/music_tracks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clips.h"
#include "engine/platform/platform.h"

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
      {MusicTracks::kGameClip, [] { return MusicTracks::MakeGameMusic(); }, 4 * 4 * 60.0 / 124},
      {"gameMusic2", [] { return MusicTracks::MakeGameMusic(2); }, 4 * 4 * 60.0 / 112},
      {"gameMusic3", [] { return MusicTracks::MakeGameMusic(3); }, 4 * 4 * 60.0 / 132},
      {"gameMusic4", [] { return MusicTracks::MakeGameMusic(4); }, 4 * 4 * 60.0 / 104},
      {"gameMusic5", [] { return MusicTracks::MakeGameMusic(5); }, 4 * 4 * 60.0 / 140},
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

// The window's start prefetches the loops on a thread of its own, and the menu may play
// one at once: the main thread then waits for it (or makes it first) and hears the same
// samples as a loop made on the spot.
TEST(MusicTracksTest, PrefetchedLoopsHoldTheSameSamplesWhicheverThreadMakesThem) {
  engine::Platform own;  // loops registered afresh, none of them made yet
  MusicTracks::Register();
  MusicTracks::Prefetch();
  MusicTracks::PrefetchWorlds();
  const TrackCase cases[] = {
      {MusicTracks::kMenuClip, &MusicTracks::MakeMenuMusic, 0},
      {MusicTracks::kGameClip, [] { return MusicTracks::MakeGameMusic(); }, 0},
      {"gameMusic2", [] { return MusicTracks::MakeGameMusic(2); }, 0},
      {"gameMusic3", [] { return MusicTracks::MakeGameMusic(3); }, 0},
      {"gameMusic4", [] { return MusicTracks::MakeGameMusic(4); }, 0},
      {"gameMusic5", [] { return MusicTracks::MakeGameMusic(5); }, 0},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefetched = engine::AudioClips::Get(c.name);
    ASSERT_TRUE(prefetched);
    const std::span<const float> s = prefetched->samples();
    auto fresh = c.make();
    ASSERT_GT(s.size(), 1000u);
    EXPECT_TRUE(std::equal(s.begin(), s.end(), fresh->samples().begin(), fresh->samples().end()));
  }
}

TEST(MusicTracksTest, EachSceneBelongsToItsWorldByName) {
  const std::pair<const char*, int> cases[] = {{"GreenOverWorld", 1},
                                               {"G-3", 1},
                                               {"BlueOverWorld", 2},
                                               {"B-1", 2},
                                               {"PurpleOverWorld", 3},
                                               {"P-12-2", 3},
                                               {"WhiteOverWorld", 4},
                                               {"W-1", 4},
                                               {"RedOverWorld", 5},
                                               {"R-4-2", 5},
                                               {"MainMenu", 0},
                                               {"Practice", 0},
                                               {"Practice Pieces", 0},
                                               {"Splash", 0},
                                               {"Demo", 0},
                                               {"", 0},
                                               {"X-1", 0}};
  for (const auto& [scene, world] : cases) EXPECT_EQ(MusicTracks::WorldOfScene(scene), world) << scene;
  EXPECT_EQ(MusicTracks::GameClipForWorld("gameMusic", 1), "gameMusic");
  EXPECT_EQ(MusicTracks::GameClipForWorld("gameMusic", 4), "gameMusic4");
}

}  // namespace
}  // namespace game
