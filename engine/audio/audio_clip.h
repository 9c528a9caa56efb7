// A sound: mono float samples at a sample rate, with a name.
//
// Clips are immutable once made and shared by std::shared_ptr<const AudioClip>: sources,
// the clip cache and the sound device's voice table may all hold the same clip, and the
// audio thread reads its samples while the main thread keeps it alive.
#pragma once

#include <cstddef>
#include <memory>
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

  static std::shared_ptr<const AudioClip> Make(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
  }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::span<const float> samples() const { return samples_; }
  size_t sampleCount() const { return samples_.size(); }
  // Seconds.
  double length() const { return length_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
  double length_;
};

// Authored clip fields (std::shared_ptr<const AudioClip>, or a std::vector of them) are
// written in scene files as a clip name for AudioClips::Get ("pop"); null or "" is none,
// and an unknown name is refused. Defined in audio_components.cpp.
template <>
const FieldCodec& CodecFor<std::shared_ptr<const AudioClip>>();

}  // namespace engine
