// The engine's audio: the clock of every playing AudioSource and, in window mode, the
// sound device.
//
// Owned by the Engine, which calls Update(unscaledDt) once a frame. Update moves every
// playing source's playhead on by unscaledDt × its pitch and stops the sources whose
// clips have ended; this clock alone decides AudioSource::isPlaying(), with or without a
// device. With a device (window mode), Update then hands the mixer a snapshot of the
// sounding voices under the device lock, each clip's samples made first (a lazy clip
// is made here, on the main thread and outside the lock, never by the callback); the
// SDL audio thread mixes only from that snapshot (float32 output, pitch by resampling,
// volume × group volume × master volume, loops). Headless there is no device at all and
// nothing is mixed.
//
// The device is opened on a thread of its own, started by the constructor, so that a slow
// sound server or a missing one (SDL's ALSA backend waits up to a tenth of a second for its
// device-watching thread when it stops after a failed open) never holds up the window and
// the first frame (in a web page, which has no thread for it, the device opens in the
// constructor). Until the opener is done the system runs as headless: sources keep time and
// nothing is mixed; the first Update after it finishes starts the device, and sounds
// already playing are heard from where their playheads are. If the device cannot be
// opened the system logs a warning (on the main thread) and stays headless.
// Main thread only (apart from the opener and the device callback, which touch nothing
// else).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace engine {

class AudioSystem {
 public:
  explicit AudioSystem(bool withDevice);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Once a frame, from the engine's frame loop (after the components' Update), with the
  // frame's unscaled time in seconds. Not to be called from component callbacks.
  void Update(float unscaledDt);

  // True once the device is open and started (never headless, nor while it is opening).
  bool hasDevice() const { return device_ != 0; }
  // Blocks until the opener is done and takes its result, as the next Update would;
  // hasDevice() then tells whether there is a device. For tests and tools.
  void WaitForDevice();
  // Output format of the device (0 without one).
  int deviceSampleRate() const { return hasDevice() ? mixer_.sampleRate() : 0; }
  int deviceChannels() const { return hasDevice() ? mixer_.channels() : 0; }
  // Voices the device's mixer holds, finished ones included (0 without a device).
  size_t deviceVoiceCount() const;
  // Of those, the ones the device has not yet mixed to their end (0 without a device).
  size_t deviceSoundingCount() const;

  // 0..1, multiplying every source.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // 0..1, multiplying the sources of a group.
  float groupVolume(AudioGroup group) const;
  void SetGroupVolume(AudioGroup group, float volume);

  // Sources with a clip or one-shot playing (or paused), in the order they started.
  const std::vector<AudioSource*>& playingSources() const { return sources_; }
  // The voices the device would be given now, in source order (works headless too).
  void CollectVoices(std::vector<AudioMixer::Voice>& out) const;

 private:
  friend class AudioSource;
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void StartOpening();
  struct Opening;
  // The opener's work: opens the device paused and notes what it got in `o`.
  static void OpenDevice(Opening* o, AudioMixer* mixer);
  void FinishOpening();
  void Publish();
  // Ids of the voices handed to the mixer; a new id makes the device start the voice afresh.
  uint64_t NextVoiceId() { return ++lastVoiceId_; }

  std::vector<AudioSource*> sources_;
  uint64_t lastVoiceId_ = 0;
  float masterVolume_ = 1;
  float groupVolumes_[2] = {1, 1};

  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when there is none (or not yet)
  bool audioSubsystem_ = false;
  // What the opener thread found; written by it alone until `done` is set, read by the
  // main thread only after that.
  struct Opening {
    std::thread thread;
    std::atomic<bool> done{false};
    uint32_t device = 0;
    int sampleRate = 0;
    int channels = 0;
    std::string error;
  };
  std::unique_ptr<Opening> opening_;  // null when no opener runs or is left to join
  AudioMixer mixer_{48000, 2};
  std::vector<AudioMixer::Voice> snapshot_;  // reused every frame
};

}  // namespace engine
