// Mixing sounds into an output buffer.
//
// MixVoices is the pure core: it sums voices (clips read at a rate, with a gain, looping
// or not) into interleaved float frames, resampling each clip to the output rate.
// AudioMixer is the voice table behind the sound device: the main thread publishes the
// set of voices that should sound (AudioSystem, once a frame) and the device callback
// renders from it. AudioMixer itself takes no lock: Publish and Render must never run at
// the same time (AudioSystem calls Publish under SDL_LockAudioDevice, and SDL holds that
// lock around the callback).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// One sound being mixed.
struct MixVoice {
  const AudioClip* clip = nullptr;  // not owned; must stay alive while the voice is mixed
  double cursor = 0;                // read position in clip samples (fractional)
  float rate = 1;                   // playback speed (the pitch): 2 is twice as fast, an octave up
  float gain = 1;                   // linear
  bool loop = false;
  bool finished = false;  // set once a non-looping voice has run past its last sample
};

// Writes `out.size() / channels` frames of `channels` interleaved samples at `sampleRate`
// into `out` (overwriting it): the sum of the unfinished voices, each mono clip copied to
// every channel, clamped to -1..1. Clips are read with linear interpolation, so a voice
// advances rate × clipRate / sampleRate clip samples per output frame. Each voice's cursor
// moves on; a looping voice wraps to the clip's start, a non-looping one is marked
// finished at its end. A voice with rate <= 0 or no clip is silent and stays where it is.
// Never allocates.
void MixVoices(std::span<MixVoice> voices, std::span<float> out, int channels, int sampleRate);

class AudioMixer {
 public:
  // What the main thread wants to hear.
  struct Voice {
    uint64_t id = 0;  // a voice keeps its device position for as long as its id is published
    std::shared_ptr<const AudioClip> clip;
    double start = 0;  // seconds into the clip where a newly published id begins
    float rate = 1;
    float gain = 1;
    bool loop = false;
  };

  AudioMixer(int sampleRate, int channels);

  // Only while nothing renders (before the device starts).
  void SetFormat(int sampleRate, int channels);
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  // Replaces the voice set. An id that was already published keeps its position (and its
  // finished state) and takes the new rate, gain and loop; a new id begins at its `start`;
  // ids no longer listed stop. On return `voices` holds the previous set, so that the
  // caller drops those clips on its own thread, outside the device lock.
  void Publish(std::vector<Voice>& voices);
  // Renders the next frames into `out` (interleaved, `channels()` wide). The device
  // callback's whole job; never allocates or frees.
  void Render(std::span<float> out);

  size_t voiceCount() const { return voices_.size(); }
  // Voices still sounding (not run off their end).
  size_t soundingCount() const;

 private:
  int sampleRate_;
  int channels_;
  std::vector<Voice> voices_;  // sorted by id; owns the clips that mix_ points at
  std::vector<MixVoice> mix_;  // parallel to voices_
  std::vector<MixVoice> nextMix_;
};

}  // namespace engine
