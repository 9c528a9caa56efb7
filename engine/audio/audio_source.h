// A component that plays audio clips.
//
// Playback follows the engine's clock, not the sound device: once a frame the engine's
// AudioSystem moves every playing source's playhead on by the unscaled frame time × pitch.
// So isPlaying() and time() read the same in window mode and headless, and a flow that
// waits for a sound to end takes the same frames either way. Time scale has no effect
// (a paused game still hears its sounds end). The playhead counts from the moment of
// Play(): a sound started in a callback of frame N is first moved on by frame N + 1, as
// is one started between frames N and N + 1. So a 0.5 s clip at pitch 2 started during
// frame N, at 1/60 s a frame, ends in frame N + 15 (0.25 s later).
//
// A non-looping sound stops when its playhead reaches the clip's length; a looping one
// wraps and never stops. The source stops (and forgets its one-shots) when it is
// disabled, when its object is deactivated, and when it is destroyed. Play() on a source
// that is not active and enabled does nothing (with a warning).
//
// Volume is 0..1 (values outside are clamped); pitch is a speed factor >= 0 (1 is the
// clip's own pitch, 2 an octave up and twice as fast, 0 holds the sound where it is).
// What you hear is volume × the AudioSystem's group volume × its master volume.
// Main thread only; safe to call from any component callback.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class AudioSystem;

// Which group volume of the AudioSystem a source follows.
enum class AudioGroup : int { Sfx = 0, Music = 1 };

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Scene files: "clip" (a clip name, see AudioClips), "volume", "pitch", "loop",
  // "playOnAwake", "group" ("Sfx" or "Music"); operations Play and Stop (for animation
  // events and buttons).
  static void DeclareFields(FieldList<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Enum("group", &AudioSource::group_, {{"Sfx", AudioGroup::Sfx}, {"Music", AudioGroup::Music}})
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
  }

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A different clip stops what the source was playing (its one-shots go on).
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  AudioGroup group() const { return group_; }
  void SetGroup(AudioGroup group) { group_ = group; }
  // Plays the clip each time the source becomes active and enabled (creation included).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start (again, if it was playing). No clip: nothing happens.
  void Play();
  // Stops the clip and every one-shot; the playhead goes back to 0.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause() goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` to its end at volumeScale × volume, beside the source's own clip and
  // other one-shots, at the source's pitch, never looping. Counts towards isPlaying().
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

  // The clip or a one-shot is sounding (paused counts as not playing).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Playhead of the clip in seconds (0 when stopped).
  double time() const { return time_; }
  // Moves the playhead (clamped into the clip); a playing clip goes on from there.
  void SetTime(double seconds);

  // The voices this source sounds right now, for the mixer; `gain` multiplies each
  // voice's volume (group and master volume). Nothing while paused.
  void CollectVoices(std::vector<AudioMixer::Voice>& out, float gain) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1;
    double time = 0;
    uint64_t voiceId = 0;
    uint64_t startFrame = 0;
  };

  // Moves the playheads on by dt × pitch (AudioSystem::Update).
  void Advance(float unscaledDt);
  bool active() const { return playing_ || !oneShots_.empty(); }
  // Keeps the AudioSystem's list of playing sources in step with active().
  void SyncRegistration();
  uint64_t CurrentFrame() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioGroup group_ = AudioGroup::Sfx;

  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  uint64_t voiceId_ = 0;
  uint64_t startFrame_ = 0;
  std::vector<OneShot> oneShots_;
  AudioSystem* system_ = nullptr;  // set while registered as playing
};

}  // namespace engine
