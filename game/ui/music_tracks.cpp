#include "game/ui/music_tracks.h"

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/synth.h"

namespace game {

namespace synth = engine::synth;

namespace {

constexpr int kRate = MusicTracks::kSampleRate;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Hz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A loop under construction: layers are mixed in at beat positions, and whatever rings on
// past the loop's end is folded back onto its start.
// Samples of a loop of `bars` bars of four beats at `bpm`.
size_t LoopSamples(float bpm, int bars) {
  const float beat = 60.0f / bpm;
  const int beats = bars * 4;
  return static_cast<size_t>(std::lround(beats * beat * kRate));
}

constexpr float kMenuBpm = 92;
constexpr int kMenuBars = 8, kGameBars = 4;

class Loop {
 public:
  Loop(float bpm, int bars) : beat_(60.0f / bpm) { samples_.assign(LoopSamples(bpm, bars), 0.0f); }
  float beat() const { return beat_; }

  void Add(const synth::Buffer& sound, float atBeat, float gain) {
    const auto n = samples_.size();
    auto start = static_cast<size_t>(std::lround(atBeat * beat_ * kRate));
    for (size_t i = 0; i < sound.samples.size(); ++i) samples_[(start + i) % n] += sound.samples[i] * gain;
  }
  // A pitched note: `beats` long, shaped so that it starts and ends at silence.
  void Note(synth::Wave wave, int note, float atBeat, float beats, float gain, float lowPassHz) {
    float seconds = beats * beat_;
    synth::Buffer b = synth::Tone(wave, Hz(note), Hz(note), seconds, kRate);
    if (lowPassHz > 0) synth::LowPass(b, lowPassHz, lowPassHz, 2);
    synth::Shape(b, {.attack = 0.01f, .decay = seconds * 0.4f, .sustain = 0.6f, .release = seconds * 0.3f});
    Add(b, atBeat, gain);
  }
  void Kick(float atBeat, float gain) {
    synth::Buffer b = synth::Tone(synth::Wave::Sine, 130, 45, 0.22f, kRate);
    synth::Shape(b, {.attack = 0.002f, .decay = 0.2f, .sustain = 0, .release = 0.02f, .curve = 2.5f});
    Add(b, atBeat, gain);
  }
  void Hat(float atBeat, float gain, uint32_t seed) {
    synth::Buffer b = synth::MakeNoise(synth::NoiseColor::White, 0.05f, seed, kRate);
    synth::LowPass(b, 9000);
    synth::Shape(b, {.attack = 0.001f, .decay = 0.045f, .sustain = 0, .release = 0.005f, .curve = 3});
    Add(b, atBeat, gain);
  }
  void Snare(float atBeat, float gain, uint32_t seed) {
    synth::Buffer b = synth::MakeNoise(synth::NoiseColor::White, 0.16f, seed, kRate);
    synth::LowPass(b, 5000);
    synth::Mix(b, synth::Tone(synth::Wave::Triangle, 210, 160, 0.16f, kRate), 0.5f);
    synth::Shape(b, {.attack = 0.002f, .decay = 0.14f, .sustain = 0, .release = 0.02f, .curve = 2.5f});
    Add(b, atBeat, gain);
  }

  synth::Buffer Finish() {
    synth::Buffer b;
    b.sampleRate = kRate;
    b.samples = std::move(samples_);
    synth::Normalize(b, 0.8f);
    return b;
  }

 private:
  float beat_;
  std::vector<float> samples_;
};

// A melody step: a note (0 = rest) and its length in beats.
struct Step {
  int note;
  float beats;
};

void Melody(Loop& loop, const std::vector<Step>& steps, synth::Wave wave, float gain, float lowPassHz) {
  float at = 0;
  for (const Step& s : steps) {
    if (s.note > 0) loop.Note(wave, s.note, at, s.beats, gain, lowPassHz);
    at += s.beats;
  }
}

synth::Buffer MenuMusic() {
  // 8 bars at 92 beats a minute in C major pentatonic: a slow triangle melody over a sine
  // bass, a soft kick on beats 1 and 3 and light hats off the beat.
  Loop loop(kMenuBpm, kMenuBars);
  Melody(loop, {{72, 1.5f}, {74, 0.5f}, {76, 1}, {79, 1}, {76, 2}, {74, 2},  //
                {72, 1},    {69, 1},    {72, 2}, {0, 4},                     //
                {76, 1.5f}, {79, 0.5f}, {81, 1}, {79, 1}, {76, 2}, {74, 2},  //
                {72, 1},    {74, 1},    {72, 2}, {0, 4}},
         synth::Wave::Triangle, 0.35f, 3000);
  // Chord roots, two bars each: C, A minor, F, G.
  const int roots[] = {48, 45, 41, 43};
  for (int bar = 0; bar < 8; ++bar) {
    int root = roots[(bar / 2) % 4];
    for (int b = 0; b < 4; b += 2) loop.Note(synth::Wave::Sine, root, bar * 4.0f + b, 1.8f, 0.45f, 0);
    // A quiet fifth above for warmth.
    loop.Note(synth::Wave::Triangle, root + 19, bar * 4.0f, 3.5f, 0.08f, 1500);
  }
  for (int beat = 0; beat < 32; ++beat) {
    if (beat % 2 == 0) loop.Kick(static_cast<float>(beat), 0.35f);
    loop.Hat(beat + 0.5f, 0.08f, 1000u + static_cast<uint32_t>(beat));
  }
  return loop.Finish();
}

// Each world's key (semitones from A minor), tempo and lead voice.
struct WorldTune {
  int transpose;
  float bpm;
  synth::Wave lead;
};
constexpr WorldTune kWorldTunes[MusicTracks::kWorlds] = {
    {0, 124, synth::Wave::Square},     // World 1: A minor, bright
    {-3, 112, synth::Wave::Triangle},  // World 2: F sharp minor, slower and cooler
    {2, 132, synth::Wave::Square},     // World 3: B minor, quicker
    {-5, 104, synth::Wave::Sine},      // World 4: E minor, calm and soft
    {5, 140, synth::Wave::Saw},        // World 5: D minor, driving
};

const WorldTune& TuneOf(int world) {
  return kWorldTunes[world >= 1 && world <= MusicTracks::kWorlds ? world - 1 : 0];
}

synth::Buffer GameMusic(int world) {
  // 4 bars in A minor pentatonic moved to the world's key, at its tempo: a lead, an
  // eighth-note saw bass, kick, snare on 2 and 4, and sixteenth hats.
  const WorldTune& tune = TuneOf(world);
  Loop loop(tune.bpm, kGameBars);
  const int t = tune.transpose;
  std::vector<Step> melody = {{69, 0.5f}, {72, 0.5f}, {74, 0.5f}, {76, 1},    {74, 0.5f}, {72, 1},  //
                              {69, 0.5f}, {67, 0.5f}, {69, 1},    {0, 2},                           //
                              {76, 0.5f}, {79, 0.5f}, {81, 1},    {79, 0.5f}, {76, 0.5f}, {74, 1},
                              {72, 0.5f}, {74, 0.5f}, {76, 0.5f}, {72, 0.5f}, {69, 2}};
  for (Step& s : melody)
    if (s.note > 0) s.note += t;
  // Softer leads carry less far than the square: a little louder.
  const float leadGain = tune.lead == synth::Wave::Square ? 0.18f
                         : tune.lead == synth::Wave::Saw  ? 0.14f
                                                          : 0.26f;
  Melody(loop, melody, tune.lead, leadGain, 2500);
  // Bass roots per bar: A, F, C, G (moved with the key).
  const int roots[] = {45, 41, 48, 43};
  for (int bar = 0; bar < 4; ++bar)
    for (int e = 0; e < 8; ++e) {
      int note = roots[bar] + t - 12 + (e % 4 == 3 ? 7 : 0);
      loop.Note(synth::Wave::Saw, note, bar * 4.0f + e * 0.5f, 0.45f, 0.3f, 700);
    }
  for (int beat = 0; beat < 16; ++beat) {
    loop.Kick(static_cast<float>(beat), 0.5f);
    if (beat % 2 == 1) loop.Snare(static_cast<float>(beat), 0.3f, 2000u + static_cast<uint32_t>(beat));
    for (int s = 0; s < 4; ++s)
      loop.Hat(beat + s * 0.25f, s % 2 == 0 ? 0.07f : 0.04f, 3000u + static_cast<uint32_t>(beat * 4 + s));
  }
  return loop.Finish();
}

}  // namespace

std::shared_ptr<const engine::AudioClip> MusicTracks::MakeMenuMusic() {
  return synth::MakeClip(kMenuClip, MenuMusic());
}

std::shared_ptr<const engine::AudioClip> MusicTracks::MakeGameMusic() {
  return MakeGameMusic(1);
}

std::shared_ptr<const engine::AudioClip> MusicTracks::MakeGameMusic(int world) {
  if (world < 1 || world > kWorlds) world = 1;
  return synth::MakeClip(GameClipForWorld(kGameClip, world), GameMusic(world));
}

std::string MusicTracks::GameClipForWorld(const std::string& gameClip, int world) {
  return world <= 1 || world > kWorlds ? gameClip : gameClip + std::to_string(world);
}

int MusicTracks::WorldOfScene(std::string_view name) {
  static constexpr std::string_view hubs[kWorlds] = {"GreenOverWorld", "BlueOverWorld", "PurpleOverWorld",
                                                     "WhiteOverWorld", "RedOverWorld"};
  for (int i = 0; i < kWorlds; ++i)
    if (name.find(hubs[i]) != std::string_view::npos) return i + 1;
  static constexpr std::string_view letters = "GBPWR";
  if (name.size() >= 3 && name[1] == '-' && name[2] >= '0' && name[2] <= '9') {
    const size_t i = letters.find(name[0]);
    if (i != std::string_view::npos) return static_cast<int>(i) + 1;
  }
  return 0;
}

void MusicTracks::Register() {
  // Made on first use (each takes tens of milliseconds), not at every start; their length
  // is known before, so a run that never mixes them (headless) never makes them.
  engine::AudioClips::Register(
      synth::MakeLazyClip(kMenuClip, kRate, LoopSamples(kMenuBpm, kMenuBars), MenuMusic));
  engine::AudioClips::Register(synth::MakeLazyClip(kGameClip, kRate, LoopSamples(TuneOf(1).bpm, kGameBars),
                                                   [] { return GameMusic(1); }));
  for (int world = 2; world <= kWorlds; ++world)
    engine::AudioClips::Register(synth::MakeLazyClip(GameClipForWorld(kGameClip, world), kRate,
                                                     LoopSamples(TuneOf(world).bpm, kGameBars),
                                                     [world] { return GameMusic(world); }));
}

namespace {
// Makes the named clips' samples on a thread of its own, in order. The clips make their
// samples once, whichever thread asks first; a frame that hands one to the device before
// this thread is done waits for it. The thread holds the clips it makes. Web builds make
// none ahead.
void MakeOnAThread(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (const std::string& name : names)
    if (auto clip = engine::AudioClips::Get(name)) clips.push_back(std::move(clip));
  if (clips.empty()) return;
#if !defined(__EMSCRIPTEN__)  // a web page has no threads: each loop is made when it first plays
  std::thread([clips = std::move(clips)] {
    for (const auto& clip : clips) clip->samples();
  }).detach();
#endif
}
}  // namespace

void MusicTracks::Prefetch() {
  MakeOnAThread({kMenuClip, kGameClip});
}

void MusicTracks::PrefetchWorlds() {
  std::vector<std::string> names;
  for (int world = 2; world <= kWorlds; ++world) names.push_back(GameClipForWorld(kGameClip, world));
  MakeOnAThread(names);
}

}  // namespace game
