// A sound: mono float samples at a sample rate, with a name.
//
// Clips are immutable once made and shared by std::shared_ptr<const AudioClip>: sources,
// the clip cache and the sound device's voice table may all hold the same clip, and the
// audio thread reads its samples while the main thread keeps it alive.
//
// A clip may also be made lazily from a function that makes its samples (the game's
// sounds are synthesised in code): the samples are made the first time anything asks
// for them or for the clip's length or rate (in practice on the main thread: the first
// Play, or for a clip of known length the first frame that hands it to the sound
// device), once, so that sounds never heard cost nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

class AudioClip {
 public:
  // `sampleRate` in samples per second; values below 1 are taken as 1. Samples are
  // nominally in -1..1.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  // What a lazy clip's function makes.
  struct Samples {
    int sampleRate = 1;
    std::vector<float> samples;
  };
  using Maker = std::function<Samples()>;
  AudioClip(std::string name, Maker make);
  // A lazy clip whose rate and length are known before its samples are made: asking for
  // them does not make the samples, so a sound that is never mixed (a headless run) is
  // never made. `make` must make `sampleCount` samples at `sampleRate`; what it makes is
  // cut or padded with silence to that count, and its rate is not used.
  AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make);

  static std::shared_ptr<const AudioClip> Make(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
  }
  static std::shared_ptr<const AudioClip> MakeLazy(std::string name, Maker make) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(make));
  }
  static std::shared_ptr<const AudioClip> MakeLazy(std::string name, int sampleRate, size_t sampleCount,
                                                   Maker make) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, sampleCount, std::move(make));
  }

  const std::string& name() const { return name_; }
  int sampleRate() const {
    if (!shapeKnown_) Ensure();
    return sampleRate_;
  }
  std::span<const float> samples() const {
    Ensure();
    return samples_;
  }
  size_t sampleCount() const {
    if (shapeKnown_) return knownCount_;
    Ensure();
    return samples_.size();
  }
  // Seconds.
  double length() const {
    if (!shapeKnown_) Ensure();
    return length_;
  }

 private:
  void Ensure() const {
    if (make_) std::call_once(once_, [this] { MakeNow(); });
  }
  void MakeNow() const;

  std::string name_;
  Maker make_;  // empty for a clip made at once; never changed after construction
  // Rate and length given at construction (never changed after it).
  bool shapeKnown_ = false;
  size_t knownCount_ = 0;
  mutable std::once_flag once_;
  mutable int sampleRate_ = 1;
  mutable std::vector<float> samples_;
  mutable double length_ = 0;
};

// Authored clip fields (std::shared_ptr<const AudioClip>, or a std::vector of them) are
// written in scene files as a clip name for AudioClips::Get ("pop"); null or "" is none,
// and an unknown name is refused. Defined in audio_components.cpp.
template <>
const FieldCodec& CodecFor<std::shared_ptr<const AudioClip>>();

}  // namespace engine
