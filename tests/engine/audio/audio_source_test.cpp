#include "engine/audio/audio_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const AudioClip> Clip(double seconds, int rate = 44100) {
  return AudioClip::Make("test", rate, std::vector<float>(static_cast<size_t>(seconds * rate + 0.5), 0.25f));
}

// Plays its source in Start and records the frame on which the sound is first seen over.
class PlayInStart : public Component {
 public:
  int framesPlaying = 0;
  bool ended = false;

 protected:
  void Start() override { GetComponent<AudioSource>()->Play(); }
  void Update() override {
    if (ended) return;
    if (GetComponent<AudioSource>()->isPlaying())
      ++framesPlaying;
    else
      ended = true;
  }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  Engine engine;
  AudioSystem& audio() { return *engine.audio(); }
  AudioSource* MakeSource(double seconds, float pitch = 1, bool loop = false, const char* name = "speaker") {
    GameObject* o = engine.CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(Clip(seconds));
    s->SetPitch(pitch);
    s->SetLoop(loop);
    return s;
  }
  // Frames run until the source stops (capped).
  int FramesUntilStopped(AudioSource* s, float dt, int cap = 10000) {
    int n = 0;
    while (s->isPlaying() && n < cap) {
      engine.Frame(dt);
      ++n;
    }
    return n;
  }
};

TEST_F(AudioSourceTest, PlayingFollowsUnscaledTimeTimesPitch) {
  ASSERT_NE(engine.audio(), nullptr);
  EXPECT_FALSE(audio().hasDevice()) << "headless engines have no sound device";
  struct Case {
    const char* name;
    double clipSeconds;
    float pitch;
    float dt;
    float timeScale;
    int frames;  // frames after Play until isPlaying reads false
  };
  const Case cases[] = {
      {"0.5 s at pitch 2 lasts 0.25 s", 0.5, 2, kFrame, 1, 15},
      {"time scale 0 does not hold the clock", 0.5, 2, kFrame, 0, 15},
      {"time scale 3 does not speed it", 0.5, 2, kFrame, 3, 15},
      {"pitch 1", 0.5, 1, kFrame, 1, 30},
      {"pitch 0.5 lasts twice as long", 0.2, 0.5f, 0.05f, 1, 8},
      {"a frame longer than the clip", 0.1, 1, 0.25f, 1, 1},
      {"shorter than one frame", 0.001, 1, kFrame, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.time().SetTimeScale(c.timeScale);
    AudioSource* s = MakeSource(c.clipSeconds, c.pitch);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilStopped(s, c.dt), c.frames);
    EXPECT_EQ(s->time(), 0.0) << "a sound that ended reads 0";
  }
}

TEST_F(AudioSourceTest, PlayheadAdvancesEachFrame) {
  AudioSource* s = MakeSource(1.0, 1.5f);
  s->Play();
  engine.RunFrames(10, 0.02f);
  EXPECT_NEAR(s->time(), 0.3, 1e-6);
  s->SetPitch(0.5f);
  engine.RunFrames(10, 0.02f);
  EXPECT_NEAR(s->time(), 0.4, 1e-6);
  s->SetPitch(0);
  engine.RunFrames(100, 0.02f);
  EXPECT_TRUE(s->isPlaying()) << "pitch 0 holds the sound";
  EXPECT_NEAR(s->time(), 0.4, 1e-6);
}

TEST_F(AudioSourceTest, ASoundStartedDuringAFrameCountsFromThatFrame) {
  // Played in Start of the first frame: 0.25 s at 1/60 s is 15 further frames, so its
  // Update sees it playing on frames 1..15 and over on frame 16.
  GameObject* o = engine.CreateObject("player");
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(Clip(0.5));
  s->SetPitch(2);
  auto* probe = o->AddComponent<PlayInStart>();
  engine.RunFrames(15, kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(probe->ended);
  engine.Frame(kFrame);
  EXPECT_FALSE(s->isPlaying());
  engine.Frame(kFrame);
  EXPECT_TRUE(probe->ended);
  EXPECT_EQ(probe->framesPlaying, 16);
}

TEST_F(AudioSourceTest, LoopingNeverStops) {
  AudioSource* s = MakeSource(0.1, 1.7f, /*loop=*/true);
  s->Play();
  for (int i = 0; i < 600; ++i) {
    engine.Frame(kFrame);
    ASSERT_TRUE(s->isPlaying()) << "frame " << i;
    ASSERT_GE(s->time(), 0.0);
    ASSERT_LT(s->time(), 0.1);
  }
  // 10 s × 1.7 = 170 loops of 0.1 s, plus whatever is left over.
  EXPECT_NEAR(s->time(), std::fmod(600 * double(kFrame) * 1.7, 0.1), 1e-4);
  // Turning loop off lets it run out at its next end.
  s->SetLoop(false);
  EXPECT_LE(FramesUntilStopped(s, kFrame), 4);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopPlayAgainAndClipChanges) {
  AudioSource* s = MakeSource(1.0);
  s->Play();
  engine.RunFrames(20, kFrame);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  engine.RunFrames(5, kFrame);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio().playingSources().empty());

  // Play restarts from the beginning, also while playing.
  s->Play();
  engine.RunFrames(30, kFrame);
  EXPECT_NEAR(s->time(), 0.5, 1e-5);
  s->Play();
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_EQ(FramesUntilStopped(s, kFrame), 60);

  // A new clip stops the old one; setting the same clip again does not.
  s->Play();
  s->SetClip(s->clip());
  EXPECT_TRUE(s->isPlaying());
  s->SetClip(Clip(0.3));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_EQ(FramesUntilStopped(s, kFrame), 18);

  // No clip: Play does nothing.
  s->SetClip(nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStops) {
  AudioSource* a = MakeSource(1.0, 1, true, "a");
  a->Play();
  engine.Frame(kFrame);
  a->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  a->SetEnabled(true);
  engine.RunFrames(3, kFrame);
  EXPECT_FALSE(a->isPlaying()) << "enabling again does not resume";

  GameObject* parent = engine.CreateObject("parent");
  AudioSource* b = MakeSource(1.0, 1, true, "b");
  b->transform().SetParent(&parent->transform());
  b->Play();
  parent->SetActive(false);
  EXPECT_FALSE(b->isPlaying()) << "deactivating a parent stops it";
  parent->SetActive(true);
  EXPECT_FALSE(b->isPlaying());

  AudioSource* c = MakeSource(1.0, 1, true, "c");
  c->Play();
  ASSERT_EQ(audio().playingSources().size(), 1u);
  engine.Destroy(&c->gameObject());
  engine.Frame(kFrame);
  EXPECT_TRUE(audio().playingSources().empty()) << "a destroyed source leaves the audio clock";
  engine.RunFrames(3, kFrame);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveOrDisabledSourceIsRefused) {
  LogCapture log;
  AudioSource* s = MakeSource(1.0);
  s->gameObject().SetActive(false);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  s->SetEnabled(false);
  s->PlayOneShot(Clip(0.2));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.CountPrefix("Audio: speaker: cannot play \"test\""), 2);
  EXPECT_TRUE(audio().playingSources().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  GameObject* o = engine.CreateObject("jingle");
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(Clip(0.5));
  s->SetPlayOnAwake(true);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  engine.RunFrames(10, kFrame);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0) << "from the start again";
}

TEST_F(AudioSourceTest, PauseHoldsThePlayhead) {
  AudioSource* s = MakeSource(1.0);
  s->Play();
  engine.RunFrames(12, kFrame);
  s->Pause();
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  engine.RunFrames(200, kFrame);
  EXPECT_NEAR(s->time(), 0.2, 1e-5);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(FramesUntilStopped(s, kFrame), 48);
  s->Pause();
  EXPECT_FALSE(s->isPaused()) << "nothing to pause";
}

TEST_F(AudioSourceTest, SetTimeMovesThePlayhead) {
  AudioSource* s = MakeSource(1.0);
  s->Play();
  s->SetTime(0.75);
  EXPECT_EQ(FramesUntilStopped(s, kFrame), 15);
  s->SetTime(-3);
  EXPECT_EQ(s->time(), 0.0);
  s->SetTime(5);
  EXPECT_LT(s->time(), 1.0);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndCountAsPlaying) {
  AudioSource* s = MakeSource(0.1);
  s->SetPitch(2);
  s->PlayOneShot(Clip(0.5), 0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  std::vector<AudioMixer::Voice> voices;
  audio().CollectVoices(voices);
  ASSERT_EQ(voices.size(), 2u);
  engine.RunFrames(3, kFrame);  // the clip (0.05 s at pitch 2) is over
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_TRUE(s->isPlaying()) << "the one-shot still sounds";
  EXPECT_EQ(FramesUntilStopped(s, kFrame), 12);  // 0.25 s in all

  s->PlayOneShot(Clip(0.5));
  s->PlayOneShot(nullptr);
  s->Stop();
  EXPECT_FALSE(s->isPlaying()) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, VoicesCarryVolumeGroupAndMasterGains) {
  AudioSource* sfx = MakeSource(1.0, 1.25f);
  sfx->SetVolume(0.5f);
  AudioSource* music = MakeSource(2.0, 1, true, "music");
  music->SetGroup(AudioGroup::Music);
  music->SetVolume(3);  // clamped
  EXPECT_EQ(music->volume(), 1.0f);
  sfx->Play();
  music->Play();
  sfx->PlayOneShot(Clip(1.0), 0.5f);
  audio().SetMasterVolume(0.8f);
  audio().SetGroupVolume(AudioGroup::Music, 0.5f);
  audio().SetGroupVolume(AudioGroup::Sfx, 2);  // clamped
  engine.RunFrames(6, 0.05f);

  std::vector<AudioMixer::Voice> voices;
  audio().CollectVoices(voices);
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f * 1 * 0.8f);
  EXPECT_FLOAT_EQ(voices[0].rate, 1.25f);
  EXPECT_NEAR(voices[0].start, 0.375, 1e-6) << "the playhead";
  EXPECT_FALSE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[1].gain, 0.25f * 0.8f) << "one-shot: its scale × the source volume";
  EXPECT_FLOAT_EQ(voices[2].gain, 1 * 0.5f * 0.8f);
  EXPECT_TRUE(voices[2].loop);

  // Ids stay put while a voice plays on (the device keeps its position) and change when
  // it restarts or resumes.
  const uint64_t id = voices[0].id;
  engine.Frame(kFrame);
  voices.clear();
  audio().CollectVoices(voices);
  EXPECT_EQ(voices[0].id, id);
  sfx->Pause();
  voices.clear();
  audio().CollectVoices(voices);
  ASSERT_EQ(voices.size(), 1u) << "a paused source is silent";
  sfx->UnPause();
  voices.clear();
  audio().CollectVoices(voices);
  EXPECT_NE(voices[0].id, id);
}

// A small window-mode engine on SDL's dummy drivers (whose audio callback runs on a
// thread of its own like a real device's).
EngineConfig WindowConfig() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window or speaker, even on a desktop
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EngineConfig config;
  config.headless = false;
  config.windowWidth = 160;
  config.windowHeight = 100;
  return config;
}

// The same clock with a sound device: the mixer renders while the main thread publishes.
TEST(AudioDeviceTest, WindowModeMixesOnTheDeviceAndKeepsTheSameClock) {
  Engine engine(WindowConfig());
  AudioSystem& audio = *engine.audio();
  EXPECT_FALSE(audio.hasDevice()) << "the device is opened beside the start, never while the engine is made";
  audio.WaitForDevice();
  if (!audio.hasDevice()) GTEST_SKIP() << "no audio driver here";
  EXPECT_GT(audio.deviceSampleRate(), 0);
  EXPECT_GE(audio.deviceChannels(), 1);

  GameObject* o = engine.CreateObject("speaker");
  auto* once = o->AddComponent<AudioSource>();
  once->SetClip(Clip(0.5));
  once->SetPitch(2);
  auto* hum = o->AddComponent<AudioSource>();
  hum->SetClip(Clip(0.1));
  hum->SetLoop(true);
  once->Play();
  hum->Play();
  engine.Frame(kFrame);
  EXPECT_EQ(audio.deviceVoiceCount(), 2u);
  int frames = 1;
  while (once->isPlaying() && frames < 1000) {
    engine.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 15) << "the device does not change the clock";
  EXPECT_EQ(audio.deviceVoiceCount(), 1u);
  EXPECT_TRUE(hum->isPlaying());
  hum->Stop();
  engine.Frame(kFrame);
  EXPECT_EQ(audio.deviceVoiceCount(), 0u);

  // The device's thread mixes what the main thread publishes: a sound held at its start
  // by frames that take no time is run to its end by the device alone, while the main
  // thread goes on publishing and asking.
  once->Play();
  engine.Frame(0);
  ASSERT_EQ(audio.deviceVoiceCount(), 1u);
  for (int wait = 0; wait < 20000 && audio.deviceSoundingCount() > 0; ++wait) {
    engine.Frame(0);
    SDL_Delay(1);
  }
  EXPECT_EQ(audio.deviceSoundingCount(), 0u) << "the device mixed the sound to its end";
  EXPECT_EQ(audio.deviceVoiceCount(), 1u);
  EXPECT_TRUE(once->isPlaying()) << "the clock, which no frame moved, still plays it";
}

// A lazy clip of known length (the music) is made on the main thread by the frame that
// first hands it to the device, never by the device's callback.
TEST(AudioDeviceTest, ALazyClipIsMadeOnTheMainThreadBeforeTheDeviceMixesIt) {
  Engine engine(WindowConfig());
  AudioSystem& audio = *engine.audio();
  audio.WaitForDevice();
  if (!audio.hasDevice()) GTEST_SKIP() << "no audio driver here";
  std::atomic<int> made{0};
  std::thread::id maker;
  auto clip = AudioClip::MakeLazy("lazy", 22050, 2205, [&] {
    maker = std::this_thread::get_id();
    made.fetch_add(1);
    return AudioClip::Samples{22050, std::vector<float>(2205, 0.25f)};
  });
  auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  EXPECT_EQ(made.load(), 0) << "playing needs only the length";
  engine.Frame(kFrame);
  ASSERT_EQ(made.load(), 1) << "made by the frame that publishes it";
  EXPECT_EQ(maker, std::this_thread::get_id());
  EXPECT_EQ(audio.deviceVoiceCount(), 1u);
}

}  // namespace
}  // namespace engine
